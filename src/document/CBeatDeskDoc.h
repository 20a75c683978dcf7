#pragma once
// The one document: the chart (header, three levels, pictures), the current level, the
// undo/redo history, and the paths the chart came from. The editor's settings live in the
// session's EditorState; the view keeps its own sprites.
//
// Every cell/channel accessor works on the current level m_nLevel. Edits keep the header's
// counters in step (through the chart's LevelEdit) and tell the observer when the current
// level's note count or last cell changed.
//
// The members are defined in several files: CBeatDeskDoc.cpp (lifecycle, access, levels),
// DocEditing.cpp (entries, cells, recount), DocHistory.cpp (undo and redo),
// DocValueEdits.cpp (the value dialogs' edits) and DocFiles.cpp (loading and saving).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Chart.h"
#include "ChartObserver.h"
#include "ChartViewPort.h"
#include "EditorState.h"
#include "EditHistory.h"
#include "SampleSelection.h"
#include "ValuePrompter.h"

// A rectangle of the chart for the selection's volume and pan edits: channels, absolute ticks
// (cell * 192 + tick) and the cells walked, all inclusive.
struct NoteArea {
  int firstChannel = FIRST_LANE_CHANNEL, lastChannel = LAST_CHANNEL;
  int firstTick = 0, lastTick = 0;
  int firstCell = 0, lastCell = 0;
};

// What ProbeTick finds at a tick.
enum TickProbe : int {
  PROBE_EMPTY = 0,
  PROBE_OTHER_NOTE = 1,  // a plain note with another word
  PROBE_SAME_NOTE = 2,   // a plain note with exactly the probed word
  PROBE_LONG_START = 3,
  PROBE_LONG_END = 4,
};

class CBeatDeskDoc {
 public:
  CBeatDeskDoc();
  ~CBeatDeskDoc();
  CBeatDeskDoc(const CBeatDeskDoc&) = delete;
  CBeatDeskDoc& operator=(const CBeatDeskDoc&) = delete;

  // The framework's first new-document step: the working folder is remembered.
  void CreateFirstDocument();
  // Empties chart, header, paths, pictures and history; level 0 becomes current.
  void ResetChart();
  // Empties the chart, its paths and pictures (the history stays).
  void ClearChartData();
  // Puts a chart that was read whole in place of the current one: level 0 current, the history
  // emptied, `path` remembered. The caller redraws.
  void ReplaceChart(Chart chart, const std::string& path);

  // --- the chart ---
  const Chart& GetChart() const { return m_chart; }
  // For whole-chart work that keeps the counters itself (readers, tools); edits of the current
  // level go through the members below.
  Chart& MutableChart() { return m_chart; }

  // --- model access (current level) ---
  const CellChannel* GetCellChannel(int index) const {
    return index < 0 ? nullptr : &m_chart.Record(m_nLevel, index);
  }
  const CellChannel* GetLevelRecord(int level, int index) const { return &m_chart.Record(level, index); }
  TickProbe ProbeTick(int index, int tick, uint32_t word) const;

  uint32_t EventCount() const { return m_header.EventCount(m_nLevel); }
  uint32_t NoteCount() const { return m_header.NoteCount(m_nLevel); }
  uint32_t LastCell() const { return m_header.LastCell(m_nLevel); }
  uint32_t RecordCount() const { return m_header.RecordCount(m_nLevel); }
  uint16_t LevelNumber() const { return m_header.LevelNumber(m_nLevel); }
  void SetEventCount(uint32_t v) { m_header.SetEventCount(m_nLevel, v); }
  void SetNoteCount(uint32_t v) { m_header.SetNoteCount(m_nLevel, v); }
  void SetLastCell(uint32_t v) { m_header.SetLastCell(m_nLevel, v); }
  void SetRecordCount(uint32_t v) { m_header.SetRecordCount(m_nLevel, v); }
  void SetLevelNumber(uint16_t v) { m_header.SetLevelNumber(m_nLevel, v); }

  // Makes `level` current the way the level choice does and tells the observer. False when it
  // already was current or is no level.
  bool MakeLevelCurrent(int level);

  // Removes, in every level, the entries that lie beyond their cell's beat fraction (with their
  // long-note partners), without history. Returns how many went.
  int RemoveEntriesBeyondFractions();
  // The writer's rule as an edit (lanes and background lose entries, tempo and beat fraction
  // stay): one undo step per level that lost entries. Returns how many went and,
  // through `firstCell`, the first cell that lost one (-1: none).
  int RemoveEntriesBeyondFractionsRecorded(int* firstCell = nullptr);
  void Recount();

  // --- editing (current level) ---
  bool PutNote(int index, int tick, NoteWord word);
  bool PutValue(int index, int tick, float value);
  // The division the record gets when `division` merges into it (0: the main grid's); an empty
  // record counts as a new record. Does not store it.
  int MergeDivision(int index, int division);
  static int CombineDivisions(int a, int b) { return LevelEdit::CombineDivisions(a, b); }
  NoteWord RemoveNote(int index, int tick);
  // Clears the plain notes of the record between two ticks (inclusive); long-note marks stay.
  int RemovePlainNotesInRange(int index, int from, int to);
  // Where the partner of the long-note mark at (index, tick) is. False when there is none or
  // the entry is no long-note mark.
  bool FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const;
  // Whether (index, tick) lies inside the body of a long note of its key lane, strictly between
  // its start and its end: no note may be written there. Gives the start's place when it does.
  bool InLongNoteBody(int index, int tick, int& startIndex, int& startTick) const;
  // Whether any entry lies strictly between absolute ticks `from` and `to` of a channel.
  bool EntryBetween(int channel, int from, int to) const;
  // Clears exactly one entry: the counters drop at once, but a long-note partner stays (moving a
  // long-note end clears the old end this way). Returns the old entry.
  uint32_t ClearEntry(int index, int tick);
  // Sets a record's division directly (a drop merges the block's division first).
  void SetDivision(int index, int division);
  // Replaces a note word in place: the counters do not change (volume and pan edits).
  void ReplaceWord(int index, int tick, NoteWord word);
  void ClearRecord(int index);
  void ClearCell(int cell);
  // Both refuse cells 299 and above. InsertCell also refuses when the level's last cell 299 holds
  // an entry (it would have to move to a cell that does not exist). Returns whether it was done.
  bool InsertCell(int cell);
  bool DeleteCell(int cell);
  void CopyLevel(int source, int target);

  // --- the value dialogs' edits (current level); false when cancelled or not applicable ---
  bool EditBeatFraction(int cell);
  // Tempo change at (cell, tick); 0 or a value of 1000 or more removes the change.
  bool EditTempo(int cell, int tick);
  // Volume or pan of the plain note or long-note start at (index, tick): one step.
  bool EditNoteVolume(int index, int tick);
  bool EditNotePan(int index, int tick);
  // Volume or pan of every note in the area except long-note ends, one step. Returns the
  // number of notes changed (0 when cancelled).
  int EditAreaVolume(const NoteArea& area);
  int EditAreaPan(const NoteArea& area);
  // The word a new note gets from the selected sample and the volume and pan boxes (0: no sample
  // selected).
  NoteWord NewNoteWord(uint32_t kind = NOTE_KIND_PLAIN) const;

  // --- history ---
  // Every change of the chart is made inside a step: the step keeps what the records, the
  // header and (when announced) the pictures held before, and undo puts exactly that back.
  // Steps nest: only the outermost one closes the undo step. Every editing member below opens
  // one of its own, so a bare call is one undo step and calls inside a StepScope are one
  // together. A step that changed nothing leaves no undo step.
  class StepScope {
   public:
    explicit StepScope(CBeatDeskDoc& doc) : m_doc(doc) { m_doc.BeginStep(); }
    ~StepScope() { m_doc.EndStep(); }
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

   private:
    CBeatDeskDoc& m_doc;
  };
  void BeginStep();
  void EndStep();
  // The pictures are about to change within the open step (they are kept only when announced).
  void KeepPicturesInStep();
  // Empties both histories (a chart was opened or made).
  void EmptyHistory();
  // The header fields typed since the last step (the information page writes them into the
  // header at once) become one undo step of their own; nothing when the header is unchanged.
  // The page calls it when a field is left or Enter is pressed.
  void CommitHeaderEdit();
  // Walk the history one step back or forward; false when there was nothing to do. The step's
  // level is made current first. Playback must be stopped.
  bool Undo();
  bool Redo();
  size_t UndoStepCount() const { return m_history.UndoCount(); }
  size_t RedoStepCount() const { return m_history.RedoCount(); }
  const EditHistory& History() const { return m_history; }
  // The most steps kept and the most record memory they may hold; a full history drops whole
  // oldest steps.
  void SetHistoryLimits(size_t steps, size_t bytes) { m_history.SetLimits(steps, bytes); }

  // --- modified state ---
  // Takes the chart as it is now, with the samples' revision (SampleCatalogues::Revision), as
  // what was last opened or saved.
  void MarkClean(uint64_t sampleRevision);
  // The chart counts as modified until the next MarkClean, whatever it holds (a restored copy
  // has never been saved where its path points).
  void MarkModified() { m_bForcedModified = true; }
  // Whether the chart (header, the entries of every level, pictures) or the samples differ from
  // what the last MarkClean took. Undoing back to that state reads as unmodified. Cheap while
  // the chart shares most records with the clean copy: shared records compare by address.
  bool IsModified(uint64_t sampleRevision) const;
  // Hears every edit step closed, every undo and redo, and every word changed in place (volume
  // and pan edits keep no history): whatever shows the modified state looks again. It may come
  // once per note of a large edit, so it should only schedule the look.
  void SetEditHook(std::function<void()> hook) { m_editHook = std::move(hook); }

  // --- collaborators (not owned) ---
  // Observers hear every change (ChartChanged), figure change and level change. Not owned;
  // an observer removes itself before it goes.
  void AddObserver(ChartObserver* observer);
  void RemoveObserver(ChartObserver* observer);
  // Tells every observer what changed, in the order they were added (the edits do this
  // themselves; a tool that rewrote the chart behind the document's back says so here).
  void NotifyChanged(const ChartChange& change);
  void SetViewPort(ChartViewPort* view) { m_pView = view; }
  void SetValuePrompter(ValuePrompter* prompter) { m_pValuePrompter = prompter; }
  void SetSampleSelection(SampleSelection* selection) { m_pSampleSelection = selection; }
  // The grid, volume and pan choices new notes take (null: the defaults).
  void SetEditorState(const EditorState* state) { m_pEditor = state; }
  ChartViewPort* ViewPort() const { return m_pView; }
  void NotifyNoteFigures();

  // Holds back NoteFiguresChanged while it lives and sends it once at the end when the figures
  // changed meanwhile: an edit of many notes refreshes the page once.
  class FigureBatch {
   public:
    explicit FigureBatch(CBeatDeskDoc& doc) : m_doc(doc) { ++m_doc.m_nFigureHold; }
    ~FigureBatch();
    FigureBatch(const FigureBatch&) = delete;
    FigureBatch& operator=(const FigureBatch&) = delete;

   private:
    CBeatDeskDoc& m_doc;
  };

  // --- members, with the names the rest of the editor uses ---
  int m_nLevel = 0;
  Chart m_chart;
  // The chart's header and pictures, by the names the editor uses.
  ChartHeader& m_header = m_chart.m_header;
  std::vector<uint8_t>& m_pSongImage = m_chart.m_pSongImage;
  std::vector<uint8_t>& m_pSmallImage = m_chart.m_pSmallImage;
  float m_afDifficulty[18] = {};
  std::string m_szChartPath;
  std::string m_szWorkDir;
  std::string m_szSongImagePath;
  std::string m_szSmallImagePath;
  bool m_bWithSoundLibrary = true;
  std::string m_szLastDir;

 private:
  friend class EditRecorder;

  std::vector<ChartObserver*> m_observers;
  EditHistory m_history;
  SlotJournal m_journal;
  int m_nStepDepth = 0;
  uint32_t m_nEpoch = 0;
  HistoryStep m_openStep;
  // The header as the last step, undo, redo, load or save left it: typed fields that differ
  // from it are an edit not yet in the history.
  ChartHeader m_committedHeader;
  // Pushes a closed step, empties the redo history and tells the observers.
  void PushStep(HistoryStep step);
  ChartViewPort* m_pView = nullptr;
  ValuePrompter* m_pValuePrompter = nullptr;
  SampleSelection* m_pSampleSelection = nullptr;
  const EditorState* m_pEditor = nullptr;
  int m_nFigureHold = 0;
  bool m_bFiguresPending = false;
  // The chart as last opened or saved; it shares its records with m_chart until either writes.
  Chart m_cleanChart;
  uint64_t m_nCleanSampleRevision = 0;
  bool m_bForcedModified = false;
  std::function<void()> m_editHook;
  void EditDone() {
    if (m_editHook) m_editHook();
  }

  LevelEdit Edit() { return LevelEdit(m_chart, m_nLevel); }
  LevelEdit Edit() const { return LevelEdit(const_cast<Chart&>(m_chart), m_nLevel); }
  // Runs an edit of the current level and tells the observer when its figures changed.
  // The edit is a step of its own unless a step is already open.
  template <class F>
  auto Edited(F&& f) {
    StepScope step(*this);
    const uint32_t notes = NoteCount(), last = LastCell();
    auto result = f(Edit());
    if (NoteCount() != notes || LastCell() != last) NotifyNoteFigures();
    return result;
  }
  void EmptyRecord(int index);
  void RestoreDivision(int index, int division);
  // Exchanges what the step kept with what the chart holds: undo and redo are the same move.
  void SwapStep(HistoryStep& step);
  bool WalkHistory(bool back);
  bool EditNoteNibble(int index, int tick, bool volume);
  int EditAreaNibble(const NoteArea& area, bool volume);
};
