/*
 * Runs one test play. Start builds the notes and the judge, and then a precise timer calls Step
 * every 2 ms to sound the scheduled samples that are due, advance the judge and draw frames on the
 * refresh grid. Key events are turned into judge times and passed to the judge as presses and
 * releases. Finish stops the timer and shows the result panel. Start must succeed before Step,
 * RenderFrame or Finish run, since they use the judge and field it creates. The m_playing flag
 * gates Step, key handling and End, so ending a second time does nothing.
 */
#include "TestPlayWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStackedLayout>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <limits>

#include "SampleBank.h"
#include "SdlAudioBackend.h"
#include "SettingKeys.h"
#include "TestPlayClock.h"
#include "TestPlayField.h"
#include "TestPlayResult.h"
#include "TestPlaySound.h"

namespace {
// The falling speed at note speed 1, in pixels a second.
constexpr double BASE_PIXELS_PER_SECOND = 500.0;
// How often the window looks at the clock: sounds due start within this (the frames follow the
// screen's refresh rate).
constexpr int STEP_INTERVAL_MS = 2;
}  // namespace

// The result panel is added here, and the field is inserted later at index 0, because the field
// needs the notes and judge that only Start builds.
TestPlayWindow::TestPlayWindow(const Chart& chart, int level, int fromCell, const TestPlaySettings& settings,
                               SampleBank* bank, double outputDelaySeconds, std::unique_ptr<TestPlayClock> clock,
                               QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_chart(chart),
      m_level(level),
      m_fromCell(fromCell),
      m_settings(settings),
      m_outputDelay(outputDelaySeconds),
      m_clock(std::move(clock)),
      m_sound(std::make_unique<TestPlaySound>(bank)) {
  setWindowTitle(tr("Test play"));
  setFocusPolicy(Qt::StrongFocus);
  // The timer is only started by Start. A precise timer keeps the 2 ms cadence closer than Qt's
  // default coarse timer would.
  m_timer = new QTimer(this);
  m_timer->setTimerType(Qt::PreciseTimer);
  m_timer->setInterval(STEP_INTERVAL_MS);
  connect(m_timer, &QTimer::timeout, this, &TestPlayWindow::Step);
  m_stack = new QStackedLayout(this);
  m_result = new TestPlayResult;
  m_stack->addWidget(m_result);
  resize(640, 820);
}

// Sounds are stopped here only if the window is destroyed mid-play. A play that ran to its end
// leaves its last sounds alone.
TestPlayWindow::~TestPlayWindow() {
  if (m_playing) m_sound->StopAll();
}

bool TestPlayWindow::Start(std::string& error) {
  if (!m_notes.Build(m_chart, m_level, m_fromCell, error)) return false;
  m_judge = std::make_unique<JudgeEngine>(m_notes, m_settings.windows, m_sound.get());
  // The judge does not sound autoplay notes itself. The loop below schedules them instead, so they
  // start OutputLead ahead, as background sounds do.
  m_judge->SetAutoplaySounds(false);
  m_scheduled = m_notes.Background();
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    // Bit `lane` of autoplayLanes picks the lane. For example, 0b101 makes lanes 0 and 2 play
    // themselves.
    if (!(m_settings.autoplayLanes & (1u << lane))) continue;
    m_judge->SetAutoplay(lane, true);
    for (const PlayNote& n : m_notes.Lane(lane)) {
      m_scheduled.push_back({n.time, n.word});
      // A long note's end is scheduled as the same word marked as a long end, which Trigger turns
      // into stopping the sample.
      if (n.isLong) m_scheduled.push_back({n.endTime, WithNoteKind(n.word, NOTE_KIND_LONG_END)});
    }
  }
  // A stable sort by time merges the autoplay notes into the background list. Equal times keep
  // their insertion order, so a background sound stays ahead of an autoplay note at the same time.
  std::stable_sort(m_scheduled.begin(), m_scheduled.end(),
                   [](const BackgroundSound& a, const BackgroundSound& b) { return a.time < b.time; });
  m_field = new TestPlayField(m_notes, *m_judge);
  m_stack->insertWidget(0, m_field);
  m_stack->setCurrentWidget(m_field);
  // The screen's refresh rate sets the frame interval unless SetFrameRate was called before Start.
  // A rate of 1 Hz or less is ignored, and 60 frames a second stay.
  if (const QScreen* s = screen(); s && !m_frameRateSet) SetFrameRate(s->refreshRate());
  m_playing = true;
  m_clock->Start();
  // With the clock just started, resetting the grid to 0 makes the RenderFrame below set the next
  // frame one interval on, e.g. at 1/60 s.
  m_nextFrame = 0.0;
  m_timer->start();
  RenderFrame();
  return true;
}

// This is L in seconds. For example, a 20 ms buffer delay and an audio offset of 15 ms give 0.035.
double TestPlayWindow::OutputLead() const { return m_outputDelay + m_settings.audioOffsetMs / 1000.0; }

// The clock counts from Start. With the lead-in and L taken off, judge time stays below 0 for the
// first LEAD_IN_SECONDS plus L of the clock.
double TestPlayWindow::JudgeNow() const { return m_clock->Now() - LEAD_IN_SECONDS - OutputLead(); }

// Before Start (no judge) and during the lead-in, time is clamped to 0, so the cell returned is
// the one at time 0.
int TestPlayWindow::ReachedCell() const { return m_notes.CellAt(std::max(0.0, m_judge ? JudgeNow() : 0.0)); }

void TestPlayWindow::Step() {
  if (!m_playing) return;
  const double now = JudgeNow();
  // Sounds start L ahead, so that they are heard at their time.
  const double lead = OutputLead();
  // Each sound is triggered once, in time order, once its time is within L of now. With L = 0.035
  // and now = 1.000, every sound up to 1.035 starts in this pass.
  while (m_nextScheduled < m_scheduled.size() && m_scheduled[m_nextScheduled].time <= now + lead)
    m_sound->Trigger(m_scheduled[m_nextScheduled++].word);
  // The judge is kept KEY_SLACK_SECONDS behind judge time, so a key event still queued for up to
  // 30 ms is judged at its own time before its note can pass as a MISS.
  m_judge->AdvanceTo(now - KEY_SLACK_SECONDS);
  // The play ends by itself END_PAUSE_SECONDS after the notes' length.
  if (now > m_notes.Length() + END_PAUSE_SECONDS) {
    Finish(true);
    return;
  }
  if (m_clock->Now() >= m_nextFrame) RenderFrame();
}

void TestPlayWindow::SetFrameRate(double hz) {
  if (hz <= 1.0) return;
  m_frameInterval = 1.0 / hz;
  m_frameRateSet = true;
}

void TestPlayWindow::RenderFrame() {
  // Example of the grid rule: with interval 1/60 ≈ 0.0167 and m_nextFrame 1.000, a pass at 1.005
  // sets 1.0167, while a pass at 1.020 (a whole frame late) sets 1.0367.
  const double start = m_clock->Now();
  // Frames keep to the refresh grid (a pass that comes late does not push the later frames
  // back), unless the window fell a whole frame behind: then it starts again from now.
  m_nextFrame = start >= m_nextFrame + m_frameInterval ? start + m_frameInterval : m_nextFrame + m_frameInterval;
  TestPlayFrame frame;
  frame.now = JudgeNow();
  frame.hiSpeed = m_settings.hiSpeed;
  frame.pixelsPerSecond = BASE_PIXELS_PER_SECOND * m_settings.hiSpeed;
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    // A lane shows as pressed while its key is down or a long note in it is being held.
    frame.down[static_cast<size_t>(lane)] = m_judge->Down(lane) || m_judge->Holding(lane);
    frame.autoplay[static_cast<size_t>(lane)] = m_judge->Autoplay(lane);
  }
  // The newest judgement of the player's own lanes.
  const auto& all = m_judge->Judgements();
  // The search runs from the newest judgement backwards. frame.last keeps its default when only
  // autoplay lanes have been judged.
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (!it->autoplay) {
      frame.last = &*it;
      break;
    }
  frame.combo = m_judge->Totals().combo;
  m_field->Render(frame);
  // FrameShown reports the clock time the pass began and how long drawing took.
  emit FrameShown(start, m_clock->Now() - start);
}

void TestPlayWindow::End() {
  if (m_playing) Finish(false);
}

void TestPlayWindow::Finish(bool toTheEnd) {
  // The reached cell is taken from the clock at the moment of ending, before the judge is advanced
  // any further.
  const int cell = ReachedCell();
  m_playing = false;
  m_ended = true;
  m_timer->stop();
  if (toTheEnd) {
    // Running to the end advances the judge past every note's time. Ending early judges only up to
    // now, without the key slack, and cuts the sounds off.
    m_judge->AdvanceTo(std::numeric_limits<double>::infinity());
  } else {
    m_judge->AdvanceTo(JudgeNow());
    m_sound->StopAll();
  }
  m_result->Show(*m_judge, m_settings.windows, cell, toTheEnd);
  m_stack->setCurrentWidget(m_result);
  emit Ended(cell);
}

std::vector<PlayMark> TestPlayWindow::MissedOrBad() const {
  std::vector<PlayMark> marks;
  if (!m_judge) return marks;
  for (const Judgement& j : m_judge->Judgements())
    if (!j.autoplay && (j.grade == Grade::MISS || j.grade == Grade::BAD)) {
      const NotePlace& p = j.Place();
      marks.push_back({p.cell, p.channel, p.tick, j.grade == Grade::MISS});
    }
  return marks;
}

// A key matches only a lane whose sequence is that single key. If one key is on two lanes, the
// lower lane wins. The result is -1 when no lane matches.
int TestPlayWindow::LaneOfKey(int key) const {
  for (int lane = 0; lane < PLAY_LANES; ++lane)
    if (SingleKey(m_settings.keys[static_cast<size_t>(lane)]) == key) return lane;
  return -1;
}

void TestPlayWindow::keyPressEvent(QKeyEvent* e) {
  // Auto-repeated presses are dropped, so a held key presses its lane only once.
  if (e->isAutoRepeat()) return;
  const int key = e->key();
  if (!m_playing) {
    // After the play, Esc, Return or Enter closes the window. Before Start, keys do nothing.
    if (m_ended && (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter)) close();
    return;
  }
  if (key == Qt::Key_Escape) {
    End();
    return;
  }
  if (key == Qt::Key_F3 || key == Qt::Key_F4) {
    // F4 raises and F3 lowers the note speed by one step, clamped to the settings' range. The next
    // frame draws with the new speed.
    const double step = key == Qt::Key_F4 ? SettingKeys::PLAY_HI_SPEED_STEP : -SettingKeys::PLAY_HI_SPEED_STEP;
    m_settings.hiSpeed =
        std::clamp(m_settings.hiSpeed + step, SettingKeys::PLAY_HI_SPEED_MIN, SettingKeys::PLAY_HI_SPEED_MAX);
    emit HiSpeedChanged(m_settings.hiSpeed);
    return;
  }
  const int lane = LaneOfKey(key);
  if (lane < 0) return;
  // The event's own timestamp is put on the play clock and moved to judge time as JudgeNow does,
  // less the input offset. For example, clock 3.100 with L 0.035 and a 10 ms input offset gives
  // 3.100 - 2 - 0.035 - 0.010 = 1.055.
  const double at = m_clock->KeyTime(e->timestamp()) - LEAD_IN_SECONDS - OutputLead() - m_settings.inputOffsetMs / 1000.0;
  m_judge->Press(lane, at);
}

void TestPlayWindow::keyReleaseEvent(QKeyEvent* e) {
  if (e->isAutoRepeat() || !m_playing) return;
  const int lane = LaneOfKey(e->key());
  if (lane < 0) return;
  const double at = m_clock->KeyTime(e->timestamp()) - LEAD_IN_SECONDS - OutputLead() - m_settings.inputOffsetMs / 1000.0;
  m_judge->Release(lane, at);
}

void TestPlayWindow::closeEvent(QCloseEvent* e) {
  // Closing ends a running play first, so Ended is emitted and sounds stop before the window goes.
  End();
  QWidget::closeEvent(e);
}

double TestPlayOutputDelay(SampleBank* bank) {
  // Only the SDL backend reports a buffer latency. Any other backend, or no bank, counts as no
  // delay.
  if (bank)
    if (const auto* sdl = dynamic_cast<const SdlAudioBackend*>(bank->Backend())) return sdl->BufferLatencyMs() / 1000.0;
  return 0.0;
}

TestPlayWindow* StartTestPlay(QWidget* parent, const Chart& chart, int level, int fromCell, SampleBank* bank,
                              std::function<void(int cell, std::vector<PlayMark> marks)> ended) {
  // Settings are read once here, and the window works on its own copy.
  const TestPlaySettings settings = TestPlaySettings::Read(QSettings());
  auto* window = new TestPlayWindow(chart, level, fromCell, settings, bank, TestPlayOutputDelay(bank),
                                    std::make_unique<SteadyPlayClock>(), parent);
  // The window deletes itself on close. If Start fails, it is deleted here instead and the caller
  // gets null.
  window->setAttribute(Qt::WA_DeleteOnClose);
  std::string error;
  if (!window->Start(error)) {
    QMessageBox::warning(parent, TestPlayWindow::tr("Test play"),
                         TestPlayWindow::tr("This level cannot be played: %1.").arg(QString::fromStdString(error)));
    delete window;
    return nullptr;
  }
  // Each note-speed change is written to the settings at once.
  QObject::connect(window, &TestPlayWindow::HiSpeedChanged, [](double speed) {
    QSettings().setValue(SettingKeys::PLAY_HI_SPEED, speed);
  });
  if (ended)
    QObject::connect(window, &TestPlayWindow::Ended, window,
                     [window, ended = std::move(ended)](int cell) { ended(cell, window->MissedOrBad()); });
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}
