#pragma once
// Mixes one level of a chart into 44,100 Hz stereo, as playback would sound it, but offline and
// with exact timing.
//
// - A note at tick t of cell c starts at frame round((time(c, t) - time(from, 0)) x 44100),
//   time as LevelTiming states it. Entries beyond a shortened cell are not played.
// - Lanes and background channels both sound. Each slot is one voice: a slot triggered again
//   restarts, a long-note end stops its slot (W-slots and M-slots alike). Notes at one tick
//   are taken channel by channel, as playback does.
// - W notes: volume level (nibble, 16 for 0) and pan level (nibble, 8 for 0) through the same
//   decibel scales the sample bank uses. M notes: linear volume nibble x 16 (255 for 0), no pan.
// - The render runs from the start of cell `from` to the end of cell `to`, and on until the
//   last sample that still sounds there has ended (a render does not cut the last sounds off).
//   Sounds started before `from` are not heard.
// - The sum is clamped to 16 bits, never wrapped; `clipped` counts the frames that were.
// - The mix is handed out block by block as it is made (a RenderSink), so its memory is that of
//   the decoded samples and the notes, whatever the length. A render longer than its limit
//   (`maxMinutes`), and a sample at a rate outside MIN_SAMPLE_RATE..MAX_SAMPLE_RATE, are
//   refused with the reason before any work that the limit would waste.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Chart.h"

class SampleView;

inline constexpr int DEFAULT_RENDER_MINUTES = 60;
// The sample rates the mixer takes; a sample declared at another rate is refused.
inline constexpr uint32_t MIN_SAMPLE_RATE = 1000;
inline constexpr uint32_t MAX_SAMPLE_RATE = 384000;

struct RenderRequest {
  int level = 0;
  int fromCell = 0;
  int toCell = -1;  // -1: the level's last cell
  int maxMinutes = DEFAULT_RENDER_MINUTES;  // the longest render made, samples' tails included
  float gain = 1.0f;  // on every note, over its volume and pan (normalising sets it)
};

// Takes the mix as it is made: `frames` interleaved left, right frames at a time, in order.
// Returning false stops the render, with the reason in `error`.
class RenderSink {
 public:
  virtual ~RenderSink() = default;
  virtual bool Frames(const int16_t* interleaved, size_t frames, std::string& error) = 0;
};

struct RenderResult {
  std::vector<int16_t> pcm;  // interleaved left, right (only from the RenderLevel that keeps it)
  int64_t frames = 0;
  int notes = 0;        // notes triggered (long-note ends not counted)
  int silent = 0;       // of those, notes whose slot holds no sample
  int undecoded = 0;    // of those, notes whose compressed sample no decoder understands
  double peak = 0.0;    // largest magnitude of the sum before clamping, 1.0 = full scale
  int64_t clipped = 0;  // frames where a side was clamped
  double Seconds() const;
};

// Called now and then with the share done (0..1); returning false cancels the render.
using RenderProgress = std::function<bool(double done)>;

// The error text of a render that the progress callback cancelled.
inline constexpr const char* RENDER_CANCELLED = "cancelled";

// False with `error` set when the request is out of range, the level has no usable tempo, the
// render or a sample is longer than the limit, a sample's rate is refused, the sink stopped, or
// the render was cancelled (RENDER_CANCELLED). `result.pcm` stays empty.
bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request, RenderSink& sink,
                 RenderResult& result, std::string& error, const RenderProgress& progress = {});
// The same, keeping the whole mix in `result.pcm` (for short renders and tests).
bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                 RenderResult& result, std::string& error, const RenderProgress& progress = {});
// The same, written as it is made into a WAV file that replaces `path` only once complete.
bool RenderLevelToWav(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                      const std::string& path, RenderResult& result, std::string& error,
                      const RenderProgress& progress = {});
