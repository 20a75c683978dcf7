#pragma once
// Stand-ins for the windows around the document, and an independent count of a level, for the
// document's tests.

#include <cstdint>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "CBeatDeskDoc.h"

// The chart's record for writing, for tests that set up a level by hand (the counters are left
// as they are).
inline CellChannel& WritableRecord(CBeatDeskDoc& doc, int index) {
  return doc.MutableChart().MutableRecord(doc.m_nLevel, index);
}

// The chart view as the document sees it: logs the calls.
// A view that records its redraws; subscribed to the document it redraws on change as the chart
// view does (a level or cells → full redraw; a beat fraction or tempo → grids and notes; notes →
// notes, at the next idle step).
struct FakeView : ChartViewPort, ChartObserver {
  std::vector<std::string> calls;
  std::vector<ChartChange> changes;
  void ChartChanged(const ChartChange& change) override {
    changes.push_back(change);
    if (change.Has(ChartChange::LEVEL) || change.Has(ChartChange::CELLS)) {
      Refresh(PLACE_SHOW, RENDER_DEFERRED);
      return;
    }
    if (change.Has(ChartChange::GRID)) {
      PlaceMainGrid(PLACE_SHOW, RENDER_DEFERRED);
      PlaceAuxGrid(PLACE_SHOW, RENDER_DEFERRED);
    }
    if (change.Has(ChartChange::GRID) || change.Has(ChartChange::NOTES)) PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  }
  void Refresh(Placement p, RenderTiming d) override {
    calls.push_back("Refresh(" + std::to_string(p) + "," + std::to_string(d) + ")");
  }
  void PlaceNotes(Placement p, RenderTiming d) override {
    calls.push_back("PlaceNotes(" + std::to_string(p) + "," + std::to_string(d) + ")");
  }
  void PlaceMainGrid(Placement p, RenderTiming d) override {
    calls.push_back("PlaceMainGrid(" + std::to_string(p) + "," + std::to_string(d) + ")");
  }
  void PlaceAuxGrid(Placement p, RenderTiming d) override {
    calls.push_back("PlaceAuxGrid(" + std::to_string(p) + "," + std::to_string(d) + ")");
  }
  void TakeKeyboardFocus() override { calls.push_back("Focus"); }
  bool Called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
};

// The dialogs, answered from a script; an empty script cancels.
struct ScriptedValues : ValuePrompter {
  std::deque<std::optional<int>> fractions, volumes, pans;
  std::deque<std::optional<double>> tempos;
  std::vector<int> volumeOpenedOn, panOpenedOn;
  template <class T>
  static std::optional<T> Pop(std::deque<std::optional<T>>& q) {
    if (q.empty()) return std::nullopt;
    auto v = q.front();
    q.pop_front();
    return v;
  }
  std::optional<int> AskBeatFraction() override { return Pop(fractions); }
  std::optional<double> AskTempo(double) override { return Pop(tempos); }
  std::optional<int> AskVolume(int initial) override {
    volumeOpenedOn.push_back(initial);
    return Pop(volumes);
  }
  std::optional<int> AskPan(int initial) override {
    panOpenedOn.push_back(initial);
    return Pop(pans);
  }
};

struct FakeSampleSelection : SampleSelection {
  int slot = -1, page = SAMPLE_PAGE_WAV;
  int SelectedSlot() const override { return slot; }
  int ActiveSamplePage() const override { return page; }
};

struct CountingObserver : ChartObserver {
  int figures = 0;
  std::vector<int> levels;
  void NoteFiguresChanged() override { ++figures; }
  void CurrentLevelChanged(int level) override { levels.push_back(level); }
};

// What a level holds, counted from the records alone (written apart from the document's own
// recount, so a shared mistake cannot hide).
struct LevelCount {
  uint32_t events = 0, notes = 0;
  uint32_t recordsWithDivision = 0, recordsWithEntries = 0;
  int lastUsedCell = -1;
  bool offGridEntry = false;
};

inline LevelCount CountLevel(const CBeatDeskDoc& doc, int level, int cells = MAX_CELLS) {
  LevelCount n;
  for (int c = 0; c < cells; ++c) {
    for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
      const CellChannel* rec = doc.GetLevelRecord(level, RecordIndex(c, ch));
      if (rec->division) ++n.recordsWithDivision;
      if (rec->division == 0) {  // an empty record must hold nothing at all
        static const uint32_t zeros[TICKS_PER_CELL] = {};
        if (std::memcmp(rec->ticks, zeros, sizeof zeros) != 0) n.offGridEntry = true;
        continue;
      }
      bool any = false;
      for (int t = 0; t < TICKS_PER_CELL; ++t) {
        if (!rec->ticks[t]) continue;
        any = true;
        if (rec->division == 0 || t % (TICKS_PER_CELL / rec->division) != 0) n.offGridEntry = true;
        if (ch >= 2) ++n.events;
        if (ch >= 2 && ch <= 8) ++n.notes;
      }
      if (any) {
        ++n.recordsWithEntries;
        n.lastUsedCell = c;
      }
    }
  }
  return n;
}

// Every record of every level (of cells 0..cells-1), the header and the current level: what undo
// must give back. The bytes are copied out one record at a time (a level keeps each record apart,
// and a slot never written reads as an empty record), so an image shares nothing with the chart.
struct ChartImage {
  std::vector<uint8_t> banks;
  std::vector<uint8_t> header;
  int level = 0;
  bool operator==(const ChartImage&) const = default;
};

inline ChartImage TakeImage(const Chart& chart, int cells = MAX_CELLS) {
  ChartImage img;
  const int records = cells * CHANNELS_PER_CELL;
  const size_t bankBytes = sizeof(CellChannel) * static_cast<size_t>(records);
  img.banks.resize(bankBytes * LEVEL_COUNT);
  uint8_t* out = img.banks.data();
  for (int level = 0; level < LEVEL_COUNT; ++level)
    for (int i = 0; i < records; ++i, out += sizeof(CellChannel))
      std::memcpy(out, &chart.Record(level, i), sizeof(CellChannel));
  img.header.assign(chart.m_header.Data(), chart.m_header.Data() + TVN_HEADER_SIZE);
  return img;
}

inline ChartImage TakeImage(const CBeatDeskDoc& doc, int cells = MAX_CELLS) {
  ChartImage img = TakeImage(doc.GetChart(), cells);
  img.level = doc.m_nLevel;
  return img;
}

// The first record where two images differ, for failure messages.
inline std::string FirstDifference(const ChartImage& a, const ChartImage& b) {
  if (a.header != b.header) {
    for (size_t i = 0; i < a.header.size(); ++i)
      if (a.header[i] != b.header[i]) return "header byte " + std::to_string(i);
  }
  if (a.level != b.level) return "current level";
  if (a.banks.size() != b.banks.size()) return "images of different cells";
  for (size_t i = 0; i < a.banks.size(); ++i) {
    if (a.banks[i] == b.banks[i]) continue;
    const size_t record = i / sizeof(CellChannel);
    const size_t inRecord = i % sizeof(CellChannel);
    const size_t perLevel = a.banks.size() / sizeof(CellChannel) / LEVEL_COUNT;
    const int level = static_cast<int>(record / perLevel);
    const int index = static_cast<int>(record % perLevel);
    return "level " + std::to_string(level) + " cell " + std::to_string(CellOf(index)) + " channel " +
           std::to_string(ChannelOf(index)) + " byte " + std::to_string(inRecord);
  }
  return "none";
}
