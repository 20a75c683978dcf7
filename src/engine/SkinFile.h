#pragma once
// The skin file (.tvs; texture sets .tvt share the layout), little-endian:
//
//   0   u16  reserved (kept, not interpreted)
//   2   u16  signature: 0x0555 colour frames; 0x555A colour frames each followed by an alpha plane
//   4   u16  frame count N, at least 1
//   6   u16  colour key, 5-5-5; 0 = none
//   8   20*N frame table: i16 x offset, i16 y offset, u16 width, u16 height, 12 bytes unused
//   ...      frame data, frame after frame: height rows of width u16 pixels (bit 15 ignored,
//            red 10-14, green 5-9, blue 0-4), top row first, rows back to back; with 0x555A
//            followed by height rows of width alpha bytes.
//
// The offsets are added to every draw position of their frame. Bytes after the last frame are
// ignored. Parsing is all or nothing: a file is taken only when every size it states fits in
// the bytes it has.

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t SKIN_SIGNATURE_COLOUR = 0x0555;
constexpr uint16_t SKIN_SIGNATURE_ALPHA = 0x555A;
constexpr size_t SKIN_HEADER_BYTES = 8;
constexpr size_t SKIN_FRAME_ENTRY_BYTES = 20;
// Frame data beyond this is refused: far more than any skin needs, and a bound on what a
// damaged or hostile file can make the editor allocate.
constexpr uint64_t SKIN_MAX_FRAME_DATA_BYTES = 256ull << 20;

struct SkinFrame {
  int16_t offsetX = 0;
  int16_t offsetY = 0;
  uint16_t width = 0;
  uint16_t height = 0;
  std::vector<uint16_t> pixels;  // width * height, as stored (bit 15 included)
  std::vector<uint8_t> alpha;    // width * height with the alpha signature, else empty
};

struct SkinImage {
  uint16_t reserved = 0;
  uint16_t signature = SKIN_SIGNATURE_COLOUR;
  uint16_t colourKey = 0;
  std::vector<SkinFrame> frames;
};

// Fills out from size bytes; false (out untouched) when the header, the table or any frame's
// data does not fit, the signature is unknown or the frame count is 0.
bool ParseSkin(const uint8_t* data, size_t size, SkinImage& out);

// The bytes of a skin file. Frames of the alpha signature without an alpha plane get alpha 255.
std::vector<uint8_t> EncodeSkin(const SkinImage& image);
