#include "CBeatDeskDoc.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>

void CBeatDeskDoc::BankDeleter::operator()(CellChannel* p) const { std::free(p); }

CBeatDeskDoc::CBeatDeskDoc() {
  // calloc: the 70 MB chart is zero from the start and its pages are touched only when used.
  void* block = std::calloc(static_cast<size_t>(LEVEL_COUNT) * RECORDS_PER_LEVEL, sizeof(CellChannel));
  if (!block) throw std::bad_alloc();
  m_banks.reset(static_cast<CellChannel*>(block));
  SetLineSpacing(1);
}

CBeatDeskDoc::~CBeatDeskDoc() {
  m_undoRecords.Free();
  m_redoRecords.Free();
  m_undoSteps.Free();
  m_redoSteps.Free();
}

void CBeatDeskDoc::CreateFirstDocument() {
  m_undoRecords.Allocate(UNDO_RECORD_CAPACITY);
  m_redoRecords.Allocate(UNDO_RECORD_CAPACITY);
  m_undoSteps.Allocate(UNDO_STEP_CAPACITY);
  m_redoSteps.Allocate(UNDO_STEP_CAPACITY);
  std::error_code ec;
  m_szWorkDir = std::filesystem::current_path(ec).string();
  m_nEditMode = 1;
  m_bShowNoteInfo = true;
  m_bShowLongNoteBars = true;
}

void CBeatDeskDoc::ClearChartData() {
  ReleaseAllDisplayHandles();
  // Only records in use hold anything: an empty record (division 0) has no entries, and the
  // release above nulled the handles of every cell up to the last one. Touching only used
  // records keeps a load or New of a small chart from writing 70 MB.
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const uint32_t last = m_header.LastCell(level);
    for (int i = 0; i < RECORDS_PER_LEVEL; ++i) {
      CellChannel* rec = GetLevelRecord(level, i);
      if (rec->division == 0 && rec->channel == 0) continue;
      std::memset(rec->ticks, 0, sizeof rec->ticks);
      if (static_cast<uint32_t>(CellOf(i)) > last) std::memset(rec->handles, 0, sizeof rec->handles);
      rec->division = 0;
      rec->channel = 0;
    }
  }
  m_header.Clear();
  m_szChartPath.clear();
  m_szSongImagePath.clear();
  m_szSmallImagePath.clear();
  std::vector<uint8_t>().swap(m_pSongImage);
  std::vector<uint8_t>().swap(m_pSmallImage);
}

void CBeatDeskDoc::ResetChart() {
  ClearChartData();
  EmptyHistory();
}

int CBeatDeskDoc::ProbeTick(int index, int tick, uint32_t word) const {
  const uint32_t entry = GetCellChannel(index)->ticks[tick];
  if (entry == 0) return 0;
  if (NoteKind(entry) == NOTE_KIND_LONG_END) return 4;
  if (NoteKind(entry) == NOTE_KIND_LONG_START) return 3;
  if (entry == word) return 2;
  return 1;
}

void CBeatDeskDoc::NotifyNoteFigures() {
  if (m_nFigureHold > 0) {
    m_bFiguresPending = true;
    return;
  }
  if (m_pObserver) m_pObserver->NoteFiguresChanged();
}

CBeatDeskDoc::FigureBatch::~FigureBatch() {
  if (--m_doc.m_nFigureHold == 0 && m_doc.m_bFiguresPending) {
    m_doc.m_bFiguresPending = false;
    m_doc.NotifyNoteFigures();
  }
}

void CBeatDeskDoc::ReleaseDisplayHandles() {
  const int last = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);
  for (int c = 0; c <= last; ++c) {
    for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
      CellChannel* rec = GetCellChannel(RecordIndex(c, ch));
      if (rec->division == 0) continue;
      const int step = rec->Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) RemoveSprite(rec->handles[t]);
    }
  }
}

void CBeatDeskDoc::ReleaseAllDisplayHandles() {
  ForEachLevel([this](int) { ReleaseDisplayHandles(); });
}

bool CBeatDeskDoc::MakeLevelCurrent(int level) {
  if (level < 0 || level >= LEVEL_COUNT || level == m_nLevel) return false;
  ReleaseDisplayHandles();
  m_nLevel = level;
  if (m_pObserver) m_pObserver->CurrentLevelChanged(level);
  NotifyNoteFigures();
  return true;
}

void CBeatDeskDoc::SetLineSpacing(int spacing) {
  spacing = std::clamp(spacing, 1, 8);  // "1X".."8X"
  m_nLineSpacing = spacing;
  m_nCellHeight = TICKS_PER_CELL * spacing;
  m_nBeatHeight = TICKS_PER_BEAT * spacing;
  for (int i = 0; i < GRID_CHOICES; ++i) m_anGridPixels[i] = m_nCellHeight / GRID_DIVISIONS[i];
  if (m_pView) {
    m_pView->Refresh(1, 1);
    m_pView->TakeKeyboardFocus();
  }
}
