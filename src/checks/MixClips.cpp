#include "MixClips.h"

#include <algorithm>
#include <string>

#include "DecodedSample.h"
#include "LevelTiming.h"
#include "OfflineMixer.h"
#include "SampleView.h"

namespace {

// Takes the mix until the first block that holds a clipped frame, and finds that frame: the
// mixer counts a clipped frame before it hands the block over, and a clipped side is clamped to
// one of the two extremes.
class FirstClip : public RenderSink {
 public:
  explicit FirstClip(const RenderResult& result) : m_result(result) {}
  bool Frames(const int16_t* pcm, size_t frames, std::string& error) override {
    if (m_result.clipped == 0) {
      m_done += static_cast<int64_t>(frames);
      return true;
    }
    first = m_done;
    for (size_t i = 0; i < frames * 2; ++i)
      if (pcm[i] == INT16_MAX || pcm[i] == INT16_MIN) {
        first = m_done + static_cast<int64_t>(i / 2);
        break;
      }
    error = "clipped";
    return false;
  }
  int64_t first = -1;

 private:
  const RenderResult& m_result;
  int64_t m_done = 0;
};

bool AnySample(const SampleView& samples) {
  for (int slot = 0; slot < SampleView::SLOTS; ++slot)
    if (samples.Wav(slot) || samples.Compressed(slot)) return true;
  return false;
}

}  // namespace

int CellAtMixFrame(const LevelTiming& timing, int fromCell, int64_t frame) {
  const double seconds = timing.CellStart(fromCell) + static_cast<double>(frame) / OUTPUT_RATE;
  int cell = fromCell;
  while (cell + 1 < MAX_CELLS && timing.CellStart(cell + 1) <= seconds) ++cell;
  return cell;
}

int FirstClippingCell(const Chart& chart, int level, const SampleView& samples) {
  RenderRequest request;
  request.level = level;
  RenderResult result;
  FirstClip sink(result);
  std::string error;
  if (RenderLevel(chart, samples, request, sink, result, error) || sink.first < 0) return -1;
  return CellAtMixFrame(LevelTiming(chart, level), 0, sink.first);
}

void CheckMixClips(const Chart& chart, const SampleView& samples, FindingList& out) {
  if (!AnySample(samples)) return;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (chart.m_header.EventCount(level) == 0) continue;
    const int cell = FirstClippingCell(chart, level, samples);
    if (cell < 0) continue;
    Finding f = MakeFinding(finding::MIX_CLIPS,
                            "the level's mix goes past full scale and is cut off, first in cell " + std::to_string(cell));
    f.level = level;
    f.cell = cell;
    out.Add(std::move(f));
  }
}
