#pragma once
// The one document: three levels of 300 cells x 34 channels x 192 ticks, the 300-byte header,
// the pictures, the editor's view state and the undo/redo history.
//
// The chart is one block allocated at construction; editing never allocates (except history
// records). Every cell/channel accessor works on the current level m_nLevel.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ChartHeader.h"
#include "ChartObserver.h"
#include "ChartTypes.h"
#include "HistoryRing.h"
#include "UndoRecord.h"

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
  CellChannel* GetCellChannel(int index);
  const CellChannel* GetCellChannel(int index) const;
  CellChannel* GetLevelRecord(int level, int index) { return &m_banks[level * RECORDS_PER_LEVEL + index]; }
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
  void ClearRecord(int index);
  void SetLineSpacing(int spacing);

  // --- history ---
  void PushUndoRecord(UndoRecord record, int stepSize);
  void PushRedoRecord(UndoRecord record, int stepSize);
  void PushUndoStep(int n);
  void PushRedoStep(int n);
  void EmptyHistory();

  // --- collaborators (not owned) ---
  void SetNoteSpriteLayer(NoteSpriteLayer* layer) { m_pNoteLayer = layer; }
  void SetObserver(ChartObserver* observer) { m_pObserver = observer; }
  void RemoveSprite(DisplayHandle& handle);
  void NotifyNoteFigures();

  // --- members, with the names the rest of the editor uses ---
  int m_nLineSpacing = 1;
  int m_nCellHeight = 192;
  int m_nBeatHeight = 48;
  int m_nEditMode = 1;  // 0 edit (select and move), 1 write, 2 delete
  int m_nPlayState = 0; // 0 stopped, 1 playing from the current position, 2 from the start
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
  std::vector<uint8_t> m_pSongImage;   // empty = no song image
  std::string m_szSmallImagePath;
  std::vector<uint8_t> m_pSmallImage;  // empty = no small image
  HistoryRing<UndoRecord> m_undoRecords, m_redoRecords;
  HistoryRing<HistoryStep> m_undoSteps, m_redoSteps;
  std::mutex m_lock;
  bool m_bWithSoundLibrary = true;
  std::string m_szLastDir;

private:
  struct BankDeleter {
    void operator()(CellChannel* p) const;
  };
  // LEVEL_COUNT banks of RECORDS_PER_LEVEL records, one block.
  std::unique_ptr<CellChannel[], BankDeleter> m_banks;
  NoteSpriteLayer* m_pNoteLayer = nullptr;
  ChartObserver* m_pObserver = nullptr;

  CellChannel* Bank() { return &m_banks[m_nLevel * RECORDS_PER_LEVEL]; }
  const CellChannel* Bank() const { return &m_banks[m_nLevel * RECORDS_PER_LEVEL]; }
  void ClearPartner(int index, int tick, HistoryTarget target);
};
