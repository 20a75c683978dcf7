#include "PlaybackEngine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CBeatDeskDoc.h"
#include "CBeatDeskView.h"
#include "LevelTiming.h"
#include "NoteSound.h"
#include "PrecisionTimer.h"
#include "SampleBank.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {
// ceil(v - 0.5): the nearest integer, halves rounded down.
int RoundHalfDown(double v) { return static_cast<int>(std::ceil(v - 0.5)); }
constexpr int LEVEL_TICKS = MAX_CELLS * TICKS_PER_CELL;
// The last i of first..last whose start(i) is at or before `seconds` (first when none is):
// start must not decrease with i.
template <class Start>
int LastBegun(int first, int last, double seconds, Start start) {
  while (first < last) {
    const int mid = (first + last + 1) / 2;
    if (start(mid) <= seconds)
      first = mid;
    else
      last = mid - 1;
  }
  return first;
}
}  // namespace

PlaybackEngine::PlaybackEngine(CBeatDeskDoc& doc, CBeatDeskView& view, SampleBank& bank,
                               PrecisionTimer& precision, TickTimer& ticks)
    : m_doc(doc),
      m_editor(view.Editor()),
      m_view(view),
      m_bank(bank),
      m_precision(precision),
      m_ticks(ticks) {
  m_view.SetPlayback(this);
}

PlaybackEngine::~PlaybackEngine() { m_view.SetPlayback(nullptr); }

// ---- commands ----

void PlaybackEngine::PrepareToPlay(PlayState playState) {
  m_editor.m_nPlayState = playState;
  m_view.ReleaseNoteSprites();  // made again without labels
  m_view.RemoveBlockSprites();
  StopAllSounds();
  if (m_beforePlay) m_beforePlay();
}

void PlaybackEngine::PlayFromStart() {
  PrepareToPlay(PLAY_STATE_FROM_START);
  m_view.ScrollToChartStart();
  StartPlayback(0);
}

void PlaybackEngine::PlayFromCurrentPosition() {
  if (m_playCommand) {
    m_playCommand();
    return;
  }
  PrepareToPlay(PLAY_STATE_FROM_HERE);
  // From the scroll position, not the play position: a restart while playing begins where the
  // previous playback began.
  m_view.SaveScrollPosition();
  StartPlayback(m_view.ScrolledPosition());
}

void PlaybackEngine::Stop() {
  if (m_stopCommand) {
    m_stopCommand();
    return;
  }
  const bool wasPlaying = m_editor.IsPlaying();
  m_editor.m_nPlayState = PLAY_STATE_STOPPED;
  if (!wasPlaying) return;
  m_view.ReleaseNoteSprites();  // made again with their labels
  StopAllSounds();
  m_view.RestoreScroll();
  m_view.Refresh(PLACE_SHOW, RENDER_NOW);
  m_view.PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void PlaybackEngine::StopAllSounds() {
  m_bank.StopAllWav();
  m_bank.Compressed().StopAllCompressed();
  m_bank.StopPassage();
}

// ---- the engine ----

void PlaybackEngine::StartPlayback(int position) {
  m_passage = std::exchange(m_armed, std::nullopt);
  m_fSpeed = m_passage ? std::clamp(m_passage->speed, 0.05, 1.0) : 1.0;
  if (m_passage) position = m_passage->firstCell * m_editor.m_nCellHeight;
  Begin(position);
}

bool PlaybackEngine::PassOver() const {
  return m_passage && m_fPlayPos >= static_cast<double>(m_passage->lastCell + 1) * m_editor.m_nCellHeight;
}

void PlaybackEngine::Begin(int position) {
  StopAllSounds();
  const int s = m_editor.m_nLineSpacing;
  m_timing = std::make_unique<LevelTiming>(m_doc.GetChart(), m_doc.m_nLevel);
  m_fStartTick = std::max(0, position) / static_cast<double>(s);
  m_fStartSeconds = SecondsAtTick(m_fStartTick);
  // The first played tick at or after the start: where the tempo that moves the position is.
  const double first = TickAtSeconds(m_fStartSeconds);
  const int c = std::min(static_cast<int>(first) / TICKS_PER_CELL, MAX_CELLS - 1);
  m_fTempo = static_cast<float>(m_timing->TempoAt(c, static_cast<int>(first) - c * TICKS_PER_CELL));
  m_bFrozen = m_fTempo == 0.0f;
  m_fPlayPos = m_fPlacedPos = position;
  // Every tick from the start position on is walked, the one it stands on included.
  m_fDonePos = (std::ceil(m_fStartTick) - 1.0) * s;
  m_fStartClock = m_fNow = m_precision.Seconds();
  // The first walk draws at once.
  m_fLastFrame = m_fNow - m_nFrameIntervalUs * 1e-6;
  m_lateness = Lateness{};
  if (m_passage && m_passage->mixed) m_bank.PlayPassage();
  m_view.RequestIdle();
}

bool PlaybackEngine::IdleStep() {
  m_precision.Update();
  m_ticks.Update();
  if (!m_editor.IsPlaying()) m_passage.reset();  // stopped: the loop is over
  if (m_editor.IsPlaying()) {
    // Frames are drawn in the pass that walked: the sprites move only there, and right after a
    // tick boundary the next one is furthest away, so drawing delays no trigger.
    const double done = m_fDonePos;
    PlaybackFrame();
    if (m_editor.IsPlaying() && m_fDonePos != done && FrameDue(m_fNow)) DrawFrame();
    return true;
  }
  if (m_view.NeedsAutoScroll()) {
    m_view.AutoScroll();
    return true;
  }
  if (m_bRenderPending) {
    if (m_ticks.Elapsed(m_nRenderStamp, RENDER_INTERVAL_MS, true)) m_view.Scene().Render();
    if (m_ticks.Elapsed(m_nRenderStart, m_nRenderMs, true)) m_bRenderPending = false;
    return true;
  }
  return false;
}

double PlaybackEngine::SecondsAtTick(double tick) const {
  const LevelTiming& timing = *m_timing;
  if (tick >= LEVEL_TICKS) return timing.CellStart(MAX_CELLS);
  const int c = static_cast<int>(tick) / TICKS_PER_CELL;
  const double inCell = tick - c * TICKS_PER_CELL;
  const int t = static_cast<int>(inCell);
  if (!timing.Played(c, t)) return timing.CellStart(c + 1);
  // The tempo holds through a tick: its time grows evenly to the next tick's.
  const double base = timing.Seconds(c, t);
  return base + (inCell - t) * (timing.Seconds(c, t + 1) - base);
}

double PlaybackEngine::TickAtSeconds(double seconds) const {
  const LevelTiming& timing = *m_timing;
  if (seconds >= timing.CellStart(MAX_CELLS)) return LEVEL_TICKS + 1.0;  // past every cell
  // The cell whose played time holds `seconds` (cells of no played time are passed over).
  const int c = LastBegun(0, MAX_CELLS - 1, seconds, [&](int k) { return timing.CellStart(k); });
  // The last played tick of that cell that has begun.
  const int a = LastBegun(0, std::max(0, timing.PlayedTicks(c) - 1), seconds,
                          [&](int t) { return timing.Seconds(c, t); });
  const double base = timing.Seconds(c, a);
  const double span = timing.Seconds(c, a + 1) - base;
  const double part = span > 0.0 ? (seconds - base) / span : 0.0;
  return c * TICKS_PER_CELL + a + std::clamp(part, 0.0, 1.0);
}

double PlaybackEngine::ClockAtTick(double tick) const {
  return m_fStartClock + (SecondsAtTick(tick) - m_fStartSeconds) / m_fSpeed;
}

double PlaybackEngine::PositionAt(double seconds) const {
  if (m_bFrozen) return m_fPlayPos;
  const double tick = TickAtSeconds(m_fStartSeconds + (seconds - m_fStartClock) * m_fSpeed);
  // Never behind the start, nor behind where it was (rounding at a tick boundary).
  return std::max({tick * m_editor.m_nLineSpacing, m_fStartTick * m_editor.m_nLineSpacing, m_fPlayPos});
}

double PlaybackEngine::NextBoundaryTick() const {
  return std::floor(m_fDonePos / m_editor.m_nLineSpacing) + 1.0;
}

void PlaybackEngine::PlaybackFrame() {
  const int s = m_editor.m_nLineSpacing;
  m_fNow = m_precision.Seconds();
  const double x = PositionAt(m_fNow);
  // No tick reached since the last walk: only the position moves. (Compared with this pass's
  // position, so a tick is walked in the pass that reaches it.)
  if (std::floor(m_fDonePos / s) >= std::floor(x / s)) {
    m_fPlayPos = x;
    return;
  }
  const double late = std::max(0.0, m_fNow - ClockAtTick(NextBoundaryTick()));
  ++m_lateness.walks;
  m_lateness.totalSeconds += late;
  m_lateness.worstSeconds = std::max(m_lateness.worstSeconds, late);
  m_fPlayPos = x;
  const double tick = x / s;
  if (tick < LEVEL_TICKS) {
    const int c = static_cast<int>(tick) / TICKS_PER_CELL;
    m_fTempo = static_cast<float>(m_timing->TempoAt(c, static_cast<int>(tick) - c * TICKS_PER_CELL));
  }
  if (PassOver()) {
    Begin(m_passage->firstCell * m_editor.m_nCellHeight);  // the next pass, pre-roll first
    return;
  }
  if (static_cast<double>(m_doc.LastCell() + 1) * m_editor.m_nCellHeight < m_fPlayPos) {
    Stop();  // past the end of the level's last cell
    return;
  }
  TriggerTicks();
  m_fDonePos = m_fPlayPos;
}

void PlaybackEngine::DrawFrame() {
  // Hide the note sprites where they were drawn, then place everything at the play position.
  const double position = m_fPlayPos;
  m_fPlayPos = m_fPlacedPos;
  m_view.PlaceNotes(PLACE_HIDE, RENDER_NOW);
  m_fPlayPos = position;
  m_view.PlaceCellNumbers();
  m_view.PlaceColumns();
  m_view.PlaceMainGrid(PLACE_HIDE, RENDER_NOW);
  m_view.PlaceAuxGrid(PLACE_HIDE, RENDER_NOW);
  m_view.PlaceNotes(PLACE_SHOW, RENDER_NOW);
  m_fPlacedPos = position;
  m_fLastFrame = m_fNow;
  m_view.RenderPlayFrame();
}

void PlaybackEngine::SetFrameInterval(int64_t microseconds) {
  m_nFrameIntervalUs = std::max<int64_t>(1, microseconds);
}

int64_t PlaybackEngine::MicrosecondsToNextStep() const {
  const double now = m_precision.Seconds();
  if (m_editor.IsPlaying()) {
    double wait = LONGEST_WAIT_US * 1e-6;
    if (!m_bFrozen) wait = std::min(wait, ClockAtTick(NextBoundaryTick()) - now);
    return std::max<int64_t>(0, static_cast<int64_t>(std::ceil(wait * 1e6)));
  }
  if (m_view.NeedsAutoScroll()) return m_nFrameIntervalUs;
  if (!m_bRenderPending) return -1;
  // TickTimer::Elapsed fires once more than the interval has passed.
  const int64_t ms = m_ticks.Now();
  const int64_t next = std::min(m_nRenderStamp + RENDER_INTERVAL_MS, m_nRenderStart + m_nRenderMs) + 1;
  return std::max<int64_t>(0, (next - ms) * 1000);
}

void PlaybackEngine::TriggerTicks() {
  // A passage mixed ahead of time sounds on its own channel: no note triggers.
  if (m_passage && m_passage->mixed) return;
  // The ticks passed since the last walk. The tempo changes and shortened cells among them are
  // already in the timing; the missing part of a shortened cell is passed over unheard.
  const int s = m_editor.m_nLineSpacing;
  const int first = static_cast<int>(std::floor(m_fDonePos / s)) + 1;
  const int last = static_cast<int>(std::floor(m_fPlayPos / s));
  for (int i = std::max(first, 0); i <= last && i < LEVEL_TICKS; ++i) {
    const int c = i / TICKS_PER_CELL;
    const int t = i % TICKS_PER_CELL;
    if (!m_timing->Played(c, t)) continue;
    for (int j = FIRST_LANE_CHANNEL; j < CHANNELS_PER_CELL; ++j)
      SoundNoteWord(m_bank, m_doc.GetCellChannel(RecordIndex(c, j))->ticks[t]);
  }
}

int PlaybackEngine::PlayPosition() const { return RoundHalfDown(m_fPlayPos); }

int PlaybackEngine::PlayTick() const {
  return static_cast<int>(std::floor(m_fDonePos / m_editor.m_nLineSpacing));
}

void PlaybackEngine::RequestRender(int ms) {
  m_nRenderMs = ms;
  m_nRenderStart = m_ticks.Now();
  m_bRenderPending = true;
  m_view.RequestIdle();
}
