/*
 * Draws the test-play field with the engine and shows it in a Qt widget. The widget is the display
 * host of a sprite scene of its own, which has one background sprite whose draw routine is Draw.
 * Render stores the frame and renders the scene, and the scene's picture comes back through
 * Present, which keeps it and schedules a repaint that paintEvent copies to the screen. Draw lays
 * the lanes out from the skin's note widths, then draws the judgement line, the progress bar and
 * the texts, and DrawLane places each note by its time relative to the frame's now. m_firstShown
 * lasts from frame to frame, so notes already gone are not scanned again.
 */
#include "TestPlayField.h"

#include <QPainter>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "DisplayDevice.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "Sprite.h"
#include "SpriteScene.h"

namespace {
constexpr int FIELD_LEFT = 24;
constexpr int LANE_GAP = 2;
// The narrowest a lane may be, used as it stands when the note set has not loaded.
constexpr int MIN_LANE_WIDTH = 36;
// The progress bar's height, which is also the top edge of the lane columns and of long-note bars.
constexpr int PROGRESS_HEIGHT = 6;
// The skin's frames of a lane's note and long note (the chart view's numbering, from 1).
constexpr int LONG_NOTE_FRAME_OFFSET = 9;
// How long the last judgement stays on screen after its time.
constexpr double JUDGEMENT_SHOWN_SECONDS = 0.6;

// Any grade not listed here, such as a miss, gets the last colour.
constexpr ColorRef GradeColour(Grade g) {
  switch (g) {
    case Grade::PERFECT: return 0x40E0FF;  // 0x00BBGGRR
    case Grade::GREAT: return 0x40FF40;
    case Grade::GOOD: return 0xFFC040;
    case Grade::BAD: return 0xC060FF;
    default: return 0x4040FF;
  }
}

// Packs a colour for the 16-bit back buffer's fills.
uint16_t Pixel(uint8_t r, uint8_t g, uint8_t b) { return PackRgb(PixelFormat::RGB555, r, g, b); }
}  // namespace

TestPlayField::TestPlayField(const PlayNotes& notes, const JudgeEngine& judge, QWidget* parent)
    : QWidget(parent), m_notes(notes), m_judge(judge) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
  // With seven lanes the minimum width is 48 + 7 × 38 + 160 = 474 pixels.
  setMinimumSize(FIELD_LEFT * 2 + PLAY_LANES * (MIN_LANE_WIDTH + LANE_GAP) + 160, 400);
  m_scene = std::make_unique<SpriteScene>();
  // The scene is the size of the engine's back buffer whatever the widget's size, and ClientRect
  // clamps to the same size.
  m_scene->SetUp(this, 0, DisplayDevice::BACK_BUFFER_WIDTH, DisplayDevice::BACK_BUFFER_HEIGHT);
  m_scene->Display()->SetTextPainter(&m_painter);
  m_cache = std::make_unique<ImageSetCache>();
  // The note set may stay null or unloaded, which LaneWidth and DrawLane both check before using
  // it.
  m_cache->SetFallbackFolders(DefaultSkinFolders());
  m_cache->SetScene(m_scene.get());
  m_cache->FindOrLoad(m_noteSet, "Note.tvs", 0);
  ImageSet& back = m_scene->Display()->BackBuffer();
  m_bigFont = back.CreateFont("", 0, 28, 700);
  m_smallFont = back.CreateFont("", 0, 14, 400);
  // One sprite draws the whole field: the scene clears the back buffer, then this runs.
  auto* field = new Sprite;
  field->Attach(*m_scene, m_noteSet, 0, 0, SpriteScene::LAYER_BACKGROUND, ImageSet::MODE_KEYED);
  field->SetDrawRoutine([this](Sprite&) { Draw(); });
}

TestPlayField::~TestPlayField() {
  // Sprites point at the cache's sets: the cache goes first, the scene (which never draws again) last.
  m_cache.reset();
  m_scene.reset();
}

EngineRect TestPlayField::ClientRect() const {
  // The widget's size, clamped so the engine never draws past its back buffer.
  return {0, 0, std::min(width(), DisplayDevice::BACK_BUFFER_WIDTH), std::min(height(), DisplayDevice::BACK_BUFFER_HEIGHT)};
}

void TestPlayField::Present(const Surface16& backBuffer, const EngineRect& area) {
  // Keeps only the part of the back buffer the area covers, then waits for Qt to call paintEvent.
  m_picture.Take(backBuffer, area.right, area.bottom);
  update();
}

void TestPlayField::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QImage& picture = m_picture.Image();
  p.drawImage(QPoint(0, 0), picture);
  // Black where the picture does not reach.
  if (picture.width() < width()) p.fillRect(picture.width(), 0, width() - picture.width(), height(), Qt::black);
  // This strip stops at the picture's width, so it does not paint over the right-hand strip filled
  // above.
  if (picture.height() < height()) p.fillRect(0, picture.height(), picture.width(), height() - picture.height(), Qt::black);
}

void TestPlayField::Render(const TestPlayFrame& frame) {
  // The frame must be stored first, because the sprite's draw routine reads m_frame during the
  // render.
  m_frame = frame;
  m_scene->Render();
}

int TestPlayField::LaneWidth(int lane) const {
  // SetFrame changes the set's current frame, so any later drawing must set its own frame, as
  // DrawLane does.
  if (!m_noteSet || !m_noteSet->IsLoaded()) return MIN_LANE_WIDTH;
  // Lane is counted from 0 and the skin's frames from 1, so lane 0 takes frame FIRST_LANE_CHANNEL
  // - 1.
  const int index = FIRST_LANE_CHANNEL + lane - 1;
  m_noteSet->SetFrame(index);
  return std::max(MIN_LANE_WIDTH, m_noteSet->FrameRect().Width());
}

void TestPlayField::Draw() {
  ImageSet& back = m_scene->Display()->BackBuffer();
  const EngineRect client = m_scene->Display()->ClientArea();
  const int lineY = client.bottom - JUDGEMENT_LINE_FROM_BOTTOM;
  int x = FIELD_LEFT;
  // Each lane starts after the previous lane's width and the gap: at the minimum width, lane 0 is
  // at 24, lane 1 at 62 and lane 2 at 100.
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    const int w = LaneWidth(lane);
    DrawLane(lane, x, w, lineY);
    x += w + LANE_GAP;
  }
  const int right = x - LANE_GAP;
  const EngineRect line{FIELD_LEFT, lineY - 2, right, lineY + 2};
  back.FillColour(Pixel(230, 60, 60), &line);

  // The progress of the level along the top.
  const double length = std::max(m_notes.Length(), 0.001);
  const double done = std::clamp(m_frame.now / length, 0.0, 1.0);
  const EngineRect track{0, 0, client.right, PROGRESS_HEIGHT};
  back.FillColour(Pixel(50, 50, 60), &track);
  // For example, 30 s into a 120 s level on an 800-pixel client gives a bar 200 pixels wide.
  const EngineRect bar{0, 0, static_cast<int>(client.right * done), PROGRESS_HEIGHT};
  back.FillColour(Pixel(90, 170, 255), &bar);

  const int centre = (FIELD_LEFT + right) / 2;
  if (m_frame.last && m_frame.now - m_frame.last->at < JUDGEMENT_SHOWN_SECONDS) {
    std::string text = GradeName(m_frame.last->grade);
    std::transform(text.begin(), text.end(), text.begin(), [](char c) { return char(std::toupper(c)); });
    back.DrawText(text, centre - 60, lineY - 220, GradeColour(m_frame.last->grade), m_bigFont);
  }
  if (m_frame.combo > 1)
    back.DrawText(std::to_string(m_frame.combo), centre - 20, lineY - 180, 0xFFFFFF, m_bigFont);
  char speed[32];
  std::snprintf(speed, sizeof speed, "x%.2f", m_frame.hiSpeed);
  back.DrawText(speed, right + 16, client.bottom - 40, 0xC0C0C0, m_smallFont);
  if (m_frame.now < 0.0) {
    // Counts down during the lead-in by rounding up: a now of -2.3 shows 3 and a now of -0.4 shows
    // 1.
    const std::string count = std::to_string(static_cast<int>(std::ceil(-m_frame.now)));
    back.DrawText(count, centre - 8, lineY / 2, 0xFFFFFF, m_bigFont);
  }
}

void TestPlayField::DrawLane(int lane, int x, int width, int lineY) {
  ImageSet& back = m_scene->Display()->BackBuffer();
  // The column runs from under the progress bar to the client's bottom, since lineY plus the
  // line's distance is client.bottom.
  const EngineRect column{x, PROGRESS_HEIGHT, x + width, lineY + JUDGEMENT_LINE_FROM_BOTTOM};
  back.FillColour(lane % 2 ? Pixel(18, 18, 28) : Pixel(26, 26, 36), &column);
  if (m_frame.down[static_cast<size_t>(lane)]) {
    const EngineRect glow{x, lineY - 60, x + width, lineY};
    back.FillColour(Pixel(60, 60, 90), &glow);
  }
  const EngineRect key{x + 2, lineY + 10, x + width - 2, lineY + 40};
  back.FillColour(m_frame.down[static_cast<size_t>(lane)] ? Pixel(220, 220, 240) : Pixel(70, 70, 80), &key);
  if (m_frame.autoplay[static_cast<size_t>(lane)])
    back.DrawText("AUTO", x + 2, lineY + 50, 0x80C0FF, m_smallFont);

  const auto& notes = m_notes.Lane(lane);
  const double pps = m_frame.pixelsPerSecond;
  // A note at now sits on the line and later notes sit higher: with 500 pixels a second, a note
  // 0.5 s ahead is drawn 250 pixels above the line.
  auto yOf = [&](double t) { return lineY - static_cast<int>(std::lround((t - m_frame.now) * pps)); };
  size_t& first = m_firstShown[static_cast<size_t>(lane)];
  // Notes whose last part passed below the field long ago never come back.
  while (first < notes.size() &&
         yOf(notes[first].isLong ? notes[first].endTime : notes[first].time) > lineY + JUDGEMENT_LINE_FROM_BOTTOM + 400)
    ++first;
  // Compared by address with the lane's notes, so it must point into the same PlayNotes lists.
  const PlayNote* held = m_judge.Holding(lane);
  for (size_t i = first; i < notes.size(); ++i) {
    const PlayNote& n = notes[i];
    const int y = yOf(n.time);
    // The loop stops at the first note whose head is above the top of the field.
    if (y < 0) break;
    const bool judged = m_judge.Judged(n);
    // While the note is held, its bar runs from the line up to its end, so the bar shortens as the
    // end comes down.
    if (n.isLong && (held == &n || !judged)) {
      // The bar from the start (or the line, while held) to the end.
      const int top = std::max(yOf(n.endTime), PROGRESS_HEIGHT);
      const int bottom = held == &n ? lineY : y;
      const EngineRect bar{x + width / 4, top, x + width - width / 4, bottom};
      back.FillColour(held == &n ? Pixel(120, 200, 255) : Pixel(80, 140, 200), &bar);
    }
    // A judged note draws no head, while a held long note still keeps the bar drawn above.
    if (judged) continue;
    if (m_noteSet && m_noteSet->IsLoaded()) {
      // Heads that start a long note use the frames 9 further on, for example FIRST_LANE_CHANNEL +
      // 2 + 9 - 1 for lane 2.
      const int frame = FIRST_LANE_CHANNEL + lane + (n.isStart ? LONG_NOTE_FRAME_OFFSET : 0) - 1;
      m_noteSet->SetFrame(frame);
      const EngineRect r = m_noteSet->FrameRect();
      // Centres the frame on the lane and on the note's y.
      m_noteSet->Draw(nullptr, x + (width - r.Width()) / 2, y - r.Height() / 2, nullptr);
    } else {
      // Without a skin, each head is an 8-pixel-tall white bar.
      const EngineRect head{x + 1, y - 4, x + width - 1, y + 4};
      back.FillColour(Pixel(240, 240, 240), &head);
    }
  }
}
