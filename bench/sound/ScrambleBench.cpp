// Scrambling and descrambling a 64 MiB WAV section (64 samples of 1 MiB, one inversion state
// running over them), against memcpy of the same bytes in the same run.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "LibraryFileReader.h"
#include "LibraryScrambler.h"

namespace {
constexpr size_t SAMPLE = 1 << 20;
constexpr size_t SAMPLES = 64;

std::vector<uint8_t> Section() {
  std::vector<uint8_t> b(SAMPLE * SAMPLES);
  uint32_t x = 12345;
  for (auto& v : b) v = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 16);
  return b;
}

void BM_Memcpy64MiB(benchmark::State& state) {
  const std::vector<uint8_t> src = Section();
  std::vector<uint8_t> dst(src.size());
  for (auto _ : state) {
    std::memcpy(dst.data(), src.data(), src.size());
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}

// As the library writer does per sample: invert into a copy, then store in 17-block order.
void BM_Scramble64MiB(benchmark::State& state) {
  const std::vector<uint8_t> src = Section();
  std::vector<uint8_t> inverted(SAMPLE), stored(src.size());
  for (auto _ : state) {
    BitInversion inv;
    inv.Start();
    for (size_t s = 0; s < SAMPLES; ++s) {
      inv.Scramble(src.data() + s * SAMPLE, inverted.data(), SAMPLE);
      StoreInBlockOrder(inverted.data(), SAMPLE, stored.data() + s * SAMPLE);
    }
    benchmark::DoNotOptimize(stored.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * src.size()));
}

// As the library loader does per record: restore the block order, then undo the inversion.
void BM_Descramble64MiB(benchmark::State& state) {
  const std::vector<uint8_t> stored = Section();
  std::vector<std::vector<uint8_t>> records(SAMPLES, std::vector<uint8_t>(SAMPLE));
  for (auto _ : state) {
    WavSectionDescrambler d(WavDataOrder::BLOCKS17_INVERTED);
    for (size_t s = 0; s < SAMPLES; ++s) {
      std::memcpy(records[s].data(), stored.data() + s * SAMPLE, SAMPLE);  // the file read
      d.Apply(records[s]);
    }
    benchmark::DoNotOptimize(records[0].data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * stored.size()));
}

// The inversion alone, in place.
void BM_InversionOnly64MiB(benchmark::State& state) {
  std::vector<uint8_t> data = Section();
  for (auto _ : state) {
    BitInversion inv;
    inv.Start();
    inv.Descramble(data.data(), data.size());
    benchmark::DoNotOptimize(data.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}

BENCHMARK(BM_Memcpy64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scramble64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Descramble64MiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InversionOnly64MiB)->Unit(benchmark::kMillisecond);
}  // namespace
