// The history on the largest edit there is: one step that cuts every note of a full level (a
// record with all 192 ticks filled in every cell and note channel), its undo and its redo, each
// timed against a memcpy of the bytes of the records in use (every record of the level's used
// cells) in the same iteration (counter "x_memcpy"). And the allocations of recording a
// single-note edit (counters "allocs" and "bytes" per edit), counted with a replaced global
// operator new.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

#include "CBeatDeskDoc.h"
#include "CountingNew.h"
#include "EditRecorder.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int CUT_RECORDS = MAX_CELLS * (LAST_CHANNEL - FIRST_LANE_CHANNEL + 1);  // 9600
constexpr int USED_RECORDS = MAX_CELLS * CHANNELS_PER_CELL;  // every record of the used cells
constexpr size_t USED_BYTES = sizeof(CellChannel) * USED_RECORDS;

// A document whose current level is full: every note channel of every cell holds 192 notes.
struct FullLevel {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  std::vector<CellChannel> saved = std::vector<CellChannel>(USED_RECORDS);
  std::vector<uint8_t> header;
  std::vector<CellChannel> copyTarget = std::vector<CellChannel>(USED_RECORDS);

  FullLevel() {
    doc->CreateFirstDocument();
    Chart& chart = doc->MutableChart();
    for (int c = 0; c < MAX_CELLS; ++c)
      for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_CHANNEL; ++ch) {
        CellChannel& rec = chart.MutableRecord(doc->m_nLevel, RecordIndex(c, ch));
        rec.division = TICKS_PER_CELL;
        for (int t = 0; t < TICKS_PER_CELL; ++t) rec.ticks[t] = 1 + static_cast<uint32_t>((c + ch + t) % 999);
      }
    doc->Recount();
    for (int i = 0; i < USED_RECORDS; ++i) saved[static_cast<size_t>(i)] = *doc->GetCellChannel(i);
    header.assign(doc->m_header.Data(), doc->m_header.Data() + TVN_HEADER_SIZE);
  }
  // Puts the full level back in place: the records the level already holds are overwritten, so
  // the timed step never pays for making or cloning a record.
  void Restore() {
    doc->EmptyHistory();
    Chart& chart = doc->MutableChart();
    for (int c = 0; c < MAX_CELLS; ++c)
      for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_CHANNEL; ++ch) {
        const int index = RecordIndex(c, ch);
        std::memcpy(static_cast<void*>(&chart.MutableRecord(doc->m_nLevel, index)),
                    &saved[static_cast<size_t>(index)], sizeof(CellChannel));
      }
    std::memcpy(doc->m_header.Data(), header.data(), TVN_HEADER_SIZE);
  }
  // The step a cut of everything makes, as the view's cut makes it: long-note marks one by one
  // (each with its partner), then the plain notes of each record in one pass.
  void Cut() {
    EditRecorder step(*doc);
    for (int c = 0; c < MAX_CELLS; ++c)
      for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_CHANNEL; ++ch) {
        const int index = RecordIndex(c, ch);
        const int gridStep = doc->GetCellChannel(index)->Step();
        for (int t = 0; t < TICKS_PER_CELL; t += gridStep)
          if (NoteKind(doc->GetCellChannel(index)->ticks[t]) != NOTE_KIND_PLAIN) step.Remove(index, t);
        step.RemovePlainNotes(index, 0, TICKS_PER_CELL - 1);
      }
  }
  // The baseline: the bytes of every record of the used cells copied, one record at a time (a
  // level keeps its records apart).
  double CopySeconds() {
    const auto t0 = Clock::now();
    for (int i = 0; i < USED_RECORDS; ++i)
      std::memcpy(static_cast<void*>(&copyTarget[static_cast<size_t>(i)]), doc->GetCellChannel(i),
                  sizeof(CellChannel));
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
};

FullLevel& Level() {
  static FullLevel level;
  return level;
}

enum class Phase { Cut, Undo, Redo };

void RunPhase(benchmark::State& state, Phase phase) {
  FullLevel& level = Level();
  double opSeconds = 0, copySeconds = 0;
  for (auto _ : state) {
    level.Restore();
    if (phase != Phase::Cut) level.Cut();
    if (phase == Phase::Redo) level.doc->Undo();
    const auto t0 = Clock::now();
    switch (phase) {
      case Phase::Cut:
        level.Cut();
        break;
      case Phase::Undo:
        level.doc->Undo();
        break;
      case Phase::Redo:
        level.doc->Redo();
        break;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    state.SetIterationTime(seconds);
    opSeconds += seconds;
    copySeconds += level.CopySeconds();
  }
  // Undo gives back the level as it was (its counters included); cut and redo leave no note.
  ChartHeader full;
  std::memcpy(full.Data(), level.header.data(), TVN_HEADER_SIZE);
  if (level.doc->NoteCount() != (phase == Phase::Undo ? full.NoteCount(level.doc->m_nLevel) : 0u))
    state.SkipWithError("the step did not do what it should");
  state.counters["records"] = CUT_RECORDS;
  state.counters["notes"] = static_cast<double>(CUT_RECORDS) * TICKS_PER_CELL;
  state.counters["memcpy_ms"] = copySeconds * 1e3 / static_cast<double>(state.iterations());
  state.counters["x_memcpy"] = opSeconds / copySeconds;
}

void BM_CutEveryNote(benchmark::State& state) { RunPhase(state, Phase::Cut); }
void BM_UndoCut(benchmark::State& state) { RunPhase(state, Phase::Undo); }
void BM_RedoCut(benchmark::State& state) { RunPhase(state, Phase::Redo); }
// A fixed count: undo and redo take microseconds, so a minimum time would repeat the setup
// (restore, cut, undo: tens of milliseconds) hundreds of thousands of times.
BENCHMARK(BM_CutEveryNote)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_UndoCut)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);
BENCHMARK(BM_RedoCut)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(30);

void BM_MemcpyBaseline(benchmark::State& state) {
  FullLevel& level = Level();
  for (auto _ : state) state.SetIterationTime(level.CopySeconds());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(USED_BYTES));
}
BENCHMARK(BM_MemcpyBaseline)->UseManualTime()->Unit(benchmark::kMillisecond);

// Writing one note into a record of division 16 and back, recorded; the step ring is full after
// the first 50 edits (each push then drops the oldest step in place), the record ring grows by
// doubling as the records pile up.
void BM_SingleNoteEdit(benchmark::State& state) {
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  const int index = RecordIndex(4, 3);
  doc.PutNote(index, 0, 1);
  doc.PutNote(index, 96, 1);
  NoteWord word = 2;
  size_t edits = 0;
  AllocationCount total;
  for (auto _ : state) {
    const AllocationCount c = CountAllocations([&] {
      EditRecorder step(doc);
      step.Put(index, 48, word);
    });
    total.allocations += c.allocations;
    total.bytes += c.bytes;
    word ^= 3;
    ++edits;
  }
  state.counters["allocs"] = static_cast<double>(total.allocations) / static_cast<double>(edits);
  state.counters["bytes"] = static_cast<double>(total.bytes) / static_cast<double>(edits);
}
BENCHMARK(BM_SingleNoteEdit);

}  // namespace
