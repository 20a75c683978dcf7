#pragma once
// A font requested by face name and cell size, made on an image set (which owns it) and drawn
// by the text painter. The face is UTF-8; a face the host does not have falls back to the
// host's closest match.

#include <cstdint>
#include <string>

class SpriteFont {
 public:
  SpriteFont(std::string face, int width, int height, int weight)
      : m_szFace(std::move(face)), m_nWidth(width), m_nHeight(height), m_nWeight(weight) {}
  virtual ~SpriteFont() = default;

  const std::string& Face() const { return m_szFace; }
  int Width() const { return m_nWidth; }    // average character width in pixels, 0 = natural
  int Height() const { return m_nHeight; }  // character height in pixels
  int Weight() const { return m_nWeight; }  // 100..900, 400 normal, 700 bold

 private:
  std::string m_szFace;
  int m_nWidth, m_nHeight, m_nWeight;
};

// The face used when a font is requested without one.
inline constexpr const char* DEFAULT_FONT_FACE = "굴림체";
