#pragma once
// The engine's 16-bit frames as 32-bit pictures: the form the window system's backing store
// holds, so that painting a frame is a plain copy. Drawing a 16-bit picture instead makes Qt
// convert every pixel inside the paint, frame after frame (most of a test play's processor time
// at 144 frames a second).

#include <QImage>

#include "Surface16.h"

class FramePicture {
 public:
  // Copies the area [0, width) x [0, height) of `frame` (RGB565 or RGB555) into the picture and
  // returns it; the picture keeps its memory from frame to frame.
  const QImage& Take(const Surface16& frame, int width, int height);
  const QImage& Image() const { return m_image; }

 private:
  QImage m_image;
};
