#pragma once
// What the chart view asks of the playback engine (which lives in the layer above and
// implements this). While the document plays, the view draws at PlayPosition() instead of its
// scroll position.

class PlaybackPort {
 public:
  virtual ~PlaybackPort() = default;
  // The play position in pixels, rounded to the nearest pixel (halves down).
  virtual int PlayPosition() const = 0;
  // The absolute tick up to which notes have been triggered, rounded.
  virtual int PlayTick() const = 0;
  // Keep rendering the scene from the idle loop, at most every 100 ms, for the next ms.
  virtual void RequestRender(int ms) = 0;
  // One pass of the idle processing (a mouse move while playing keeps playback running).
  virtual bool IdleStep() = 0;
  // The stop command: play state 0; when it was playing the note sprites are released, every
  // sound stops and the view returns to where it was before playback began.
  virtual void Stop() = 0;
  // The play-from-current-position command.
  virtual void PlayFromCurrentPosition() = 0;
  // Silences both sample back-ends.
  virtual void StopAllSounds() = 0;
};
