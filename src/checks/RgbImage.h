#pragma once
// A plain 24-bit picture: rows top to bottom, three bytes (red, green, blue) per pixel.

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

class RgbImage {
 public:
  RgbImage(int width, int height, Rgb fill);
  int Width() const { return m_width; }
  int Height() const { return m_height; }
  Rgb At(int x, int y) const;
  // Pixels outside the picture are left alone.
  void Set(int x, int y, Rgb c);
  void FillRect(int x, int y, int w, int h, Rgb c);
  // `text` in the pixel font with its top left corner at (x, y).
  void DrawText(int x, int y, const std::string& text, Rgb c);
  const std::vector<uint8_t>& Bytes() const { return m_rgb; }

 private:
  int m_width, m_height;
  std::vector<uint8_t> m_rgb;
};

// The picture as a PNG file (8-bit RGB, no interlace); replaced only once complete. False with
// the reason in `error`.
bool WritePngFile(const std::string& path, const RgbImage& image, std::string& error);
