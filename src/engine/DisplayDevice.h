#pragma once
// The display: one back buffer (an image set of one frame) that every sprite draws into, the
// host window it is presented to, the text painter and the frame-rate read-out.

#include <cstdint>

#include "DisplayHost.h"
#include "ImageSet.h"
#include "PixelFormat.h"
#include "TextPainter.h"

class TickTimer;

class DisplayDevice {
 public:
  static constexpr int BACK_BUFFER_WIDTH = 1600;
  static constexpr int BACK_BUFFER_HEIGHT = 1200;

  DisplayDevice();
  ~DisplayDevice();
  DisplayDevice(const DisplayDevice&) = delete;
  DisplayDevice& operator=(const DisplayDevice&) = delete;

  // Makes the back buffer (width x height, cleared to 0) and its default font and binds the
  // host. 0 done; -1 already created; -8 the back buffer cannot be made (a side outside
  // 1..Surface16::MAX_SIDE). host may be nullptr: nothing is rendered until one is set.
  int Create(DisplayHost* host, int width, int height, PixelFormat format = PixelFormat::RGB555);
  void Release();
  bool IsCreated() const { return m_bCreated; }
  PixelFormat Format() const { return m_format; }
  ImageSet& BackBuffer() { return m_backBuffer; }
  DisplayHost* Host() const { return m_pHost; }
  void SetHost(DisplayHost* host) { m_pHost = host; }
  // The host's client rectangle cut to the back buffer; empty without a host.
  EngineRect ClientArea() const;

  // Not owned; nullptr (the default) draws no text.
  void SetTextPainter(TextPainter* painter) { m_pPainter = painter; }
  TextPainter* GetTextPainter() const { return m_pPainter; }
  // The clock of the frame-rate read-out; nullptr (the default) is the TickTimer singleton.
  void SetTickTimer(const TickTimer* timer) { m_pTimer = timer; }
  // The font made on the back buffer at creation ("굴림체", 6 x 12, bold).
  SpriteFont* DefaultFont() const { return m_pDefaultFont; }

  // Ends a frame: counts it; once more than 1000 ms have passed since the rate timer started,
  // rate = frames / seconds and both restart; while the read-out is shown, writes
  // "FPS = %.3f" with the last rate at (10, 20) in red with the painter's default font; hands
  // the client area to the host.
  void Present();
  float FrameRate() const { return m_fFrameRate; }
  // The frame-rate read-out over the picture: off until the editor's setting turns it on. The
  // rate is measured either way.
  void SetFrameRateShown(bool shown) { m_bFrameRateShown = shown; }
  bool FrameRateShown() const { return m_bFrameRateShown; }

 private:
  const TickTimer* Timer() const;

  ImageSet m_backBuffer;
  DisplayHost* m_pHost = nullptr;
  TextPainter* m_pPainter = nullptr;
  const TickTimer* m_pTimer = nullptr;
  SpriteFont* m_pDefaultFont = nullptr;
  PixelFormat m_format = PixelFormat::RGB555;
  bool m_bCreated = false;
  int64_t m_nFrames = 0;
  int64_t m_nRateStart = 0;
  bool m_bRateStarted = false;
  float m_fFrameRate = 0.0f;
  bool m_bFrameRateShown = false;
};
