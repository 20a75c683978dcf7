#include "FramePicture.h"

#include <algorithm>

namespace {
// One 16-bit pixel as 0xFFRRGGBB, each field widened by repeating its top bits (so that white
// stays white). Written as arithmetic, the loop below goes several pixels at a time.
template <bool RGB565>
void Widen(const uint16_t* from, uint32_t* to, int n) {
  for (int x = 0; x < n; ++x) {
    const uint32_t p = from[x];
    const uint32_t r = RGB565 ? (p >> 11) & 31 : (p >> 10) & 31;
    const uint32_t g = RGB565 ? (p >> 5) & 63 : (p >> 5) & 31;
    const uint32_t b = p & 31;
    const uint32_t g8 = RGB565 ? (g << 2) | (g >> 4) : (g << 3) | (g >> 2);
    to[x] = 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | g8 << 8 | ((b << 3) | (b >> 2));
  }
}
}  // namespace

const QImage& FramePicture::Take(const Surface16& frame, int width, int height) {
  width = std::clamp(width, 0, frame.Width());
  height = std::clamp(height, 0, frame.Height());
  if (m_image.width() != width || m_image.height() != height)
    m_image = width > 0 && height > 0 ? QImage(width, height, QImage::Format_RGB32) : QImage();
  const bool rgb565 = frame.Format() == PixelFormat::RGB565;
  for (int y = 0; y < height; ++y) {
    auto* to = reinterpret_cast<uint32_t*>(m_image.scanLine(y));
    if (rgb565)
      Widen<true>(frame.Row(y), to, width);
    else
      Widen<false>(frame.Row(y), to, width);
  }
  return m_image;
}
