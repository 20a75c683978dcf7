#include "PlaybackEngine.h"

#include <algorithm>
#include <cmath>

#include "CBeatDeskDoc.h"
#include "CBeatDeskView.h"
#include "PrecisionTimer.h"
#include "SampleBank.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {
// ceil(v - 0.5): the nearest integer, halves rounded down.
int RoundHalfDown(double v) { return static_cast<int>(std::ceil(v - 0.5)); }
constexpr int M_SLOT_INDEX_OFFSET = 999;  // sample number n plays compressed index n + 999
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
}

// ---- the engine ----

void PlaybackEngine::StartPlayback(int position) {
  StopAllSounds();
  m_fTempo = m_doc.m_header.Bpm();
  m_fSinceTempo = 0.0;
  m_fPixelsPerSecond = m_fTempo * static_cast<float>(m_editor.m_nBeatHeight) / 60.0f;
  m_fTempoStartPos = m_fPlayPos = m_fPlacedPos = position;
  m_fDonePos = position - 1.0;
  m_fTempoStartTime = m_fNow = m_precision.Seconds();
  m_fSkipped = 0.0;
  m_fCellFraction = 0.0f;
  // The first walk draws at once.
  m_fLastFrame = m_fNow - m_nFrameIntervalUs * 1e-6;
  m_lateness = Lateness{};
  m_view.RequestIdle();
}

bool PlaybackEngine::IdleStep() {
  m_precision.Update();
  m_ticks.Update();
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

double PlaybackEngine::PositionAt(double seconds) const {
  return (seconds - m_fTempoStartTime) * m_fPixelsPerSecond + m_fSkipped + m_fTempoStartPos;
}

double PlaybackEngine::NextBoundary() const {
  const int s = m_editor.m_nLineSpacing;
  return (std::trunc(m_fDonePos / s) + 1.0) * s;
}

void PlaybackEngine::PlaybackFrame() {
  const int s = m_editor.m_nLineSpacing;
  m_fNow = m_precision.Seconds();
  m_fSinceTempo = m_fNow - m_fTempoStartTime;
  const double x = PositionAt(m_fNow);
  // No tick reached since the last walk: only the position moves. (Compared with this pass's
  // position, so a tick is walked in the pass that reaches it.)
  if (std::trunc(m_fDonePos / s) >= std::trunc(x / s)) {
    m_fPlayPos = x;
    return;
  }
  if (m_fPixelsPerSecond > 0.0f) {
    const double late = std::max(0.0, (x - NextBoundary()) / m_fPixelsPerSecond);
    ++m_lateness.walks;
    m_lateness.totalSeconds += late;
    m_lateness.worstSeconds = std::max(m_lateness.worstSeconds, late);
  }
  m_fPlayPos = x;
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
    if (m_fPixelsPerSecond > 0.0f)
      wait = std::min(wait, (NextBoundary() - PositionAt(now)) / m_fPixelsPerSecond);
    return std::max<int64_t>(0, static_cast<int64_t>(std::ceil(wait * 1e6)));
  }
  if (m_view.NeedsAutoScroll()) return m_nFrameIntervalUs;
  if (!m_bRenderPending) return -1;
  // TickTimer::Elapsed fires once more than the interval has passed.
  const int64_t ms = m_ticks.Now();
  const int64_t next = std::min(m_nRenderStamp + RENDER_INTERVAL_MS, m_nRenderStart + m_nRenderMs) + 1;
  return std::max<int64_t>(0, (next - ms) * 1000);
}

void PlaybackEngine::TriggerNote(uint32_t word) {
  const int n = static_cast<int>(NoteSample(word));
  const bool end = NoteKind(word) == NOTE_KIND_LONG_END;
  if (word & NOTE_FLAG_MSLOT) {
    CompressedSampleSet& compressed = m_bank.Compressed();
    const int index = n + M_SLOT_INDEX_OFFSET;
    if (end) {
      compressed.StopCompressed(index);
    } else if (n != 0) {
      compressed.PlayCompressed(index);
      const uint32_t volume = NoteVolume(word);
      compressed.SetCompressedVolume(index, volume == 0 ? 255 : static_cast<int>(volume * 16));
    }
    return;
  }
  if (n == 0) return;
  if (end) {
    m_bank.StopWav(n - 1);
  } else {
    const uint32_t volume = NoteVolume(word);
    const uint32_t pan = NotePan(word);
    m_bank.PlayWav(n - 1, volume == 0 ? 16 : static_cast<int>(volume), pan == 0 ? 8 : static_cast<int>(pan));
  }
}

void PlaybackEngine::TriggerTicks() {
  const int s = m_editor.m_nLineSpacing;
  const int first = RoundHalfDown(m_fDonePos / s) + 1;
  int last = RoundHalfDown(m_fPlayPos / s);
  for (int i = std::max(first, 0); i <= last && i < MAX_CELLS * TICKS_PER_CELL; ++i) {
    const int c = i / TICKS_PER_CELL;
    const int t = i % TICKS_PER_CELL;
    for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
      const uint32_t entry = m_doc.GetCellChannel(RecordIndex(c, j))->ticks[t];
      if (j >= FIRST_LANE_CHANNEL) {
        TriggerNote(entry);
      } else if (j == CHANNEL_BEAT_FRACTION) {
        if (t == 0) {
          m_fCellFraction = WordToFloat(entry);
        } else if (m_fCellFraction != 0.0f && t >= m_fCellFraction * TICKS_PER_CELL) {
          // The shortened cell ends here: the rest of it passes at once.
          const double d = (1.0 - m_fCellFraction) * s * TICKS_PER_CELL;
          m_fCellFraction = 0.0f;
          m_fSkipped += d;
          m_fPlayPos += d;
          last = RoundHalfDown(m_fPlayPos / s);
        }
      } else if (const float tempo = WordToFloat(entry); tempo != 0.0f) {
        // A tempo change counts from this frame's position and time.
        m_fTempoStartPos = m_fPlayPos;
        m_fSkipped = 0.0;
        m_fTempoStartTime = m_fNow;
        m_fTempo = tempo;
        m_fPixelsPerSecond = tempo * static_cast<float>(m_editor.m_nBeatHeight) / 60.0f;
      }
    }
  }
}

int PlaybackEngine::PlayPosition() const { return RoundHalfDown(m_fPlayPos); }

int PlaybackEngine::PlayTick() const { return RoundHalfDown(m_fDonePos / m_editor.m_nLineSpacing); }

void PlaybackEngine::RequestRender(int ms) {
  m_nRenderMs = ms;
  m_nRenderStart = m_ticks.Now();
  m_bRenderPending = true;
  m_view.RequestIdle();
}
