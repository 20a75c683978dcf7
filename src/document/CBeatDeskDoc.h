#pragma once
// The one document: three levels of 300 cells x 34 channels x 192 ticks, the 300-byte header,
// the pictures, the editor's view state and the undo/redo history.
//
// The chart is one block allocated at construction; editing never allocates (except history
// records). Every cell/channel accessor works on the current level m_nLevel.
//
// The members are defined in several files: CBeatDeskDoc.cpp (lifecycle, access, levels),
// DocRecount.cpp, DocEditing.cpp (entries and divisions), DocCells.cpp (cells and levels),
// DocHistory.cpp (undo and redo) and DocValueEdits.cpp (the value dialogs' edits).

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ChartHeader.h"
#include "ChartObserver.h"
#include "ChartTypes.h"
#include "ChartViewPort.h"
#include "HistoryRing.h"
#include "SampleSelection.h"
#include "UndoRecord.h"
#include "ValuePrompter.h"

// A rectangle of the chart for the selection's volume and pan edits: channels, absolute ticks
// (cell * 192 + tick) and the cells walked, all inclusive.
struct NoteArea {
  int firstChannel = FIRST_LANE_CHANNEL, lastChannel = LAST_CHANNEL;
  int firstTick = 0, lastTick = 0;
  int firstCell = 0, lastCell = 0;
};

class CBeatDeskDoc {
 public:
  CBeatDeskDoc();
  ~CBeatDeskDoc();
  CBeatDeskDoc(const CBeatDeskDoc&) = delete;
  CBeatDeskDoc& operator=(const CBeatDeskDoc&) = delete;

  // The framework's first new-document step: history slots, working folder, write mode,
  // labels and long-note bars on.
  void CreateFirstDocument();
  // Empties chart, header, paths, pictures and history; keeps the view state.
  void ResetChart();
  // Zeroes banks, header, chart and picture paths and frees the pictures (after releasing the
  // display handles of every level). Shared by ResetChart and the chart readers.
  void ClearChartData();

  // --- model access (current level) ---
  CellChannel* GetCellChannel(int index) { return index < 0 ? nullptr : &Bank()[index]; }
  const CellChannel* GetCellChannel(int index) const { return index < 0 ? nullptr : &Bank()[index]; }
  CellChannel* GetLevelRecord(int level, int index) { return &m_banks[level * RECORDS_PER_LEVEL + index]; }
  const CellChannel* GetLevelRecord(int level, int index) const {
    return &m_banks[level * RECORDS_PER_LEVEL + index];
  }
  int ProbeTick(int index, int tick, uint32_t word) const;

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

  void ReleaseDisplayHandles();
  void ReleaseAllDisplayHandles();  // every level, the current level restored
  // Makes `level` current the way the level choice does (the old level's display handles are
  // released first) and tells the observer. False when it already was current or is no level.
  bool MakeLevelCurrent(int level);

  // Removes, in every level, the entries that lie beyond their cell's beat fraction (with their
  // long-note partners), before anything counts or writes the level.
  void RemoveEntriesBeyondFractions();
  void RemoveEntriesBeyondFractionsOfLevel();
  void Recount();

  // --- editing (current level) ---
  bool PutNote(int index, int tick, NoteWord word, DisplayHandle handle);
  bool PutValue(int index, int tick, float value, DisplayHandle handle);
  int MergeDivision(int index, int division);
  static int CombineDivisions(int a, int b);
  NoteWord RemoveNote(int index, int tick, HistoryTarget target);
  void RemoveLongNotePartner(int index, int tick, HistoryTarget target);
  // Where the partner of the long-note mark at (index, tick) is (see RemoveLongNotePartner for
  // the search). False when there is none or the entry is no long-note mark.
  bool FindLongNotePartner(int index, int tick, int& partnerIndex, int& partnerTick) const;
  // Clears exactly one entry: its sprite goes and the counters drop at once, but a long-note
  // partner stays (moving a long-note end clears the old end this way). Returns the old entry.
  uint32_t ClearEntry(int index, int tick);
  void ClearRecord(int index);
  void ClearCell(int cell);
  // Both refuse cells 299 and above. InsertCell also refuses when the level's last cell 299 holds
  // an entry (it would have to move to a cell that does not exist). Returns whether it was done.
  bool InsertCell(int cell);
  bool DeleteCell(int cell);
  void CopyLevel(int source, int target);
  void SetLineSpacing(int spacing);

  // --- the value dialogs' edits (current level); false when cancelled or not applicable ---
  // Beat fraction of `cell`; y is the screen row of its tick 0 (for the value sprite).
  bool EditBeatFraction(int cell, int y);
  // Tempo change at (cell, tick); 0 or a value of 1000 or more removes the change.
  bool EditTempo(int cell, int tick, int y);
  // Volume or pan of the plain note or long-note start at (index, tick). No history.
  bool EditNoteVolume(int index, int tick, int y);
  bool EditNotePan(int index, int tick, int y);
  // Volume or pan of every note in the area except long-note ends. No history. Returns the
  // number of notes changed (0 when cancelled).
  int EditAreaVolume(const NoteArea& area);
  int EditAreaPan(const NoteArea& area);
  // The word a new note gets from the selected sample and the volume and pan boxes (0: no sample
  // selected).
  NoteWord NewNoteWord(uint32_t kind = NOTE_KIND_PLAIN) const;

  // --- history ---
  void PushUndoRecord(UndoRecord record, int stepSize);
  void PushRedoRecord(UndoRecord record, int stepSize);
  // Closes an edit step; lastCellBefore is the level's last cell before the edit (-1: unknown).
  void PushUndoStep(int n, int lastCellBefore = -1);
  void PushRedoStep(int n);
  void EmptyHistory();
  // Walk the history one step back or forward; false when there was nothing to do (the view is
  // redrawn either way). The step's level is made current first. Playback must be stopped.
  bool Undo();
  bool Redo();

  // --- collaborators (not owned) ---
  void SetNoteSpriteLayer(NoteSpriteLayer* layer) { m_pNoteLayer = layer; }
  void SetObserver(ChartObserver* observer) { m_pObserver = observer; }
  void SetViewPort(ChartViewPort* view) { m_pView = view; }
  void SetValuePrompter(ValuePrompter* prompter) { m_pValuePrompter = prompter; }
  void SetSampleSelection(SampleSelection* selection) { m_pSampleSelection = selection; }
  ChartViewPort* ViewPort() const { return m_pView; }
  void RemoveSprite(DisplayHandle& handle) {
    if (!handle) return;
    if (m_pNoteLayer) m_pNoteLayer->RemoveNoteSprite(handle);
    handle = nullptr;
  }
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
  int m_nLineSpacing = 1;
  int m_nCellHeight = 192;
  int m_nBeatHeight = 48;
  int m_nEditMode = 1;   // 0 edit (select and move), 1 write, 2 delete
  int m_nPlayState = 0;  // 0 stopped, 1 playing from the current position, 2 from the start
  bool m_bShowNoteInfo = false;
  bool m_bShowLongNoteBars = false;
  int m_nMainGrid = 0;
  int m_nAuxGrid = 3;
  int m_nVolumeChoice = 0;
  int m_nPanChoice = 7;
  int m_nLevel = 0;
  int m_nLabelMode = 0;
  int m_anGridPixels[GRID_CHOICES] = {};
  static constexpr const int (&m_anGridDivisions)[GRID_CHOICES] = GRID_DIVISIONS;

  ChartHeader m_header;
  float m_afDifficulty[18] = {};
  std::string m_szChartPath;
  std::string m_szWorkDir;
  std::string m_szSongImagePath;
  std::vector<uint8_t> m_pSongImage;  // empty = no song image
  std::string m_szSmallImagePath;
  std::vector<uint8_t> m_pSmallImage;  // empty = no small image
  HistoryRing<UndoRecord> m_undoRecords, m_redoRecords;
  HistoryRing<HistoryStep> m_undoSteps, m_redoSteps;
  std::mutex m_lock;
  bool m_bWithSoundLibrary = true;
  std::string m_szLastDir;

 private:
  friend class EditRecorder;

  struct BankDeleter {
    void operator()(CellChannel* p) const;
  };
  // LEVEL_COUNT banks of RECORDS_PER_LEVEL records, one block.
  std::unique_ptr<CellChannel[], BankDeleter> m_banks;
  NoteSpriteLayer* m_pNoteLayer = nullptr;
  ChartObserver* m_pObserver = nullptr;
  ChartViewPort* m_pView = nullptr;
  ValuePrompter* m_pValuePrompter = nullptr;
  SampleSelection* m_pSampleSelection = nullptr;
  int m_nFigureHold = 0;
  bool m_bFiguresPending = false;

  // Runs f with `level` current (for walks over other levels; nothing is released or told).
  template <class F>
  void InLevel(int level, F&& f) {
    const int saved = m_nLevel;
    m_nLevel = level;
    f();
    m_nLevel = saved;
  }
  template <class F>
  void ForEachLevel(F&& f) {
    for (int level = 0; level < LEVEL_COUNT; ++level) InLevel(level, [&] { f(level); });
  }
  CellChannel* Bank() { return &m_banks[m_nLevel * RECORDS_PER_LEVEL]; }
  const CellChannel* Bank() const { return &m_banks[m_nLevel * RECORDS_PER_LEVEL]; }
  void ClearPartner(int index, int tick, HistoryTarget target);
  // Stores a word at a tick whose record already has a division holding it: the old entry is
  // cleared exactly (no partner search), the counters and the last cell follow.
  void StoreEntry(int index, int tick, uint32_t word, DisplayHandle handle);
  // Sets the record's division to 0 after clearing every entry exactly; recordCount follows.
  void EmptyRecord(int index);
  // Lowers the record's division to `division` when every entry lies on that grid.
  void RestoreDivision(int index, int division);
  // Applies a history record to the current level; with `inverse`, fills it with what the
  // record overwrote (the redo record of an undo).
  bool ApplyHistoryRecord(const UndoRecord& record, UndoRecord* inverse);
  bool CellHoldsEntries(int cell) const;
  void LowerLastCellTo(int cell);
  void ShowHistoryChange(bool levelChanged, bool fractionTouched);
  bool EditNoteNibble(int index, int tick, int y, bool volume);
  int EditAreaNibble(const NoteArea& area, bool volume);
};
