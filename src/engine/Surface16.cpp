/*
 * Allocates padded pixel storage, fills rectangles cut to the nominal bounds, and builds the
 * opaque-run table that keyed blits read. Create, Destroy and every writable pixel access call
 * Touch, so OpaqueRuns rebuilds the table on its next call.
 */
#include "Surface16.h"

#include "PixelRows.h"

namespace {
// Example: 5 becomes 8, and 8 stays 8.
int RoundUp4(int n) { return (n + 3) & ~3; }
}  // namespace

bool Surface16::Create(int width, int height, PixelFormat format) {
  Destroy();
  // Destroy has already run, so a rejected size leaves an invalid, empty surface.
  if (width < 0 || height < 0 || width > MAX_SIDE || height > MAX_SIDE) return false;
  m_nWidth = width;
  m_nHeight = height;
  m_nAllocWidth = RoundUp4(width);
  m_nAllocHeight = RoundUp4(height);
  m_format = format;
  // The sizes are multiplied as size_t, so 16384 by 16384 does not overflow int.
  m_pixels.assign(size_t(m_nAllocWidth) * size_t(m_nAllocHeight), 0);
  m_clip = Bounds();
  m_bValid = true;
  Touch();
  return true;
}

void Surface16::Destroy() {
  std::vector<uint16_t>().swap(m_pixels);
  m_nWidth = m_nHeight = m_nAllocWidth = m_nAllocHeight = 0;
  m_clip = {};
  m_nKey = 0;
  m_bValid = false;
  Touch();
}

void Surface16::Fill(uint16_t colour, const EngineRect& rect) {
  const EngineRect r = rect.Intersect(Bounds());
  if (r.IsEmpty()) return;
  for (int y = r.top; y < r.bottom; ++y) FillRow(Row(y) + r.left, size_t(r.Width()), colour);
}

void Surface16::BuildRuns() const {
  m_runs.clear();
  // rowRuns[0] is 0, and each row stores its end offset at y + 1.
  m_rowRuns.assign(size_t(m_nHeight) + 1, 0);
  for (int y = 0; y < m_nHeight; ++y) {
    const uint16_t* row = Row(y);
    for (int x = 0; x < m_nWidth;) {
      if (HasColourKey() && row[x] == m_nKey) {
        ++x;
        continue;
      }
      int end = x + 1;
      while (end < m_nWidth && (!HasColourKey() || row[end] != m_nKey)) ++end;
      m_runs.push_back({uint16_t(x), uint16_t(end - x)});
      x = end;
    }
    m_rowRuns[size_t(y) + 1] = uint32_t(m_runs.size());
  }
  // Example: height 3 with one run {2, 4} in every row is uniform. A row that is all key gives no
  // run and breaks the count.
  m_bUniformRuns = m_nHeight > 0 && m_runs.size() == size_t(m_nHeight);
  for (size_t i = 1; m_bUniformRuns && i < m_runs.size(); ++i)
    m_bUniformRuns = m_runs[i].x == m_runs[0].x && m_runs[i].n == m_runs[0].n;
  m_bRunsValid = true;
}
