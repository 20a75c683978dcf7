#include "LabelStampPainter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "PixelFormat.h"

namespace {
// FNV-1a, 64 bits.
uint64_t TextHash(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
  return h;
}

// The stamp's canvas: generous, since the text's extent is known only once it is painted.
constexpr int MIN_CANVAS_WIDTH = 64, MAX_CANVAS_WIDTH = 1024;
constexpr int MIN_CANVAS_HEIGHT = 24, MAX_CANVAS_HEIGHT = 256;
}  // namespace

void LabelStampPainter::SetInner(TextPainter* inner) {
  m_pInner = inner;
  Clear();
}

void LabelStampPainter::Clear() {
  m_stamps.clear();
  ++m_nGeneration;
}

void LabelStampPainter::UpdateStyle(const SpriteFont* font, ColorRef colour, PixelFormat format) {
  // The font by what it draws like, not by address: a freed font's address may come back.
  const bool sameFont =
      font == m_pSuffixFont &&
      (!font || (font->Width() == m_suffixFontCopy.Width() && font->Height() == m_suffixFontCopy.Height() &&
                 font->Weight() == m_suffixFontCopy.Weight() && font->Face() == m_suffixFontCopy.Face()));
  if (sameFont && colour == m_nSuffixColour && static_cast<int>(format) == m_nSuffixFormat &&
      !m_suffix.empty())
    return;
  char tail[160];
  std::snprintf(tail, sizeof tail, "|%s|%d|%d|%d|%u|%d", font ? font->Face().c_str() : "",
                font ? font->Width() : 0, font ? font->Height() : 0, font ? font->Weight() : 0, colour,
                static_cast<int>(format));
  m_suffix = tail;
  m_nStyleHash = TextHash(m_suffix);
  m_pSuffixFont = font;
  m_suffixFontCopy = font ? *font : SpriteFont("", 0, 0, 0);
  m_nSuffixColour = colour;
  m_nSuffixFormat = static_cast<int>(format);
}

const LabelStampPainter::Stamp& LabelStampPainter::StampFor(std::string_view text, ColorRef colour,
                                                            const SpriteFont* font, PixelFormat format) {
  UpdateStyle(font, colour, format);
  m_key.assign(text);
  m_key += m_suffix;
  if (auto it = m_stamps.find(m_key); it != m_stamps.end()) return it->second;
  if (m_stamps.size() >= STAMP_LIMIT) Clear();

  Stamp stamp;
  const uint8_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  const bool lightText = r + g + b >= 3 * 128;
  const int cell = std::max({font ? font->Height() : 0, font ? font->Width() * 2 : 0, 12});
  const int width = std::clamp(static_cast<int>(text.size() + 2) * cell, MIN_CANVAS_WIDTH, MAX_CANVAS_WIDTH);
  const int height = std::clamp(cell * 3, MIN_CANVAS_HEIGHT, MAX_CANVAS_HEIGHT);
  Surface16 canvas;
  if (m_pInner && !text.empty() && canvas.Create(width, height, format)) {
    const uint16_t key = lightText ? 0 : PackRgb(format, 255, 255, 255);
    canvas.Fill(key, canvas.Bounds());
    m_pInner->Begin(canvas);
    m_pInner->DrawText(0, 0, text, colour, font);
    m_pInner->End();
    // Keep only the box of pixels the text changed.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (canvas.Pixel(x, y) != key) {
          left = std::min(left, x);
          right = std::max(right, x);
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    if (right >= 0) {
      stamp.dx = left;
      stamp.dy = top;
      stamp.width = right - left + 1;
      stamp.height = bottom - top + 1;
      stamp.pixels.reserve(static_cast<size_t>(stamp.width) * stamp.height);
      stamp.mask.reserve(stamp.pixels.capacity());
      for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
          const uint16_t p = canvas.Pixel(x, y);
          stamp.pixels.push_back(p != key ? p : 0);
          stamp.mask.push_back(p != key ? 0xFFFF : 0);
        }
      }
    }
  }
  return m_stamps.emplace(m_key, std::move(stamp)).first->second;
}

void LabelStampPainter::DrawText(int x, int y, std::string_view text, ColorRef colour,
                                 const SpriteFont* font) {
  if (!m_pTarget || !m_pInner) return;
  const PixelFormat format = m_pTarget->Format();
  UpdateStyle(font, colour, format);
  const uint64_t address = reinterpret_cast<uintptr_t>(text.data());
  Recent& recent = m_recent[(address * 0x9E3779B97F4A7C15ull) >> (64 - RECENT_BITS)];
  const uint64_t keyHash = TextHash(text) ^ (m_nStyleHash * 0x9E3779B97F4A7C15ull);
  if (recent.generation != m_nGeneration || recent.data != text.data() || recent.length != text.size() ||
      recent.keyHash != keyHash) {
    const Stamp& found = StampFor(text, colour, font, format);
    recent.data = text.data();
    recent.length = static_cast<uint32_t>(text.size());
    recent.keyHash = keyHash;
    recent.generation = m_nGeneration;
    recent.stamp = &found;
  }
  const Stamp& stamp = *recent.stamp;
  if (stamp.pixels.empty()) return;
  const EngineRect clip = m_pTarget->UsableClip();
  const int x0 = x + stamp.dx, y0 = y + stamp.dy;
  const int left = std::max(x0, clip.left), right = std::min(x0 + stamp.width, clip.right);
  const int top = std::max(y0, clip.top), bottom = std::min(y0 + stamp.height, clip.bottom);
  for (int row = top; row < bottom; ++row) {
    const size_t from = static_cast<size_t>(row - y0) * stamp.width + (left - x0);
    const uint16_t* __restrict src = stamp.pixels.data() + from;
    const uint16_t* __restrict mask = stamp.mask.data() + from;
    uint16_t* __restrict dst = m_pTarget->Row(row) + left;
    const int n = right - left;
    int i = 0;
    // Four pixels at a time in one 64-bit word.
    for (; i + 4 <= n; i += 4) {
      uint64_t d, m, p;
      std::memcpy(&d, dst + i, 8);
      std::memcpy(&m, mask + i, 8);
      std::memcpy(&p, src + i, 8);
      d = (d & ~m) | p;
      std::memcpy(dst + i, &d, 8);
    }
    for (; i < n; ++i) dst[i] = static_cast<uint16_t>((dst[i] & ~mask[i]) | src[i]);
  }
}
