/*
 * Turns a picture file into one skin frame of 15-bit 5-5-5 pixels, with an optional alpha plane
 * and colour key, and parses the key colour text that the caller passes back in as the key.
 * ReadPngFrame fills the caller's frame in place.
 */
#include "PngFrame.h"

#include <QImage>
#include <QString>

bool ReadPngFrame(const std::string& path, uint16_t key, bool alpha, SkinFrame& frame, std::string& error) {
  QImage image;
  if (!image.load(QString::fromStdString(path))) {
    error = "cannot read the picture " + path;
    return false;
  }
  // Width and height are stored as uint16_t, so larger pictures are rejected rather than
  // truncated.
  if (image.width() > 0xFFFF || image.height() > 0xFFFF) {
    error = path + " is larger than 65535 pixels on a side";
    return false;
  }
  // Converting to ARGB32 lets every scanline be read as QRgb values whatever the source format
  // was.
  image = image.convertToFormat(QImage::Format_ARGB32);
  frame.width = uint16_t(image.width());
  frame.height = uint16_t(image.height());
  // Clearing lets a reused frame start empty instead of appending to old pixels.
  frame.pixels.clear();
  frame.alpha.clear();
  for (int y = 0; y < image.height(); ++y) {
    const QRgb* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = row[x];
      // Each channel keeps its top five bits: red 255, green 0 and blue 255 become 31<<10 | 0 | 31
      // = 0x7C1F.
      uint16_t v = uint16_t(((qRed(p) >> 3) << 10) | ((qGreen(p) >> 3) << 5) | (qBlue(p) >> 3));
      // A key of 0 turns keying off, so black can never be the key.
      if (key != 0 && qAlpha(p) < 128) v = key;
      frame.pixels.push_back(v);
      if (alpha) frame.alpha.push_back(uint8_t(qAlpha(p)));
    }
  }
  return true;
}

bool ParseKeyColour(const std::string& text, uint16_t& key) {
  bool ok = false;
  const QString s = QString::fromStdString(text);
  // The '#' form needs exactly six hex digits after the sign.
  if (s.startsWith("#") && s.size() == 7) {
    const uint rgb = s.mid(1).toUInt(&ok, 16);
    if (ok)
      key =
          uint16_t((((rgb >> 16) & 0xFF) >> 3) << 10 | (((rgb >> 8) & 0xFF) >> 3) << 5 | ((rgb & 0xFF) >> 3));
  } else if (s.startsWith("0x") || s.startsWith("0X")) {
    const uint v = s.mid(2).toUInt(&ok, 16);
    // The value must fit in 15 bits, the same range a 5-5-5 pixel can take.
    ok = ok && v <= 0x7FFF;
    if (ok) key = uint16_t(v);
  }
  return ok;
}
