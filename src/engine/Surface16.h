#pragma once
// A 16-bit off-screen surface in main memory: the frames of image sets and the back buffer.
//
// A surface keeps its nominal size (what callers asked for, and what every blit clips to) and
// allocates width and height rounded up to multiples of 4, so that every row starts on an
// 8-byte boundary: hosts may wrap the memory in their own image type with the pitch as row
// stride. Rows are top first; the pitch is in bytes. The pixels start at zero (black).
//
// The clip rectangle starts as the nominal bounds; callers may set it larger or smaller (blits
// intersect it with the bounds before touching memory). The source colour key is in the
// surface's own pixel layout; 0 means "no key".
//
// For keyed blits a keyed surface keeps, per row, the runs of pixels that are not the key, so
// that mostly transparent frames (column backgrounds, glyphs) cost only their visible pixels.
// The runs are rebuilt on first use after any non-const pixel access (Row, Bits, Fill) or a
// key change. Code that keeps a pointer from Row or Bits and writes through it later (after a
// keyed blit read this surface) must call Touch() when it is done.

#include <cstdint>
#include <span>
#include <vector>

#include "EngineRect.h"
#include "PixelFormat.h"

// Pixels x .. x + n - 1 of a row that are not the colour key.
struct OpaqueRun {
  uint16_t x;
  uint16_t n;
};

class Surface16 {
 public:
  // The largest side accepted: far above any screen, far below what overflows a pitch.
  static constexpr int MAX_SIDE = 16384;

  // Allocates a surface of width x height (each 0..MAX_SIDE); false (and an invalid surface)
  // otherwise. A 0-sized surface is valid and has no pixels.
  bool Create(int width, int height, PixelFormat format);
  void Destroy();
  bool IsValid() const { return m_bValid; }

  int Width() const { return m_nWidth; }
  int Height() const { return m_nHeight; }
  int AllocatedWidth() const { return m_nAllocWidth; }
  int AllocatedHeight() const { return m_nAllocHeight; }
  int Pitch() const { return m_nAllocWidth * 2; }
  PixelFormat Format() const { return m_format; }
  EngineRect Bounds() const { return {0, 0, m_nWidth, m_nHeight}; }

  uint16_t* Row(int y) {
    Touch();
    return m_pixels.data() + size_t(y) * size_t(m_nAllocWidth);
  }
  const uint16_t* Row(int y) const { return m_pixels.data() + size_t(y) * size_t(m_nAllocWidth); }
  uint16_t* Bits() {
    Touch();
    return m_pixels.data();
  }
  const uint16_t* Bits() const { return m_pixels.data(); }
  uint16_t Pixel(int x, int y) const { return Row(y)[x]; }

  const EngineRect& ClipRect() const { return m_clip; }
  void SetClipRect(const EngineRect& r) { m_clip = r; }
  // The clip rectangle cut to the nominal bounds: the area blits may write or read.
  EngineRect UsableClip() const { return m_clip.Intersect(Bounds()); }

  void SetColourKey(uint16_t key) {
    m_nKey = key;
    Touch();
  }
  uint16_t ColourKey() const { return m_nKey; }
  bool HasColourKey() const { return m_nKey != 0; }

  // Fills rect (cut to the nominal bounds) with a pixel value of this surface's layout.
  void Fill(uint16_t colour, const EngineRect& rect);

  // The non-key runs of every row: the runs of row y are runs[rowStart[y] .. rowStart[y + 1]),
  // left to right (the whole row when the surface has no key). Valid until the pixels change.
  // uniform: every row has exactly one run, the same in every row (column borders, solid
  // frames, long-note marks), so a blit can work out the run once for all rows.
  struct RunTable {
    const OpaqueRun* runs;
    const uint32_t* rowStart;
    bool uniform;
  };
  RunTable OpaqueRuns() const {
    if (!m_bRunsValid) BuildRuns();
    return {m_runs.data(), m_rowRuns.data(), m_bUniformRuns};
  }
  std::span<const OpaqueRun> OpaqueRuns(int y) const {
    const RunTable t = OpaqueRuns();
    return {t.runs + t.rowStart[y], t.runs + t.rowStart[y + 1]};
  }
  // The pixels changed behind the surface's back: the runs are rebuilt when next needed.
  void Touch() { m_bRunsValid = false; }

 private:
  std::vector<uint16_t> m_pixels;
  int m_nWidth = 0, m_nHeight = 0;
  int m_nAllocWidth = 0, m_nAllocHeight = 0;
  PixelFormat m_format = PixelFormat::RGB555;
  EngineRect m_clip;
  uint16_t m_nKey = 0;
  bool m_bValid = false;
  void BuildRuns() const;
  mutable std::vector<OpaqueRun> m_runs;
  mutable std::vector<uint32_t> m_rowRuns;  // Height() + 1 offsets into m_runs
  mutable bool m_bRunsValid = false;
  mutable bool m_bUniformRuns = false;
};
