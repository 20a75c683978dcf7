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

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Chart.h"

class SampleView;

struct RenderRequest {
  int level = 0;
  int fromCell = 0;
  int toCell = -1;  // -1: the level's last cell
};

struct RenderResult {
  std::vector<int16_t> pcm;  // interleaved left, right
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

// False with `error` set when the request is out of range, the level has no usable tempo, or
// the render was cancelled (RENDER_CANCELLED).
bool RenderLevel(const Chart& chart, const SampleView& samples, const RenderRequest& request,
                 RenderResult& result, std::string& error, const RenderProgress& progress = {});
