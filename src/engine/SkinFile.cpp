/*
 * Reads and writes the skin layout. ParseSkin checks the header, signature, count and every size
 * in the frame table against the bytes before copying any pixel. It builds into a local image, so
 * out changes only on success. EncodeSkin writes the same layout back and pads short pixel or
 * alpha arrays, so its output always has full-size planes.
 */
#include "SkinFile.h"

#include "ByteReader.h"
#include "ByteWriter.h"

bool ParseSkin(const uint8_t* data, size_t size, SkinImage& out) {
  if (!data) return false;
  ByteReader in(data, size);
  SkinImage image;
  uint16_t count = 0;
  if (!in.Value(image.reserved) || !in.Value(image.signature) || !in.Value(count) ||
      !in.Value(image.colourKey))
    return false;
  if (image.signature != SKIN_SIGNATURE_COLOUR && image.signature != SKIN_SIGNATURE_ALPHA) return false;
  // A file stating zero frames is refused, even when its header is otherwise valid.
  if (count == 0) return false;

  // The whole table, and then every size it states, is checked against the real length before
  // anything is allocated.
  const uint8_t* table = in.Take(size_t{count} * SKIN_FRAME_ENTRY_BYTES);
  if (!table) return false;
  const bool withAlpha = image.signature == SKIN_SIGNATURE_ALPHA;
  uint64_t dataBytes = 0;
  image.frames.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = table + i * SKIN_FRAME_ENTRY_BYTES;
    SkinFrame& f = image.frames[i];
    f.offsetX = LoadLE<int16_t>(e);
    f.offsetY = LoadLE<int16_t>(e + 2);
    f.width = LoadLE16(e + 4);
    f.height = LoadLE16(e + 6);
    // The running total grows by 2 bytes per pixel, or 3 with an alpha plane. For example, a 44×12
    // alpha frame adds 1584. It is checked after each entry against both the cap and the bytes
    // left after the table.
    dataBytes += uint64_t(f.width) * f.height * (withAlpha ? 3 : 2);
    if (dataBytes > SKIN_MAX_FRAME_DATA_BYTES || dataBytes > in.Remaining()) return false;
  }

  for (SkinFrame& f : image.frames) {
    const size_t n = size_t(f.width) * f.height;
    // This Take cannot come back empty: the table loop has already proved that all frame data fits
    // in the remaining bytes.
    const uint8_t* p = in.Take(2 * n);
    f.pixels.resize(n);
    for (size_t k = 0; k < n; ++k) f.pixels[k] = LoadLE16(p + 2 * k);
    if (withAlpha) {
      p = in.Take(n);
      f.alpha.assign(p, p + n);
    }
  }
  out = std::move(image);
  return true;
}

std::vector<uint8_t> EncodeSkin(const SkinImage& image) {
  const bool withAlpha = image.signature == SKIN_SIGNATURE_ALPHA;
  size_t total = SKIN_HEADER_BYTES + image.frames.size() * SKIN_FRAME_ENTRY_BYTES;
  for (const SkinFrame& f : image.frames) total += size_t(f.width) * f.height * (withAlpha ? 3 : 2);
  ByteWriter w;
  w.Reserve(total);
  w.Value(image.reserved).Value(image.signature).Value(uint16_t(image.frames.size())).Value(image.colourKey);
  for (const SkinFrame& f : image.frames) {
    w.Value(f.offsetX).Value(f.offsetY).Value(f.width).Value(f.height);
    // An entry is 20 bytes. Offsets and sizes fill 8 of them, and the other 12 are written as
    // zeros.
    w.Zeros(SKIN_FRAME_ENTRY_BYTES - 8);  // unused
  }
  for (const SkinFrame& f : image.frames) {
    const size_t n = size_t(f.width) * f.height;
    // A pixel array shorter than width × height is padded with 0, and a missing alpha entry is
    // written as 255. This keeps the output consistent with the sizes in the table.
    for (size_t k = 0; k < n; ++k) w.Value<uint16_t>(k < f.pixels.size() ? f.pixels[k] : 0);
    if (withAlpha)
      for (size_t k = 0; k < n; ++k) w.Value<uint8_t>(k < f.alpha.size() ? f.alpha[k] : 255);
  }
  return w.Take();
}
