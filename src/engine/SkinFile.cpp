#include "SkinFile.h"

namespace {

uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v & 0xFF));
  out.push_back(uint8_t(v >> 8));
}

}  // namespace

bool ParseSkin(const uint8_t* data, size_t size, SkinImage& out) {
  if (!data || size < SKIN_HEADER_BYTES) return false;
  SkinImage image;
  image.reserved = U16(data);
  image.signature = U16(data + 2);
  const uint16_t count = U16(data + 4);
  image.colourKey = U16(data + 6);
  if (image.signature != SKIN_SIGNATURE_COLOUR && image.signature != SKIN_SIGNATURE_ALPHA) return false;
  if (count == 0) return false;
  const uint64_t tableEnd = SKIN_HEADER_BYTES + uint64_t(count) * SKIN_FRAME_ENTRY_BYTES;
  if (tableEnd > size) return false;

  // Every size is checked against the real length before anything is allocated.
  const bool withAlpha = image.signature == SKIN_SIGNATURE_ALPHA;
  uint64_t dataBytes = 0;
  image.frames.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + SKIN_HEADER_BYTES + i * SKIN_FRAME_ENTRY_BYTES;
    SkinFrame& f = image.frames[i];
    f.offsetX = int16_t(U16(e));
    f.offsetY = int16_t(U16(e + 2));
    f.width = U16(e + 4);
    f.height = U16(e + 6);
    dataBytes += uint64_t(f.width) * f.height * (withAlpha ? 3 : 2);
    if (dataBytes > SKIN_MAX_FRAME_DATA_BYTES || tableEnd + dataBytes > size) return false;
  }

  const uint8_t* p = data + tableEnd;
  for (SkinFrame& f : image.frames) {
    const size_t n = size_t(f.width) * f.height;
    f.pixels.resize(n);
    for (size_t k = 0; k < n; ++k, p += 2) f.pixels[k] = U16(p);
    if (withAlpha) {
      f.alpha.assign(p, p + n);
      p += n;
    }
  }
  out = std::move(image);
  return true;
}

std::vector<uint8_t> EncodeSkin(const SkinImage& image) {
  std::vector<uint8_t> out;
  PutU16(out, image.reserved);
  PutU16(out, image.signature);
  PutU16(out, uint16_t(image.frames.size()));
  PutU16(out, image.colourKey);
  for (const SkinFrame& f : image.frames) {
    PutU16(out, uint16_t(f.offsetX));
    PutU16(out, uint16_t(f.offsetY));
    PutU16(out, f.width);
    PutU16(out, f.height);
    out.insert(out.end(), 12, 0);
  }
  const bool withAlpha = image.signature == SKIN_SIGNATURE_ALPHA;
  for (const SkinFrame& f : image.frames) {
    const size_t n = size_t(f.width) * f.height;
    for (size_t k = 0; k < n; ++k) PutU16(out, k < f.pixels.size() ? f.pixels[k] : 0);
    if (withAlpha)
      for (size_t k = 0; k < n; ++k) out.push_back(k < f.alpha.size() ? f.alpha[k] : 255);
  }
  return out;
}
