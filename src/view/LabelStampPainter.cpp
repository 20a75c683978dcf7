/*
 * Draws label text by copying cached stamps instead of laying the text out again. StampFor joins
 * the text with a style suffix from UpdateStyle to form a key, and looks that key up. On a miss it
 * has the inner painter draw the text on a canvas filled with a background colour. It crops the
 * result to the changed pixels and stores the rows padded to whole vectors with COPY_KEY. DrawText
 * looks up the stamp on each call. DrawMemoText reuses the stamp pointer kept in the caller's memo
 * while the painter, generation and style still match. Copy clips the stamp to the target and
 * passes it to CopyKeyed.
 */
#include "LabelStampPainter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "KeyedCopy.h"
#include "PixelFormat.h"

namespace {
// The stamp's canvas: generous, since the text's extent is known only once it is painted.
constexpr int MIN_CANVAS_WIDTH = 64, MAX_CANVAS_WIDTH = 1024;
constexpr int MIN_CANVAS_HEIGHT = 24, MAX_CANVAS_HEIGHT = 256;
// Stamp rows are kept in whole vectors of this many pixels (the widest the copy uses).
constexpr int STAMP_VECTOR = 16;
}  // namespace

void LabelStampPainter::SetInner(TextPainter* inner) {
  m_pInner = inner;
  // Stamps painted by the previous inner painter are dropped.
  Clear();
}

void LabelStampPainter::Clear() {
  m_stamps.clear();
  // Memos hold pointers into m_stamps. A new generation makes every memo from before the clear be
  // ignored.
  ++m_nGeneration;
}

void LabelStampPainter::UpdateStyle(const SpriteFont* font, ColorRef colour, PixelFormat format) {
  // The font by what it draws like, not by address: a freed font's address may come back.
  const bool sameFont =
      font == m_pSuffixFont &&
      (!font || (font->Width() == m_suffixFontCopy.Width() && font->Height() == m_suffixFontCopy.Height() &&
                 font->Weight() == m_suffixFontCopy.Weight() && font->Face() == m_suffixFontCopy.Face()));
  // Same style as the last call: the suffix and style number stand. The empty check makes the
  // first call build them.
  if (sameFont && colour == m_nSuffixColour && static_cast<int>(format) == m_nSuffixFormat &&
      !m_suffix.empty())
    return;
  char tail[160];
  std::snprintf(tail, sizeof tail, "|%s|%d|%d|%d|%u|%d", font ? font->Face().c_str() : "",
                font ? font->Width() : 0, font ? font->Height() : 0, font ? font->Weight() : 0, colour,
                static_cast<int>(format));
  m_suffix = tail;
  const auto seen = std::find(m_styles.begin(), m_styles.end(), m_suffix);
  // A style's number is its index in m_styles. New suffixes are appended, and Clear leaves
  // m_styles alone, so a number keeps meaning one suffix.
  m_nStyle = static_cast<uint32_t>(seen - m_styles.begin());
  if (seen == m_styles.end()) m_styles.push_back(m_suffix);
  m_pSuffixFont = font;
  // The copy lets a later call compare the font's width, height, weight and face rather than trust
  // the address alone.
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
  // At the limit the whole cache is emptied, voiding all memos, before the new stamp is added.
  if (m_stamps.size() >= STAMP_LIMIT) Clear();

  Stamp stamp;
  stamp.style = m_nStyle;
  const uint8_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
  // The colour's low byte is red. White sums to 765 and counts as light text, painted on black;
  // the threshold is 384.
  const bool lightText = r + g + b >= 3 * 128;
  const int cell = std::max({font ? font->Height() : 0, font ? font->Width() * 2 : 0, 12});
  // For a font 16 high and 7 wide, the cell is max(16, 14, 12) = 16. The text "12" then gets a
  // width of (2 + 2) * 16 = 64 and a height of 48.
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
    // `right` stays -1 when the text changed nothing. The stamp is then left empty and Copy draws
    // nothing for it.
    if (right >= 0) {
      stamp.dx = left;
      stamp.dy = top;
      stamp.width = right - left + 1;
      stamp.height = bottom - top + 1;
      // Width 21 gives stride 32, so a 16-pixel vector never runs past the end of a stamp row.
      stamp.stride = (stamp.width + STAMP_VECTOR - 1) / STAMP_VECTOR * STAMP_VECTOR;
      stamp.pixels.assign(static_cast<size_t>(stamp.stride) * stamp.height, COPY_KEY);
      for (int y = top; y <= bottom; ++y) {
        const size_t row = static_cast<size_t>(y - top) * stamp.stride;
        for (int x = left; x <= right; ++x) {
          const uint16_t p = canvas.Pixel(x, y);
          // A text pixel that happens to equal COPY_KEY is stored as 0, so the keyed copy still
          // writes it.
          if (p != key) stamp.pixels[row + x - left] = p != COPY_KEY ? p : 0;
        }
      }
    }
  }
  // Empty stamps are cached too, so text that draws nothing is not painted again.
  return m_stamps.emplace(m_key, std::move(stamp)).first->second;
}

void LabelStampPainter::DrawText(int x, int y, std::string_view text, ColorRef colour,
                                 const SpriteFont* font) {
  if (!m_pTarget || !m_pInner) return;
  Copy(StampFor(text, colour, font, m_pTarget->Format()), x, y);
}

void LabelStampPainter::DrawMemoText(int x, int y, std::string_view text, ColorRef colour,
                                     const SpriteFont* font, TextMemo& memo) {
  if (!m_pTarget || !m_pInner) return;
  const PixelFormat format = m_pTarget->Format();
  UpdateStyle(font, colour, format);
  const auto* kept = static_cast<const Stamp*>(memo.entry);
  // Only the painter, generation and style are compared; the text is not.
  if (memo.painter != this || memo.generation != m_nGeneration || !kept || kept->style != m_nStyle) {
    kept = &StampFor(text, colour, font, format);
    memo = TextMemo{this, kept, m_nGeneration};
  }
  Copy(*kept, x, y);
}

void LabelStampPainter::Copy(const Stamp& stamp, int x, int y) {
  if (stamp.pixels.empty()) return;
  const EngineRect clip = m_pTarget->UsableClip();
  const int x0 = x + stamp.dx, y0 = y + stamp.dy;
  // The stamp's box in target coordinates, from x0 to x0 + width, is intersected with the usable
  // clip.
  const int left = std::max(x0, clip.left), right = std::min(x0 + stamp.width, clip.right);
  const int top = std::max(y0, clip.top), bottom = std::min(y0 + stamp.height, clip.bottom);
  if (left >= right || top >= bottom) return;
  // The offset of the first visible pixel inside the stamp.
  const size_t from = static_cast<size_t>(top - y0) * stamp.stride + (left - x0);
  const int allocated = m_pTarget->AllocatedWidth();
  // Whole vectors may run on past the text over pixels they leave as they are, while the
  // stamp's row and the target's row last.
  const int reach = std::min(stamp.stride - (left - x0), allocated - left);
  CopyKeyed(m_pTarget->Bits() + static_cast<size_t>(top) * allocated + left, static_cast<size_t>(allocated),
            KeyedRect{stamp.pixels.data() + from, static_cast<size_t>(stamp.stride), right - left,
                      bottom - top, reach});
}
