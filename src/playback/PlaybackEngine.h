#pragma once
// The playback engine: plays the current level against the clock. The play position moves
// through the chart in view pixels (a tick is s pixels, s the line spacing). Its time is the
// level's LevelTiming, the one timing model that the status line, render and checks use: the
// tempo map (the header's tempo and the tempo changes of channel 1, the one in force at the
// start included) and the shortened cells (channel 0), whose missing part the position jumps
// over and whose notes there never sound. Every played note passed in channels 2..33 triggers
// its sample; the chart view follows the position; past the level's last cell playback stops.
// The timing is taken at the start of playback (the chart is not edited while playing).
//
// There is no thread and no timer of its own: IdleStep() runs one pass per call from the
// application's idle loop (the host calls it while it returns true). Time comes from the
// PrecisionTimer, so the tempo does not depend on the frame rate. Each pass that finds the
// position past a tick boundary walks: it triggers the ticks reached (in the pass that reaches
// them) and, at most once per frame interval (the screen's refresh period), places the sprites
// and renders the scene. Between passes the host waits MicrosecondsToNextStep(), until the next
// tick boundary, so notes trigger on time while the processor rests.
//
// A passage loop (ArmPassage) plays some cells over and over: each pass starts one cell early
// (the pre-roll) and ends with the passage's last cell. Slower than written, the clock runs at
// the passage's speed and the sound is the passage mixed ahead of time (PassageAudio.h), started
// on every pass; at full speed the notes trigger as in any playback.
//
// The same idle step drives the view's drag auto-scroll and its deferred rendering.
//
// Everything runs on the UI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "EditorState.h"
#include "PlaybackPort.h"

class CBeatDeskDoc;
class CBeatDeskView;
class LevelTiming;
class PrecisionTimer;
class SampleBank;
class TickTimer;

class PlaybackEngine : public PlaybackPort {
 public:
  static constexpr int RENDER_INTERVAL_MS = 100;
  // The frame interval where the screen's refresh rate is unknown: 240 frames a second.
  static constexpr int64_t DEFAULT_FRAME_INTERVAL_US = 1'000'000 / 240;
  // The longest wait MicrosecondsToNextStep() asks for (a level whose tempo does not move it).
  static constexpr int64_t LONGEST_WAIT_US = 50'000;

  // How late the walks reached their first tick boundary, over the current or last playback.
  struct Lateness {
    int walks = 0;
    double worstSeconds = 0.0;
    double totalSeconds = 0.0;
  };

  // Registers itself as the view's playback port. None of the references is owned; all must
  // outlive the engine.
  PlaybackEngine(CBeatDeskDoc& doc, CBeatDeskView& view, SampleBank& bank, PrecisionTimer& precision,
                 TickTimer& ticks);
  ~PlaybackEngine() override;
  PlaybackEngine(const PlaybackEngine&) = delete;
  PlaybackEngine& operator=(const PlaybackEngine&) = delete;

  // Runs before each start of playback: the information page writes its song number and BPM
  // into the header, so the engine reads the tempo the user sees.
  void SetBeforePlay(std::function<void()> hook) { m_beforePlay = std::move(hook); }
  // Routes the stop and play-from-here requests (the view's clicks, scrolls and Space, and the
  // automatic stop at the end) through the application's command handlers, so that everything
  // a command updates (tool-bar states) follows. Without them the engine runs its own Stop and
  // PlayFromCurrentPosition below. The handlers must not call back into Stop or
  // PlayFromCurrentPosition.
  void SetCommandHandlers(std::function<void()> stop, std::function<void()> playFromCurrentPosition) {
    m_stopCommand = std::move(stop);
    m_playCommand = std::move(playFromCurrentPosition);
  }

  // ===== the play commands =====
  // Play from the start: play state 2, the view scrolls to the chart start, position 0.
  void PlayFromStart();
  // Play from the view's position (play state 1); the view comes back here at Stop. Also
  // restarts when already playing.
  void PlayFromCurrentPosition() override;
  // Stop: play state 0; when it was playing, note sprites released, sounds stopped, the view
  // back where it was before playback and redrawn. (Through the stop handler when one is set.)
  void Stop() override;
  void StopAllSounds() override;

  // ===== the passage loop =====
  struct Passage {
    int firstCell = 0;   // where each pass starts (the pre-roll cell)
    int lastCell = 0;    // the passage's last cell, inclusive: the pass ends with its end
    double speed = 1.0;  // 0 < speed <= 1
    bool mixed = false;  // the sound is the passage loaded into the bank (speed below 1)
  };
  // The next StartPlayback starts this passage wherever it is asked to start. A passage whose
  // `mixed` sound is wanted must have been loaded into the bank (SampleBank::LoadPassage).
  void ArmPassage(const Passage& passage) { m_armed = passage; }
  // The passage playing, if any.
  const std::optional<Passage>& CurrentPassage() const { return m_passage; }

  // ===== the engine =====
  // Starts at `position` pixels with every sound stopped, at the tempo in force there. A position
  // in the missing part of a shortened cell starts at the next cell. Where no usable tempo is
  // in force (the header's BPM is none and no tempo entry came before), the position stays.
  void StartPlayback(int position);
  // One idle pass: while playing, the walk and (when due) a frame; else the view's auto-scroll
  // during a drag, else a pending deferred render. True asks for more idle time.
  bool IdleStep() override;
  // Moves the play position to the clock; when it passed a tick boundary, triggers the ticks
  // reached. Stops past the level's last cell.
  void PlaybackFrame();
  void TriggerTicks();
  // Places the view's sprites at the play position and renders the scene.
  void DrawFrame();

  // ===== pacing =====
  // The shortest time between two frames rendered while playing (microseconds, at least 1).
  void SetFrameInterval(int64_t microseconds);
  int64_t FrameInterval() const { return m_nFrameIntervalUs; }
  // After an IdleStep that returned true: how long the host may wait before the next one has
  // work (0: at once), read from the clock now; at most LONGEST_WAIT_US. -1 when nothing is left
  // to do (IdleStep would return false).
  int64_t MicrosecondsToNextStep() const;
  const Lateness& WalkLateness() const { return m_lateness; }
  int PlayPosition() const override;
  int PlayTick() const override;
  void RequestRender(int ms) override;

  // ===== state read-outs =====
  // The tempo in force at the play position (0: none; the position does not move).
  float Tempo() const { return m_fTempo; }
  double PlayPos() const { return m_fPlayPos; }
  double DonePos() const { return m_fDonePos; }
  bool RenderPending() const { return m_bRenderPending; }

 private:
  // What both play commands do before the engine starts.
  void PrepareToPlay(PlayState playState);
  // StartPlayback without taking a passage armed or dropping the one playing.
  void Begin(int position);
  // A pass of the loop is over: the next one starts.
  bool PassOver() const;
  // Seconds from the chart start to a (fractional) tick of the level, counted from cell 0; the
  // missing part of a shortened cell is the instant of the cell's end.
  double SecondsAtTick(double tick) const;
  // The inverse: the tick that the time `seconds` from the chart start reaches. Never inside a
  // missing part; any time past the last cell gives a tick just beyond it.
  double TickAtSeconds(double seconds) const;
  // The clock reading at which the play position reaches `tick`.
  double ClockAtTick(double tick) const;
  // The play position the clock reading `seconds` gives, in pixels.
  double PositionAt(double seconds) const;
  // The tick at which the next walk happens: the next tick boundary.
  double NextBoundaryTick() const;
  bool FrameDue(double now) const { return now - m_fLastFrame >= m_nFrameIntervalUs * 1e-6; }

  CBeatDeskDoc& m_doc;
  EditorState& m_editor;
  CBeatDeskView& m_view;
  SampleBank& m_bank;
  PrecisionTimer& m_precision;
  TickTimer& m_ticks;
  std::function<void()> m_beforePlay;
  std::function<void()> m_stopCommand;
  std::function<void()> m_playCommand;

  std::optional<Passage> m_armed;
  std::optional<Passage> m_passage;
  double m_fSpeed = 1.0;                  // chart seconds per clock second

  std::unique_ptr<LevelTiming> m_timing;  // the level's, taken at the start of playback
  double m_fStartClock = 0.0;             // the clock at the start of playback
  double m_fStartSeconds = 0.0;           // the chart time of the start position
  double m_fStartTick = 0.0;              // the start position in ticks
  bool m_bFrozen = false;                 // no usable tempo at the start: the position stays
  float m_fTempo = 0.0f;
  double m_fNow = 0.0;
  double m_fPlayPos = 0.0;
  double m_fDonePos = 0.0;
  int64_t m_nRenderMs = 0;
  int64_t m_nRenderStart = 0;
  int64_t m_nRenderStamp = 0;  // when the last deferred render ran
  bool m_bRenderPending = false;

  int64_t m_nFrameIntervalUs = DEFAULT_FRAME_INTERVAL_US;
  double m_fLastFrame = 0.0;  // the clock at the last frame drawn while playing
  double m_fPlacedPos = 0.0;  // the play position the sprites were last placed at
  Lateness m_lateness;
};
