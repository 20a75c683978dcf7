#pragma once
// A 5 x 7 pixel font for the labels of pictures made without a windowing toolkit: digits,
// upper-case letters, '.', '-', ':' and the blank. Other characters are drawn as blanks.

#include <cstdint>
#include <string>

inline constexpr int GLYPH_WIDTH = 5;
inline constexpr int GLYPH_HEIGHT = 7;
inline constexpr int GLYPH_ADVANCE = GLYPH_WIDTH + 1;

// Row `row` (0 top) of the glyph of `c`: bit 4 is the leftmost pixel.
uint8_t GlyphRow(char c, int row);
// Width in pixels of `text` drawn with GLYPH_ADVANCE per character.
inline int TextWidth(const std::string& text) { return static_cast<int>(text.size()) * GLYPH_ADVANCE; }
