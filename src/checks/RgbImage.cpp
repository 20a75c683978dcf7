/*
 * Holds a picture as one flat byte vector, draws into it with pixel, rectangle and text calls that
 * clip to the picture, and saves it as PNG. Drawing goes through Set, so coordinates outside the
 * picture are dropped without notice. Saving first encodes the whole picture into memory with
 * libpng, then hands the bytes to AtomicFile, which replaces the target only on Commit.
 */
#include "RgbImage.h"

#include <png.h>

#include <algorithm>

#include "AtomicFile.h"
#include "PixelFont.h"

// Negative sizes become 0, leaving the vector empty so that FillRect draws nothing; WritePngFile
// later refuses such a picture.
RgbImage::RgbImage(int width, int height, Rgb fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_rgb(static_cast<size_t>(m_width) * m_height * 3) {
  FillRect(0, 0, m_width, m_height, fill);
}

Rgb RgbImage::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Rgb{};
  // Pixel (x, y) starts at byte (y * width + x) * 3, computed in size_t; for example width 10 and
  // (2, 1) give byte 36.
  const uint8_t* p = &m_rgb[(static_cast<size_t>(y) * m_width + x) * 3];
  return Rgb{p[0], p[1], p[2]};
}

void RgbImage::Set(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
  uint8_t* p = &m_rgb[(static_cast<size_t>(y) * m_width + x) * 3];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
}

void RgbImage::FillRect(int x, int y, int w, int h, Rgb c) {
  // The loop bounds are the rectangle clipped to the picture, so a zero or negative w or h gives
  // an empty range.
  for (int yy = std::max(y, 0); yy < std::min(y + h, m_height); ++yy)
    for (int xx = std::max(x, 0); xx < std::min(x + w, m_width); ++xx) Set(xx, yy, c);
}

// Character i starts at x + i * GLYPH_ADVANCE, which leaves one blank column between glyphs; mask
// 0x10 >> col picks column col counted from the left.
void RgbImage::DrawText(int x, int y, const std::string& text, Rgb c) {
  for (size_t i = 0; i < text.size(); ++i)
    for (int row = 0; row < GLYPH_HEIGHT; ++row) {
      const uint8_t bits = GlyphRow(text[i], row);
      for (int col = 0; col < GLYPH_WIDTH; ++col)
        if (bits & (0x10 >> col)) Set(x + static_cast<int>(i) * GLYPH_ADVANCE + col, y + row, c);
    }
}

namespace {
// libpng's write callback: each chunk of encoded bytes is appended to the vector registered as the
// io pointer.
void AppendPng(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// The output is memory, so there is nothing to flush.
void NoFlush(png_structp) {}

// The PNG bytes, or false when the encoder failed.
bool EncodePng(const RgbImage& image, std::vector<uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where the structures are freed and false returned;
  // `out` may then hold partial bytes.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, AppendPng, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.Width()), static_cast<png_uint_32>(image.Height()),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t stride = static_cast<size_t>(image.Width()) * 3;
  for (int y = 0; y < image.Height(); ++y)
    png_write_row(png, const_cast<png_bytep>(image.Bytes().data() + stride * static_cast<size_t>(y)));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}
}  // namespace

bool WritePngFile(const std::string& path, const RgbImage& image, std::string& error) {
  std::vector<uint8_t> bytes;
  // A picture with no width or height is refused before libpng is asked to encode it.
  if (image.Width() == 0 || image.Height() == 0 || !EncodePng(image, bytes)) {
    error = "the picture could not be encoded";
    return false;
  }
  AtomicFile out;
  if (!out.Open(path) || out.File().Write(bytes.data(), bytes.size()) != bytes.size() || !out.Commit()) {
    // The AtomicFile's own reason is preferred; the generic text is used only when it gives none.
    error = out.Error().empty() ? "the file could not be written" : out.Error();
    return false;
  }
  return true;
}
