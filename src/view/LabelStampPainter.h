#pragma once
// Note labels drawn from stamps: each distinct (text, font, colour) is painted once by the
// host's painter onto a small surface of its own, cut to the pixels the text covers, and from
// then on copied onto the back buffer. A dense chart shows thousands of labels in every frame
// but few distinct texts, and laying out text is far dearer than copying its pixels.
//
// A sprite's label comes with its memo (TextMemo): the stamp found for it is kept there, so a
// label drawn again unchanged costs no look-up at all, only the copy.
//
// The stamp is painted on a background of a key colour that is not the text's colour, so
// anti-aliased edges keep a dark (or light) fringe of that background instead of blending with
// the note below: the labels stay readable over any frame.
//
// At most STAMP_LIMIT stamps are kept; past that the cache starts again (the frame-rate read-out
// alone makes a new text every second).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "TextPainter.h"

class LabelStampPainter : public TextPainter {
 public:
  static constexpr size_t STAMP_LIMIT = 8192;

  // inner: the painter that lays out text (not owned; nullptr draws nothing).
  explicit LabelStampPainter(TextPainter* inner = nullptr) : m_pInner(inner) {}
  void SetInner(TextPainter* inner);
  TextPainter* Inner() const { return m_pInner; }

  void Begin(Surface16& target) override { m_pTarget = &target; }
  void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) override;
  void DrawMemoText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font,
                    TextMemo& memo) override;
  void End() override { m_pTarget = nullptr; }

  size_t StampCount() const { return m_stamps.size(); }
  void Clear();

 private:
  struct Stamp {
    uint32_t style = 0;  // the font, colour and layout it was painted in (see m_nStyle)
    int dx = 0, dy = 0;  // top-left of the kept pixels relative to the text's position
    int width = 0, height = 0;
    int stride = 0;  // width rounded up to whole vectors
    // Row by row: the text's pixels, COPY_KEY where the background shows (and past the width).
    std::vector<uint16_t> pixels;
  };
  const Stamp& StampFor(std::string_view text, ColorRef colour, const SpriteFont* font, PixelFormat format);
  void Copy(const Stamp& stamp, int x, int y);
  // Makes m_suffix and m_nStyle describe this font, colour and format.
  void UpdateStyle(const SpriteFont* font, ColorRef colour, PixelFormat format);

  TextPainter* m_pInner;
  Surface16* m_pTarget = nullptr;
  std::unordered_map<std::string, Stamp> m_stamps;  // nodes stay put: memos keep pointers
  uint32_t m_nGeneration = 1;                       // a memo of another generation is void
  std::string m_key;                                // reused for look-ups, so a hit allocates nothing
  // What the font, colour and format add to the key, for the last combination asked for, and
  // its number among the combinations seen (m_styles holds their suffixes).
  std::string m_suffix;
  uint32_t m_nStyle = 0;
  std::vector<std::string> m_styles;
  const SpriteFont* m_pSuffixFont = nullptr;
  SpriteFont m_suffixFontCopy{"", 0, 0, 0};
  ColorRef m_nSuffixColour = 0;
  int m_nSuffixFormat = -1;
};
