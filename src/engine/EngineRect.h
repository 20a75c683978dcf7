#pragma once
// A rectangle of pixels: left and top inclusive, right and bottom exclusive. A rectangle whose
// right is not beyond its left (or bottom beyond top) is empty and covers nothing.

#include <algorithm>
#include <cstdint>

struct EngineRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  EngineRect Offset(int32_t dx, int32_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
  EngineRect Intersect(const EngineRect& o) const {
    return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
            std::min(bottom, o.bottom)};
  }
  bool operator==(const EngineRect&) const = default;
};
