#include "PlaybackEngine.h"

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
  m_fTempoStartPos = m_fPlayPos = position;
  m_fDonePos = position - 1.0;
  m_fTempoStartTime = m_fNow = m_precision.Seconds();
  m_fSkipped = 0.0;
  m_fCellFraction = 0.0f;
  m_view.RequestIdle();
}

bool PlaybackEngine::IdleStep() {
  m_precision.Update();
  m_ticks.Update();
  if (m_editor.IsPlaying()) {
    PlaybackFrame();
    m_view.Scene().Render();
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

void PlaybackEngine::PlaybackFrame() {
  const int s = m_editor.m_nLineSpacing;
  m_fNow = m_precision.Seconds();
  m_fSinceTempo = m_fNow - m_fTempoStartTime;
  const double x = m_fSinceTempo * m_fPixelsPerSecond + m_fSkipped + m_fTempoStartPos;
  // No tick reached since the last walk: only the position moves. (Compared with this frame's
  // position, so a tick is walked in the frame that reaches it.)
  if (std::trunc(m_fDonePos / s) >= std::trunc(x / s)) {
    m_fPlayPos = x;
    return;
  }
  // Hide the note sprites where they were drawn, then move on.
  m_fPlayPos -= 10.0;
  m_view.PlaceNotes(PLACE_HIDE, RENDER_NOW);
  m_fPlayPos = x;
  if (static_cast<double>(m_doc.LastCell() + 1) * m_editor.m_nCellHeight < m_fPlayPos) {
    Stop();  // past the end of the level's last cell
    return;
  }
  m_view.PlaceCellNumbers();
  TriggerTicks();
  m_view.PlaceMainGrid(PLACE_HIDE, RENDER_NOW);
  m_view.PlaceAuxGrid(PLACE_HIDE, RENDER_NOW);
  m_view.PlaceNotes(PLACE_SHOW, RENDER_NOW);
  m_fDonePos = m_fPlayPos;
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
  m_view.PlaceColumns();
}

int PlaybackEngine::PlayPosition() const { return RoundHalfDown(m_fPlayPos); }

int PlaybackEngine::PlayTick() const { return RoundHalfDown(m_fDonePos / m_editor.m_nLineSpacing); }

void PlaybackEngine::RequestRender(int ms) {
  m_nRenderMs = ms;
  m_nRenderStart = m_ticks.Now();
  m_bRenderPending = true;
  m_view.RequestIdle();
}
