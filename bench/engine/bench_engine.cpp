// A frame of a dense chart view (7 cells x 34 channels of 1/32 notes, all grid lines, labels
// off) rendered into the 1600 x 1200 back buffer with the default skin, against the floor of
// any frame: clearing the back buffer and copying it once.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "ChartScene.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {

constexpr int kWidth = 1600, kHeight = 1200;

class NullHost : public DisplayHost {
 public:
  EngineRect ClientRect() const override { return {0, 0, kWidth, kHeight}; }
  void Present(const Surface16& back, const EngineRect&) override {
    benchmark::DoNotOptimize(back.Bits()[0]);
  }
};

struct DenseView {
  TickTimer ticks;
  ImageSetCache cache;
  SpriteScene scene;
  NullHost host;
  int notes = 0;
  bool ready = false;

  DenseView() {
    if (!scene.SetUp(&host, 0, kWidth, kHeight)) return;
    cache.SetScene(&scene);
    const std::string folder = BEATDESK_SOURCE_DIR "/data/skin/";
    ImageSet *grid = nullptr, *note = nullptr, *cellNum = nullptr;
    cache.FindOrLoad(grid, folder + "Grid.tvs", 0);
    cache.FindOrLoad(note, folder + "Note.tvs", 0);
    cache.FindOrLoad(cellNum, folder + "CellNum.tvs", 0);
    ready = grid->FrameCount() >= 16 && note->FrameCount() >= 29 && cellNum->FrameCount() >= 11;
    scene.SetLabelGate([] { return false; });
    ChartSceneOptions options;  // 1X, main grid 1/32, auxiliary grid 1/16, dense notes
    notes = BuildChartScene(scene, grid, note, cellNum, host.ClientRect(), options);
  }
};

void BM_DenseChartFrame(benchmark::State& state) {
  static DenseView view;
  if (!view.ready) {
    state.SkipWithError("the default skin did not load");
    return;
  }
  for (auto _ : state) view.scene.Render();
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["notes"] = view.notes;
}
BENCHMARK(BM_DenseChartFrame)->Unit(benchmark::kMicrosecond);

void BM_BaselineClearAndCopy(benchmark::State& state) {
  std::vector<uint16_t> back(size_t(kWidth) * kHeight, 1), screen(back.size());
  for (auto _ : state) {
    std::memset(back.data(), 0, back.size() * 2);
    std::memcpy(screen.data(), back.data(), back.size() * 2);
    benchmark::ClobberMemory();
  }
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BaselineClearAndCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
