// The offline mixer on the demo chart (loaded with its sound library as the editor loads it):
// the target is at least 50x real time, read off the counter x_real_time (seconds of audio
// rendered per second of wall time, samples decoded anew in every render). The baseline in the
// same run is one pass that writes as many 16-bit stereo frames as the render produces.

#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "OfflineMixer.h"
#include "Prompter.h"
#include "RecordingAudioBackend.h"
#include "SampleView.h"
#include "SoundWorkspace.h"

namespace {

class QuietPrompter : public Prompter {
 public:
  void ShowMessage(const std::string& text, const std::string&, MessageIcon) override { std::cerr << text << "\n"; }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

struct Demo {
  CBeatDeskDoc doc;
  QuietPrompter prompter;
  SoundWorkspace sound{prompter, std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF)};
  InfoForm info;
  bool loaded = false;
  Demo() {
    ChartFileContext ctx{prompter, sound.Library(), info};
    loaded = LoadChart(doc, std::string(BEATDESK_SOURCE_DIR) + "/data/demo/demo.tvn", true, ctx);
  }
};

Demo& TheDemo() {
  static Demo demo;
  return demo;
}

void BM_RenderDemo(benchmark::State& state) {
  Demo& demo = TheDemo();
  if (!demo.loaded) {
    state.SkipWithError("the demo chart did not load");
    return;
  }
  const CatalogueSampleView samples(demo.sound.Catalogues());
  double seconds = 0.0;
  for (auto _ : state) {
    RenderResult result;
    std::string error;
    if (!RenderLevel(demo.doc.GetChart(), samples, RenderRequest{}, result, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    seconds += result.Seconds();
    benchmark::DoNotOptimize(result.pcm.data());
  }
  state.counters["x_real_time"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderDemo)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BaselineWriteFrames(benchmark::State& state) {
  Demo& demo = TheDemo();
  RenderResult once;
  std::string error;
  if (!demo.loaded ||
      !RenderLevel(demo.doc.GetChart(), CatalogueSampleView(demo.sound.Catalogues()), RenderRequest{}, once, error)) {
    state.SkipWithError("the demo chart did not render");
    return;
  }
  std::vector<int16_t> out(once.pcm.size());
  for (auto _ : state) {
    std::memcpy(out.data(), once.pcm.data(), out.size() * sizeof(int16_t));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.counters["x_real_time"] =
      benchmark::Counter(once.Seconds() * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineWriteFrames)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
