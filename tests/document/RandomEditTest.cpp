// Long random walks of edits, undos and redos. Every kind of edit the editor makes (notes, long
// notes, moved ends, cuts, drops, beat fractions, tempo changes, cells inserted and deleted,
// cleared cells and records, volume and pan, level overwrites, recounts, header fields) is one
// undo step; a snapshot of the chart is taken after each step, and every undo and redo must give
// back exactly the snapshot of the step it lands on. After every move the level's counters must
// equal a count made from the records.

#include <gtest/gtest.h>

#include <random>

#include "DocTestKit.h"
#include "EditRecorder.h"

namespace {

constexpr int WORK_CELLS = 24;    // edits land in cells 0..WORK_CELLS+3
constexpr int HASHED_CELLS = 48;  // content never reaches beyond this

class RandomEditor {
 public:
  explicit RandomEditor(uint32_t seed) : m_rng(seed) {
    m_doc.CreateFirstDocument();
    m_doc.SetEditorState(&m_editor);
    m_doc.SetValuePrompter(&m_values);
    m_doc.m_header.SetBpm(130.0f);
    m_doc.EmptyHistory();  // as a chart read from a file: the header is where the history starts
  }

  CBeatDeskDoc& Doc() { return m_doc; }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(m_rng); }
  bool Chance(int percent) { return Pick(0, 99) < percent; }

  int Channel() {
    static const int channels[] = {2, 2, 3, 3, 4, 8, 9, 12, 33};
    return channels[Pick(0, 8)];
  }
  int SnappedTick() {
    m_editor.m_nMainGrid = Pick(0, 8);
    const int step = TICKS_PER_CELL / GRID_DIVISIONS[m_editor.m_nMainGrid];
    return Pick(0, TICKS_PER_CELL - 1) / step * step;
  }
  NoteWord Word(uint32_t kind = NOTE_KIND_PLAIN) {
    NoteWord w = static_cast<NoteWord>(Pick(1, 4));  // few samples: long notes of one sample meet
    w |= static_cast<NoteWord>(Pick(0, 15)) << NOTE_VOLUME_SHIFT;
    w |= static_cast<NoteWord>(Pick(0, 15)) << NOTE_PAN_SHIFT;
    if (Chance(20)) w |= NOTE_FLAG_MSLOT;
    return WithNoteKind(w, kind);
  }

  // An existing entry of channels 2..33 of the current level, if any (found by a random probe).
  bool ExistingNote(int& index, int& tick, uint32_t kind, bool anyKind) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      const int i = RecordIndex(Pick(0, WORK_CELLS + 3), Pick(2, 33));
      const CellChannel* rec = m_doc.GetCellChannel(i);
      if (!rec->division) continue;
      for (int t = 0; t < TICKS_PER_CELL; t += rec->Step())
        if (rec->ticks[t] && (anyKind || NoteKind(rec->ticks[t]) == kind)) {
          index = i;
          tick = t;
          return true;
        }
    }
    return false;
  }

  // One edit of the kinds the view and the value dialogs make (one or two undo steps, or none
  // when it changes nothing).
  void ViewEdit() {
    const int kind = Pick(0, 99);
    if (kind < 30) {  // write a note (over whatever is there)
      EditRecorder step(m_doc);
      step.Put(RecordIndex(Pick(0, WORK_CELLS - 1), Channel()), SnappedTick(), Word());
      return;
    }
    if (kind < 45) {  // delete press: on a note, or anywhere
      int index = RecordIndex(Pick(0, WORK_CELLS - 1), Channel()), tick = SnappedTick();
      if (Chance(80)) ExistingNote(index, tick, 0, true);
      EditRecorder step(m_doc);
      step.Remove(index, tick);
      return;
    }
    if (kind < 60) {  // a long note: the press writes the start, the release the end
      const int channel = Channel();
      const int cell = Pick(0, WORK_CELLS - 1);
      const int tick = SnappedTick();
      const NoteWord start = Word(NOTE_KIND_LONG_START);
      {
        EditRecorder step(m_doc);
        step.Put(RecordIndex(cell, channel), tick, start);
      }
      const int endAbsolute = cell * TICKS_PER_CELL + tick + Pick(1, 3 * TICKS_PER_CELL);
      m_editor.m_nMainGrid = 8;
      EditRecorder step(m_doc);
      step.Put(RecordIndex(endAbsolute / TICKS_PER_CELL, channel), endAbsolute % TICKS_PER_CELL,
               WithNoteKind(start, NOTE_KIND_LONG_END));
      return;
    }
    if (kind < 67) {  // move a long-note end: cleared in place, then written later
      int index, tick;
      if (!ExistingNote(index, tick, NOTE_KIND_LONG_END, false)) return;
      const NoteWord end = m_doc.GetCellChannel(index)->ticks[tick];
      {
        EditRecorder step(m_doc);
        step.Clear(index, tick);
      }
      const int absolute = CellOf(index) * TICKS_PER_CELL + tick + Pick(-100, 200);
      if (absolute < 0) return;
      m_editor.m_nMainGrid = Pick(0, 8);
      EditRecorder step(m_doc);
      step.Put(RecordIndex(absolute / TICKS_PER_CELL, ChannelOf(index)), absolute % TICKS_PER_CELL, end);
      return;
    }
    if (kind < 77) {  // cut a rectangle of records
      const int c0 = Pick(0, WORK_CELLS - 1), c1 = std::min(c0 + Pick(0, 3), WORK_CELLS + 3);
      const int ch0 = Pick(2, 33), ch1 = std::min(ch0 + Pick(0, 6), 33);
      EditRecorder step(m_doc);
      for (int c = c0; c <= c1; ++c)
        for (int ch = ch0; ch <= ch1; ++ch) {
          const int index = RecordIndex(c, ch);
          const CellChannel* rec = m_doc.GetCellChannel(index);
          if (!rec->division) continue;
          for (int t = 0; t < TICKS_PER_CELL; t += rec->Step()) step.Remove(index, t);
        }
      return;
    }
    if (kind < 87) {  // drop a small block: merge the block's division, then put its words
      EditRecorder step(m_doc);
      const int channel = Channel();
      const int cell = Pick(0, WORK_CELLS - 2);
      const int blockDivision = GRID_DIVISIONS[Pick(0, 7)];
      const int shift = SnappedTick();
      for (int k = 0; k < Pick(1, 6); ++k) {
        const int absolute =
            cell * TICKS_PER_CELL + shift + Pick(0, blockDivision - 1) * (TICKS_PER_CELL / blockDivision);
        const int index = RecordIndex(absolute / TICKS_PER_CELL, channel);
        step.MergeDivision(index, blockDivision);
        step.Put(index, absolute % TICKS_PER_CELL, Word(Chance(80) ? NOTE_KIND_PLAIN : NOTE_KIND_LONG_START));
      }
      return;
    }
    if (kind < 93) {  // beat fraction
      m_values.fractions = {Pick(0, 3)};
      m_doc.EditBeatFraction(Pick(0, WORK_CELLS - 1));
      return;
    }
    if (kind >= 97) {  // what lies beyond shortened cells goes
      m_doc.RemoveEntriesBeyondFractionsRecorded();
      return;
    }
    m_editor.m_nMainGrid = Pick(0, 8);  // tempo change (sometimes a removal)
    m_values.tempos = {Chance(20) ? 0.0 : Pick(40, 300) + 0.5};
    const int step = TICKS_PER_CELL / GRID_DIVISIONS[m_editor.m_nMainGrid];
    m_doc.EditTempo(Pick(0, WORK_CELLS - 1), Pick(0, TICKS_PER_CELL - 1) / step * step);
  }

  // One edit of the kinds the menus and keys make.
  void CommandEdit() {
    const int kind = Pick(0, 99);
    const int last = CountLevel(m_doc, m_doc.m_nLevel, HASHED_CELLS).lastUsedCell;
    if (kind < 25) {
      if (last < WORK_CELLS + 8) m_doc.InsertCell(Pick(0, WORK_CELLS + 4));
    } else if (kind < 50) {
      m_doc.DeleteCell(Pick(0, WORK_CELLS + 4));
    } else if (kind < 60) {
      m_doc.ClearCell(Pick(0, WORK_CELLS - 1));
    } else if (kind < 68) {
      m_doc.ClearRecord(RecordIndex(Pick(0, WORK_CELLS - 1), Channel()));
    } else if (kind < 78) {
      int index, tick;
      if (ExistingNote(index, tick, 0, true)) {
        m_values.volumes = {Pick(0, 15)};
        m_doc.EditNoteVolume(index, tick);
      }
    } else if (kind < 84) {
      NoteArea area;
      area.firstTick = 0;
      area.lastTick = WORK_CELLS * TICKS_PER_CELL;
      area.lastCell = WORK_CELLS;
      m_values.pans = {Pick(0, 14)};
      m_doc.EditAreaPan(area);
    } else if (kind < 90) {
      m_doc.CopyLevel(m_doc.m_nLevel, Pick(0, LEVEL_COUNT - 1));
    } else if (kind < 95) {  // a header field typed, then left
      m_doc.m_header.SetBpm(static_cast<float>(Pick(60, 240)) + 0.333f);
      m_doc.CommitHeaderEdit();
    } else {
      m_doc.Recount();
      ExpectRecountAgrees();
    }
  }

  // The maintained counters of the current level against a count of its records.
  void ExpectCountersTrue(const char* when) {
    const LevelCount n = CountLevel(m_doc, m_doc.m_nLevel, HASHED_CELLS);
    ASSERT_EQ(m_doc.EventCount(), n.events) << when;
    ASSERT_EQ(m_doc.NoteCount(), n.notes) << when;
    ASSERT_EQ(m_doc.RecordCount(), n.recordsWithDivision) << when;
    ASSERT_GE(static_cast<int>(m_doc.LastCell()), n.lastUsedCell) << when;
    ASSERT_LE(m_doc.LastCell(), uint32_t{MAX_CELLS - 1}) << when;
    ASSERT_FALSE(n.offGridEntry) << when;
  }

  // After a recount the counters are exact, last cell and records included.
  void ExpectRecountAgrees() {
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      const LevelCount n = CountLevel(m_doc, level);
      ASSERT_EQ(m_doc.m_header.EventCount(level), n.events);
      ASSERT_EQ(m_doc.m_header.NoteCount(level), n.notes);
      ASSERT_EQ(m_doc.m_header.RecordCount(level), n.recordsWithEntries);
      ASSERT_EQ(n.recordsWithEntries, n.recordsWithDivision);
      ASSERT_EQ(static_cast<int>(m_doc.m_header.LastCell(level)), std::max(n.lastUsedCell, 0));
    }
  }

  // A quick fingerprint of the chart (divisions and entries of the hashed cells of every level)
  // and of the header.
  uint64_t Fingerprint() {
    // Four independent lanes keep the multiplier busy.
    uint64_t lane[4] = {1469598103934665603ull, 7, 11, 13};
    auto mix = [](uint64_t& h, uint64_t v) { h = (h ^ v) * 0x9E3779B97F4A7C15ull; };
    for (int level = 0; level < LEVEL_COUNT; ++level)
      for (int i = 0; i < HASHED_CELLS * CHANNELS_PER_CELL; ++i) {
        const CellChannel* rec = m_doc.GetLevelRecord(level, i);
        mix(lane[0], rec->division);
        uint64_t words[TICKS_PER_CELL / 2];
        std::memcpy(words, rec->ticks, sizeof words);
        for (int k = 0; k < TICKS_PER_CELL / 2; k += 4)
          for (int j = 0; j < 4; ++j) mix(lane[j], words[k + j]);
      }
    for (int off = 0; off < TVN_HEADER_SIZE; off += 4) mix(lane[off / 4 % 4], m_doc.m_header.U32(off));
    return lane[0] ^ (lane[1] * 3) ^ (lane[2] * 5) ^ (lane[3] * 7);
  }

  // The hashed cells of every level byte for byte (records beyond them stay empty, which the run
  // checks at its end), and the header.
  ChartImage Image() { return TakeImage(m_doc, HASHED_CELLS); }

  ScriptedValues m_values;

 private:
  std::mt19937 m_rng;
  EditorState m_editor;
  CBeatDeskDoc m_doc;
};

// Takes a snapshot of the chart after every step the document pushes (while `recording`).
struct StepSnapshots : ChartObserver {
  CBeatDeskDoc& doc;
  bool recording = false;
  std::vector<Chart> states;  // states[k]: the chart after k steps
  explicit StepSnapshots(CBeatDeskDoc& d) : doc(d), states{d.GetChart()} { doc.AddObserver(this); }
  ~StepSnapshots() override { doc.RemoveObserver(this); }
  void ChartChanged(const ChartChange&) override {
    if (!recording) return;
    states.resize(doc.UndoStepCount());  // the steps that could have been redone are gone
    states.push_back(doc.GetChart());
  }
};

void RunRandomWalk(uint32_t seed, int moves) {
  RandomEditor ed(seed);
  CBeatDeskDoc& doc = ed.Doc();
  StepSnapshots snapshots(doc);
  int edits = 0, undos = 0, redos = 0;
  for (int move = 0; move < moves; ++move) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " move " + std::to_string(move));
    const size_t position = doc.UndoStepCount();
    const int choice = ed.Pick(0, 99);
    if (choice < 60) {
      snapshots.recording = true;
      if (ed.Chance(75))
        ed.ViewEdit();
      else
        ed.CommandEdit();
      snapshots.recording = false;
      ++edits;
      if (doc.UndoStepCount() == position) {  // no step: nothing may have changed
        ASSERT_TRUE(doc.GetChart() == snapshots.states[position]) << "an edit without a step changed the chart";
      }
    } else if (choice < 82) {
      ASSERT_EQ(doc.Undo(), position > 0);
      if (position > 0) {
        ++undos;
        ASSERT_TRUE(doc.GetChart() == snapshots.states[position - 1]) << "undo to step " << position - 1;
      }
    } else {
      const bool canRedo = doc.RedoStepCount() > 0;
      ASSERT_EQ(doc.Redo(), canRedo);
      if (canRedo) {
        ++redos;
        ASSERT_TRUE(doc.GetChart() == snapshots.states[position + 1]) << "redo to step " << position + 1;
      }
    }
    if (ed.Chance(10)) doc.MakeLevelCurrent(ed.Pick(0, LEVEL_COUNT - 1));  // not an edit
    ASSERT_EQ(snapshots.states.size(), doc.UndoStepCount() + doc.RedoStepCount() + 1);
    ed.ExpectCountersTrue("after a move");
    if (::testing::Test::HasFatalFailure()) return;
  }
  // Undo everything: the empty chart the walk began with.
  while (doc.Undo()) {}
  EXPECT_TRUE(doc.GetChart() == snapshots.states[0]);
  while (doc.Redo()) {}
  EXPECT_TRUE(doc.GetChart() == snapshots.states.back());
  EXPECT_GT(edits, moves / 3);
  EXPECT_GT(undos, moves / 10);
  EXPECT_GT(redos, moves / 40);
}

TEST(RandomEdits, EveryUndoAndRedoLandsOnItsStepSeed1) { RunRandomWalk(1, 800); }
TEST(RandomEdits, EveryUndoAndRedoLandsOnItsStepSeed2) { RunRandomWalk(20240611, 800); }
TEST(RandomEdits, EveryUndoAndRedoLandsOnItsStepSeed3) { RunRandomWalk(77, 800); }

}  // namespace
