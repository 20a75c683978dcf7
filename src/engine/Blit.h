#pragma once
// Blits between 16-bit surfaces of the same layout. Every blit clips before it touches memory,
// so any rectangle or position is safe; what falls outside simply is not drawn.

#include "EngineRect.h"
#include "Surface16.h"

enum class BlitKind {
  Copy,   // every pixel
  Keyed,  // pixels equal to the source's colour key are skipped (a source without key copies all)
  Blend,  // 50 % blend of source and destination; the key is not consulted
};

// Draws srcRect of src with its top-left corner at (x, y) of dst.
// The source rectangle is cut to the source's clip rectangle and the destination to dst's clip
// rectangle (Blend: to dst's bounds); cutting one side moves the other by the same amount, so
// the picture never slides. Returns the number of pixels written or blended.
long BlitAt(Surface16& dst, int x, int y, const Surface16& src, const EngineRect& srcRect, BlitKind kind);

// Stretches srcRect of src over destRect of dst, nearest pixel, no colour key. Only the part of
// destRect inside clip (and dst's bounds) is written; the mapping stays that of the whole
// destRect, so a clipped stretch shows the part of the picture that lies inside the clip.
// srcRect is cut to src's bounds first. Empty or inverted rectangles draw nothing.
long BlitStretch(Surface16& dst, const EngineRect& destRect, const EngineRect& clip, const Surface16& src,
                 const EngineRect& srcRect);
