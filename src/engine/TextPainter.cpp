/*
 * Records each call with the surface opened by the last Begin, so tests can check what was drawn
 * where and which memos came back.
 */
#include "TextPainter.h"

void RecordingTextPainter::Begin(Surface16& target) {
  m_pTarget = &target;
  ++m_nBegins;
}

void RecordingTextPainter::DrawText(int x, int y, std::string_view text, ColorRef colour,
                                    const SpriteFont* font) {
  m_calls.push_back({m_pTarget, x, y, std::string(text), colour, font});
}

void RecordingTextPainter::DrawMemoText(int x, int y, std::string_view text, ColorRef colour,
                                        const SpriteFont* font, TextMemo& memo) {
  DrawText(x, y, text, colour, font);
  // The memo is compared before it is stamped, so a second draw with the same memo reports it
  // kept.
  m_calls.back().memoKept = memo.painter == this;
  memo.painter = this;
}

void RecordingTextPainter::End() {
  m_pTarget = nullptr;
  ++m_nEnds;
}
