/*
 * Begin wraps the target surface's pixels in a QImage and opens a QPainter on it. DrawText
 * converts CP949 text to UTF-8 and paints it with a Qt font cached per face, height and weight.
 * End closes the painter, drops the image and marks the target touched. DrawText does nothing
 * unless called between Begin and End, because it checks that the painter is active.
 */
#include "QtTextPainter.h"

#include "TextCodec.h"

namespace {
QImage::Format ImageFormat(PixelFormat format) {
  // Any format other than RGB565 is drawn as 15-bit RGB555.
  return format == PixelFormat::RGB565 ? QImage::Format_RGB16 : QImage::Format_RGB555;
}
}  // namespace

QFont QtTextPainter::FontFor(const SpriteFont* font) {
  QFont f(QString::fromUtf8(font ? font->Face().c_str() : DEFAULT_FONT_FACE));
  f.setPixelSize(std::max(1, font ? font->Height() : 12));
  f.setWeight(static_cast<QFont::Weight>(font ? font->Weight() : 400));
  f.setStyleStrategy(QFont::NoAntialias);  // 16-bit target: crisp pixels, no blend halos
  return f;
}

void QtTextPainter::Begin(Surface16& target) {
  m_target = &target;
  m_image = QImage(reinterpret_cast<uchar*>(target.Bits()), target.Width(), target.Height(), target.Pitch(),
                   ImageFormat(target.Format()));
  m_painter.begin(&m_image);
}

void QtTextPainter::DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) {
  if (!m_painter.isActive()) return;
  const auto key = font ? std::make_tuple(font->Face(), font->Height(), font->Weight())
                        : std::make_tuple(std::string(), 0, 0);
  auto it = m_fonts.find(key);
  if (it == m_fonts.end()) it = m_fonts.emplace(key, FontFor(font)).first;
  m_painter.setFont(it->second);
  // The colour holds red in its low byte and blue in bits 16 to 23, so 0x0000FF paints pure red.
  m_painter.setPen(QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
  const QString s = QString::fromStdString(Cp949ToUtf8(std::string(text)));
  // The 4096-pixel box with TextDontClip only anchors the text at its top-left corner and does not
  // limit it.
  m_painter.drawText(QRect(x, y, 4096, 4096), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, s);
}

void QtTextPainter::End() {
  if (m_painter.isActive()) m_painter.end();
  m_image = QImage();
  if (m_target) m_target->Touch();  // keyed runs of the target are stale now
  m_target = nullptr;
}
