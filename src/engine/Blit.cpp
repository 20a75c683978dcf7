/*
 * Clips and copies pixel rows between two 16-bit surfaces of one format. BlitAt cuts the source
 * rectangle to the source clip, moves the destination by the same amount and clips again against
 * the destination. It then picks one row routine for the whole call: blend, uniform keyed run,
 * per-row keyed runs or plain copy. BlitStretch maps each written destination pixel back through
 * the whole destination rectangle to a source pixel by integer division, so clipping never changes
 * which source pixel lands where.
 */
#include "Blit.h"

#include <vector>

#include "PixelRows.h"

namespace {

// A row of a keyed blit: few long runs are copied run by run (transparent pixels are never
// read); rows of many short runs (dotted lines) are compared pixel by pixel.
inline void CopyKeyedByRuns(uint16_t* d, const uint16_t* p, int sx, size_t n, const OpaqueRun* first,
                            const OpaqueRun* last, uint16_t key) {
  // More than one run per 16 pixels favours the key compare: for n = 64, five runs (80 > 64)
  // compare pixels, while four runs (64) are copied run by run.
  if (size_t(last - first) * 16 > n) {
    CopyRowKeyed(d, p, n, key);
    return;
  }
  const int end = sx + int(n);
  for (const OpaqueRun* r = first; r != last; ++r) {
    // Runs are in source columns; each is cut to the window [sx, sx + n) and shifted by sx into
    // the destination row.
    const int from = std::max<int>(r->x, sx), to = std::min<int>(r->x + r->n, end);
    if (from < to) CopyRow(d + (from - sx), p + (from - sx), size_t(to - from));
  }
}

}  // namespace

long BlitAt(Surface16& dst, int x, int y, const Surface16& src, const EngineRect& srcRect, BlitKind kind) {
  if (!dst.IsValid() || !src.IsValid() || dst.Format() != src.Format()) return 0;
  // Source side: what of srcRect the source allows; the destination moves with its left/top.
  EngineRect s = srcRect.Intersect(src.UsableClip());
  if (s.IsEmpty()) return 0;
  // Cutting the source's left or top moves the destination by the same amount: a srcRect.left of
  // -3 cut to 0 draws at x + 3.
  int64_t dx = int64_t(x) + (s.left - srcRect.left);
  int64_t dy = int64_t(y) + (s.top - srcRect.top);
  // Destination side, in 64 bits so that far-away positions cannot overflow.
  const EngineRect clip = kind == BlitKind::Blend ? dst.Bounds() : dst.UsableClip();
  const int64_t l = std::max<int64_t>(dx, clip.left), t = std::max<int64_t>(dy, clip.top);
  const int64_t r = std::min<int64_t>(dx + s.Width(), clip.right);
  const int64_t b = std::min<int64_t>(dy + s.Height(), clip.bottom);
  if (r <= l || b <= t) return 0;
  // Destination clipping moves the source start by the same distance, so the two windows stay
  // aligned.
  const int sx = s.left + int(l - dx), sy = s.top + int(t - dy);
  const size_t n = size_t(r - l);
  const uint16_t key = src.ColourKey(), mask = BlendMask(dst.Format());
  // A Keyed blit of a source without a colour key falls through to the plain copy.
  const bool keyed = kind == BlitKind::Keyed && src.HasColourKey();
  const int rows = int(b - t);
  const size_t dstStride = size_t(dst.AllocatedWidth()), srcStride = size_t(src.AllocatedWidth());
  uint16_t* d = dst.Row(int(t)) + l;
  const uint16_t* p = src.Row(sy) + sx;
  if (kind == BlitKind::Blend) {
    for (int row = 0; row < rows; ++row, d += dstStride, p += srcStride) BlendRow(d, p, n, mask);
  } else if (keyed && src.OpaqueRuns().uniform) {
    // A uniform table holds one run that is the same for every row, so the column window is worked
    // out once and each row copies just that span.
    const OpaqueRun& r = src.OpaqueRuns().runs[0];
    const int from = std::max<int>(r.x, sx), to = std::min<int>(r.x + r.n, sx + int(n));
    if (from < to) {
      d += from - sx;
      p += from - sx;
      for (int row = 0; row < rows; ++row, d += dstStride, p += srcStride) CopyRow(d, p, size_t(to - from));
    }
  } else if (keyed) {
    const Surface16::RunTable runs = src.OpaqueRuns();
    // The runs of source row sy + row lie from start[row] up to start[row + 1].
    const uint32_t* start = runs.rowStart + sy;
    for (int row = 0; row < rows; ++row, d += dstStride, p += srcStride)
      CopyKeyedByRuns(d, p, sx, n, runs.runs + start[row], runs.runs + start[row + 1], key);
  } else {
    for (int row = 0; row < rows; ++row, d += dstStride, p += srcStride) CopyRow(d, p, n);
  }
  return long(n) * long(b - t);
}

long BlitStretch(Surface16& dst, const EngineRect& destRect, const EngineRect& clip, const Surface16& src,
                 const EngineRect& srcRect) {
  if (!dst.IsValid() || !src.IsValid() || dst.Format() != src.Format()) return 0;
  const EngineRect s = srcRect.Intersect(src.Bounds());
  if (s.IsEmpty() || destRect.IsEmpty()) return 0;
  const EngineRect d = destRect.Intersect(clip).Intersect(dst.Bounds());
  if (d.IsEmpty()) return 0;
  const int64_t dw = destRect.Width(), dh = destRect.Height();
  // Source column of every written destination column, exact integer mapping.
  std::vector<int> columns(size_t(d.Width()));
  for (int x = d.left; x < d.right; ++x)
    columns[size_t(x - d.left)] = s.left + int((int64_t(x - destRect.left) * s.Width()) / dw);
  const bool sameWidth = dw == s.Width();
  for (int y = d.top; y < d.bottom; ++y) {
    const int sy = s.top + int((int64_t(y - destRect.top) * s.Height()) / dh);
    const uint16_t* from = src.Row(sy);
    uint16_t* to = dst.Row(y) + d.left;
    if (sameWidth) {
      // Equal widths give consecutive source columns, so the row is one plain copy.
      CopyRow(to, from + columns[0], columns.size());
    } else {
      for (size_t i = 0; i < columns.size(); ++i) to[i] = from[columns[i]];
    }
  }
  return long(d.Width()) * long(d.Height());
}
