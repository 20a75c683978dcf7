#pragma once
// Text on surfaces. The engine never rasterises glyphs itself: it hands text to a painter that
// the host supplies (the editor's paints with its toolkit on the back buffer's memory).
//
// Contract:
// - Begin(target) opens painting on one surface, End() closes it; the engine nests requests
//   itself and calls the painter only for the outermost pair. Between them the painter may
//   write the target's pixels (Surface16::Bits, Pitch, Format); the engine does not blit to the
//   target while a pair is open.
// - DrawText draws text with its cell's top-left corner at (x, y), transparent background, in
//   colour (0x00BBGGRR: 255 is red, 0xFFFFFF white). font == nullptr is the painter's default
//   font. The text is 8-bit in the chart's code page (CP949); plain ASCII for the read-outs.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "SpriteFont.h"
#include "Surface16.h"

using ColorRef = uint32_t;
constexpr ColorRef COLOR_RED = 0x0000FF;
constexpr ColorRef COLOR_WHITE = 0xFFFFFF;
constexpr ColorRef COLOR_UNSET = 0xFFFFFFFF;

// What a painter may keep beside a text that is drawn again and again unchanged (a sprite's
// label), so that it need not look the text up each time. The owner of the text empties it
// whenever the text, its colour or its font change; the painter checks that it wrote it.
struct TextMemo {
  const void* painter = nullptr;
  const void* entry = nullptr;
  uint32_t generation = 0;
};

class TextPainter {
 public:
  virtual ~TextPainter() = default;
  virtual void Begin(Surface16& target) = 0;
  virtual void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) = 0;
  // DrawText for a text that comes with its memo; painters that keep nothing ignore it.
  virtual void DrawMemoText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font,
                            TextMemo& memo) {
    (void)memo;
    DrawText(x, y, text, colour, font);
  }
  virtual void End() = 0;
};

// Draws nothing and remembers every call: for tests, and for hosts without text.
class RecordingTextPainter : public TextPainter {
 public:
  struct Call {
    const Surface16* target;
    int x, y;
    std::string text;
    ColorRef colour;
    const SpriteFont* font;
    // The text came with a memo this painter had written before (it writes every memo it gets).
    bool memoKept = false;
  };

  void Begin(Surface16& target) override;
  void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) override;
  void DrawMemoText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font,
                    TextMemo& memo) override;
  void End() override;

  const std::vector<Call>& Calls() const { return m_calls; }
  void ClearCalls() { m_calls.clear(); }
  int BeginCount() const { return m_nBegins; }
  int EndCount() const { return m_nEnds; }

 private:
  std::vector<Call> m_calls;
  Surface16* m_pTarget = nullptr;
  int m_nBegins = 0, m_nEnds = 0;
};
