#pragma once
// Whether a level's mix goes past full scale: the offline mixer's sum is clamped to 16 bits, so
// what lies beyond is cut off (a harsh, square sound) in every render and, on most devices, in
// the game. The check `mix-clips` (warning) names the first cell where that happens.
//
// The check renders each level that has notes, which costs what a render costs; to stay fast on
// big charts it stops at the first clipped frame, and runs only when some sample is loaded (a
// chart without samples mixes silence).

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "Chart.h"
#include "Finding.h"
#include "OfflineMixer.h"

class LevelTiming;
class SampleView;

// A sink that passes the mix on to `next` (empty: drops it) and notes the first clipped frame:
// the mixer counts a clipped frame in `result` before it hands the block over, and a clipped
// side is clamped to one of the two extremes. With `stopAtClip` it stops the render there
// (the render then fails with CLIPPED).
class ClipWatch : public RenderSink {
 public:
  static constexpr const char* CLIPPED = "clipped";
  using Next = std::function<bool(const int16_t* interleaved, size_t frames, std::string& error)>;
  ClipWatch(const RenderResult& result, Next next, bool stopAtClip)
      : m_result(result), m_next(std::move(next)), m_stop(stopAtClip) {}
  bool Frames(const int16_t* interleaved, size_t frames, std::string& error) override;
  int64_t FirstClip() const { return m_first; }

 private:
  const RenderResult& m_result;
  Next m_next;
  bool m_stop;
  int64_t m_done = 0;
  int64_t m_first = -1;
};

// The cell of the level in which the mix frame `frame` (44,100 a second, counted from the start
// of cell `fromCell`) sounds: the last cell begun by then.
int CellAtMixFrame(const LevelTiming& timing, int fromCell, int64_t frame);

// The first cell of `level` where the mix clips, or -1 when it does not (or cannot be rendered).
int FirstClippingCell(const Chart& chart, int level, const SampleView& samples);

class MixClipsMemo;

// mix-clips, once for each level whose mix clips (when some sample is loaded). With a memo, a
// level whose entries, tempo and samples are as they were at the memo's last check is not
// rendered again.
void CheckMixClips(const Chart& chart, const SampleView& samples, FindingList& out, MixClipsMemo* memo = nullptr);

// What the mix-clips check found for each level, kept for the next check of the same chart: an
// editor that checks a long chart again and again renders only the levels that changed.
class MixClipsMemo {
 public:
  // The samples' revision (it changes whenever a sample is added, replaced or removed).
  void SetSampleRevision(uint64_t revision) { m_sampleRevision = revision; }

 private:
  friend void CheckMixClips(const Chart&, const SampleView&, FindingList&, MixClipsMemo*);
  struct Level {
    bool known = false;
    uint64_t fingerprint = 0, sampleRevision = 0;
    int cell = -1;
  };
  std::array<Level, LEVEL_COUNT> m_levels{};
  uint64_t m_sampleRevision = 0;
};

// A hash of what a level's mix depends on: its records, the header's tempo and the level's
// counters. Equal charts give equal fingerprints.
uint64_t MixFingerprint(const Chart& chart, int level);
