/*
 * Owns the back buffer and drives the end of each frame. Create marks the display created before
 * it makes the back-buffer frame, because the image set only makes surfaces on a created display.
 * Present updates the frame rate, draws the read-out into the back buffer and hands frame 0 to the
 * host.
 */
#include "DisplayDevice.h"

#include <cstdio>

#include "TickTimer.h"

// The back buffer is an image set drawn on this display.
DisplayDevice::DisplayDevice() : m_backBuffer(this) {}

DisplayDevice::~DisplayDevice() { Release(); }

int DisplayDevice::Create(DisplayHost* host, int width, int height, PixelFormat format) {
  if (m_bCreated) return -1;
  if (width < 1 || height < 1 || width > Surface16::MAX_SIDE || height > Surface16::MAX_SIDE) return -8;
  m_format = format;
  m_bCreated = true;  // the back buffer's surface is made through this display
  if (!m_backBuffer.CreateFrameSurface(width, height, 0)) {
    // Undone so that a failed Create leaves the display uncreated and can be retried.
    m_bCreated = false;
    return -8;
  }
  m_backBuffer.SetName("BackBuffer");
  m_pHost = host;
  m_pDefaultFont = m_backBuffer.CreateFont(DEFAULT_FONT_FACE, 6, 12, 700);
  m_nFrames = 0;
  m_bRateStarted = false;
  m_fFrameRate = 0.0f;
  return 0;
}

void DisplayDevice::Release() {
  m_backBuffer.Release();
  m_pDefaultFont = nullptr;
  m_pHost = nullptr;
  m_bCreated = false;
}

EngineRect DisplayDevice::ClientArea() const {
  if (!m_pHost || !m_bCreated) return {};
  return m_pHost->ClientRect().Intersect(m_backBuffer.FrameSurface(0)->Bounds());
}

const TickTimer* DisplayDevice::Timer() const { return m_pTimer ? m_pTimer : TickTimer::Instance(); }

void DisplayDevice::Present() {
  if (!m_bCreated) return;
  ++m_nFrames;
  if (const TickTimer* timer = Timer()) {
    if (!m_bRateStarted) {
      m_nRateStart = timer->Now();
      m_bRateStarted = true;
    }
    const int64_t elapsed = timer->Now() - m_nRateStart;
    // Example: 62 frames over 1050 ms give 62 / 1.05, about 59.05 frames per second. Without a
    // timer the rate keeps its last value.
    if (elapsed > 1000) {
      m_fFrameRate = float(double(m_nFrames) / (double(elapsed) * 0.001));
      m_nRateStart = timer->Now();
      m_nFrames = 0;
    }
  }
  if (m_bFrameRateShown) {
    char text[48];
    std::snprintf(text, sizeof text, "FPS = %.3f", double(m_fFrameRate));
    // The text goes on frame 0, the frame handed to the host below.
    m_backBuffer.SetFrame(0);
    m_backBuffer.DrawText(text, 10, 20, COLOR_RED, nullptr);
  }
  if (m_pHost) {
    const EngineRect area = ClientArea();
    m_pHost->Present(*m_backBuffer.FrameSurface(0), area);
  }
}
