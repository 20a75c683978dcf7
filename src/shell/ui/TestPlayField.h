#pragma once
// The test-play field: seven lanes with the notes falling to a judgement line, long notes as
// bars, the last judgement and the combo, and a progress bar of the level. Drawn by the engine
// in a sprite scene and image-set cache of its own (the note heads are the skin's lane note
// frames, Note.tvs, found as the chart view finds it), and shown as the back buffer's picture.

#include <QElapsedTimer>
#include <QImage>
#include <QWidget>
#include <array>
#include <memory>

#include "DisplayHost.h"
#include "FramePicture.h"
#include "JudgeEngine.h"
#include "QtTextPainter.h"

class ImageSet;
class ImageSetCache;
class SpriteFont;
class SpriteScene;

// What one frame shows.
struct TestPlayFrame {
  double now = 0.0;         // seconds on the judge's clock (negative in the lead-in)
  double pixelsPerSecond = 500.0;
  std::array<bool, PLAY_LANES> down{};
  std::array<bool, PLAY_LANES> autoplay{};
  const Judgement* last = nullptr;  // the newest judgement, shown for a moment
  int combo = 0;
  double hiSpeed = 1.0;
};

class TestPlayField : public QWidget, public DisplayHost {
  Q_OBJECT
 public:
  TestPlayField(const PlayNotes& notes, const JudgeEngine& judge, QWidget* parent = nullptr);
  ~TestPlayField() override;

  // Draws and presents one frame.
  void Render(const TestPlayFrame& frame);
  // The picture last presented (a copy), for tests and screenshots.
  QImage Picture() const { return m_picture.Image().copy(); }

  EngineRect ClientRect() const override;
  void Present(const Surface16& backBuffer, const EngineRect& area) override;

  static constexpr int JUDGEMENT_LINE_FROM_BOTTOM = 90;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  void Draw();
  void DrawLane(int lane, int x, int width, int lineY);
  int LaneWidth(int lane) const;

  const PlayNotes& m_notes;
  const JudgeEngine& m_judge;
  std::unique_ptr<SpriteScene> m_scene;
  std::unique_ptr<ImageSetCache> m_cache;
  QtTextPainter m_painter;
  ImageSet* m_noteSet = nullptr;
  SpriteFont* m_bigFont = nullptr;
  SpriteFont* m_smallFont = nullptr;
  std::array<size_t, PLAY_LANES> m_firstShown{};  // per lane: notes before it are gone for good
  TestPlayFrame m_frame;
  FramePicture m_picture;
};
