// Loading, saving and recounting a maximal chart (three levels, 300 cells, every channel at
// division 192 full of entries: 23.7 MB), each against a plain pass in the same run:
//  - load   vs read() of the same bytes into memory (target: within 3x)
//  - save   vs write() of the same bytes to a new file, with and without fsync + rename
//           (target: within 3x of the durable write, Arg 1)
//  - Recount vs one plain loop over the same entries
// Load and save go through the chart format and the atomic file the editor's open and save use.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartFormats.h"
#include "InfoForm.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"

namespace {

const std::string kDir = "/tmp";
const std::string kChart = kDir + "/beatdesk-bench-max.tvn";
const std::string kPlain = kDir + "/beatdesk-bench-plain.bin";

Chart MaximalChart() {
  Chart chart;
  chart.m_header.SetSignature("tvn");
  chart.m_header.SetBpm(120.0f);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
      CellChannel& rec = chart.MutableRecord(level, i);
      const int ch = ChannelOf(i);
      rec.division = TICKS_PER_CELL;
      for (int t = 0; t < TICKS_PER_CELL; ++t)
        rec.ticks[t] = ch == 0 ? FloatToWord(1.0f) : ch == 1 ? FloatToWord(120.0f) : 0x00000001u + (t % 100);
    }
    chart.m_header.SetLastCell(level, MAX_CELLS - 1);
  }
  chart.Recount();
  return chart;
}

// The save path of the editor: the writer's bytes into a temporary file that is flushed and
// renamed over the chart.
bool SaveChartFile(const Chart& chart, const std::string& path) {
  std::vector<uint8_t> bytes;
  FormatError error;
  if (!TvnFormat().Write(chart, bytes, error)) return false;
  AtomicFile out;
  return out.Open(path) && out.File().Write(bytes.data(), bytes.size()) == bytes.size() && out.Commit();
}

Chart& SavedChart() {
  static Chart chart = [] {
    Chart c = MaximalChart();
    TvnFormat::StoreLayout(c);
    if (!SaveChartFile(c, kChart)) std::fprintf(stderr, "cannot write %s\n", kChart.c_str());
    return c;
  }();
  return chart;
}

std::vector<char>& FileImage() {
  static std::vector<char> bytes = [] {
    SavedChart();
    std::vector<char> b;
    FILE* f = std::fopen(kChart.c_str(), "rb");
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) b.insert(b.end(), buf, buf + n);
    std::fclose(f);
    return b;
  }();
  return bytes;
}

// Reading the file into a fresh chart that then replaces the one held before (whose records
// go), as an open does.
void BM_LoadChart(benchmark::State& state) {
  SavedChart();
  Chart held;
  for (auto _ : state) {
    Chart fresh;
    FormatError error;
    benchmark::DoNotOptimize(TvnFormat().ReadFile(kChart, fresh, error));
    held = std::move(fresh);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileImage().size()));
}

// The editor's open without samples: the registry picks the format, the document takes the
// chart (dropping the one it held) and the info form is refreshed.
void BM_LoadChartIntoDocument(benchmark::State& state) {
  SavedChart();
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  SilentPrompter prompter;
  NoSoundLibrary sound;
  InfoForm info;
  ChartFileContext ctx{prompter, sound, info, nullptr};
  for (auto _ : state)
    if (!LoadChart(doc, kChart, false, ctx)) state.SkipWithError("the chart did not load");
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileImage().size()));
}

void BM_BaselineRead(benchmark::State& state) {
  const size_t size = FileImage().size();
  std::vector<char> buf;
  for (auto _ : state) {
    buf.assign(size, 0);  // the loader also starts from a fresh buffer
    int fd = open(kChart.c_str(), O_RDONLY);
    benchmark::DoNotOptimize(read(fd, buf.data(), size));
    close(fd);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(size));
}

void BM_SaveChart(benchmark::State& state) {
  const Chart& chart = SavedChart();
  for (auto _ : state) benchmark::DoNotOptimize(SaveChartFile(chart, kChart));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(FileImage().size()));
}

// Plain write of the same bytes; with state.range(0) = 1 also fsync and rename, as a save that
// never destroys the old file must.
void BM_BaselineWrite(benchmark::State& state) {
  const std::vector<char>& bytes = FileImage();
  const bool durable = state.range(0) != 0;
  for (auto _ : state) {
    const std::string tmp = kPlain + ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
    if (durable) fsync(fd);
    close(fd);
    std::rename(tmp.c_str(), kPlain.c_str());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void BM_Recount(benchmark::State& state) {
  Chart& chart = SavedChart();
  for (auto _ : state) chart.Recount();
}

void BM_BaselineEntryPass(benchmark::State& state) {
  const Chart& chart = SavedChart();
  for (auto _ : state) {
    uint64_t nonzero = 0;
    for (int level = 0; level < LEVEL_COUNT; ++level)
      for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
        const CellChannel& rec = chart.Record(level, i);
        for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) nonzero += rec.ticks[t] != 0;
      }
    benchmark::DoNotOptimize(nonzero);
  }
}

BENCHMARK(BM_LoadChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadChartIntoDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveChart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineWrite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BaselineEntryPass)->Unit(benchmark::kMillisecond);

}  // namespace
