#pragma once
// Paints the engine's text (note labels, the frame-rate read-out) with QPainter straight into a
// surface's pixels, through a QImage that wraps them. Chart text is CP949 and is converted here.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <map>
#include <string>
#include <tuple>

#include "TextPainter.h"

class QtTextPainter : public TextPainter {
 public:
  void Begin(Surface16& target) override;
  void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) override;
  void End() override;

  // The Qt font a sprite font is drawn with (its face, pixel height and weight).
  static QFont FontFor(const SpriteFont* font);

 private:
  Surface16* m_target = nullptr;
  QImage m_image;
  QPainter m_painter;
  // By face, height and weight: a sprite font's address may be reused by another font.
  std::map<std::tuple<std::string, int, int>, QFont> m_fonts;
};
