#pragma once
// The two 16-bit pixel layouts the engine draws in, and the conversions from the skin files'
// 5-5-5 pixels. Skin pixels: bit 15 ignored, red 10-14, green 5-9, blue 0-4.

#include <cstdint>

enum class PixelFormat {
  RGB555 = 15,  // x1r5g5b5: skin pixels copy as they are (bit 15 cleared)
  RGB565 = 16,  // r5g6b5: skin pixels are widened, the low green bit stays 0
};

// 5-5-5 to 5-6-5: red and green move up one bit, blue stays. Also used for colour keys.
inline constexpr uint16_t Widen555To565(uint16_t p) { return uint16_t(((p >> 5) << 6) | (p & 0x1F)); }

// A skin pixel in the layout of a surface.
inline constexpr uint16_t SkinPixelTo(PixelFormat f, uint16_t p) {
  return f == PixelFormat::RGB565 ? Widen555To565(p) : uint16_t(p & 0x7FFF);
}

// The mask of the 50 % blend: every channel loses its lowest bit before halving so that no bit
// falls into the channel below. ((a >> 1) & (M >> 1)) + ((b >> 1) & (M >> 1)) never carries.
inline constexpr uint16_t BlendMask(PixelFormat f) { return f == PixelFormat::RGB565 ? 0xF7DE : 0x7BDE; }

// An alpha byte as a grey pixel of the surface's layout.
inline constexpr uint16_t AlphaAsGrey(PixelFormat f, uint8_t a) {
  return f == PixelFormat::RGB565 ? uint16_t((a / 4) * 32 + (a / 8) * 0x0801) : uint16_t((a / 8) * 0x0421);
}

// An 8-bit-per-channel colour in a surface's layout (truncating the low bits).
inline constexpr uint16_t PackRgb(PixelFormat f, uint8_t r, uint8_t g, uint8_t b) {
  return f == PixelFormat::RGB565 ? uint16_t(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3))
                                  : uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
