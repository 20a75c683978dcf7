/*
 * Holds the open chart and its paths, and keeps a clean snapshot and sample revision so edits are
 * noticed. Passes chart changes, note-figure changes and level changes to registered observers.
 * Each loop over the observers runs on a copy of the list. Note-figure notices are held back while
 * a FigureBatch is open, and one notice is sent when the last batch closes.
 */
#include "CBeatDeskDoc.h"

#include <algorithm>
#include <filesystem>

CBeatDeskDoc::CBeatDeskDoc() = default;

// Detaches the journal before the members are destroyed, so the chart no longer refers to it.
CBeatDeskDoc::~CBeatDeskDoc() { m_chart.AttachJournal(nullptr); }

void CBeatDeskDoc::CreateFirstDocument() {
  std::error_code ec;
  m_szWorkDir = std::filesystem::current_path(ec).string();
}

void CBeatDeskDoc::ClearChartData() {
  StepScope step(*this);  // outside a reset, emptying the chart is an edit like any other
  KeepPicturesInStep();
  m_chart = Chart{};
  m_szChartPath.clear();
  m_szSongImagePath.clear();
  m_szSmallImagePath.clear();
}

void CBeatDeskDoc::ResetChart() {
  // History is emptied after the clearing step, so that step cannot be undone either.
  ClearChartData();
  EmptyHistory();
}

// Takes the new chart without a StepScope. It then empties the history and returns to level 0, so
// no undo reaches back into the previous chart.
void CBeatDeskDoc::ReplaceChart(Chart chart, const std::string& path) {
  m_chart = std::move(chart);
  m_szChartPath = path;
  m_szSongImagePath.clear();
  m_szSmallImagePath.clear();
  m_nLevel = 0;
  EmptyHistory();
}

void CBeatDeskDoc::MarkClean(uint64_t sampleRevision) {
  m_cleanChart = m_chart;
  m_nCleanSampleRevision = sampleRevision;
  m_bForcedModified = false;
  m_committedHeader = m_header;  // what a save wrote into the header is no edit
}

// Compares against the snapshot, not a change flag: editing a chart and then editing it back
// counts as unmodified.
bool CBeatDeskDoc::IsModified(uint64_t sampleRevision) const {
  return m_bForcedModified || sampleRevision != m_nCleanSampleRevision || !(m_chart == m_cleanChart);
}

TickProbe CBeatDeskDoc::ProbeTick(int index, int tick, uint32_t word) const {
  const uint32_t entry = GetCellChannel(index)->ticks[tick];
  // Long-note ends and starts are tested before equality, so a word equal to a long-note entry
  // still reports its long kind.
  if (entry == 0) return PROBE_EMPTY;
  if (NoteKind(entry) == NOTE_KIND_LONG_END) return PROBE_LONG_END;
  if (NoteKind(entry) == NOTE_KIND_LONG_START) return PROBE_LONG_START;
  if (entry == word) return PROBE_SAME_NOTE;
  return PROBE_OTHER_NOTE;
}

void CBeatDeskDoc::AddObserver(ChartObserver* observer) {
  if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
    m_observers.push_back(observer);
}

void CBeatDeskDoc::RemoveObserver(ChartObserver* observer) {
  m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

void CBeatDeskDoc::NotifyChanged(const ChartChange& change) {
  // A copy: an observer may add or remove observers while it is told.
  const std::vector<ChartObserver*> observers = m_observers;
  // Observers removed during the loop are skipped; observers added during it are not told this
  // change.
  for (ChartObserver* observer : observers)
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end())
      observer->ChartChanged(change);
}

void CBeatDeskDoc::NotifyNoteFigures() {
  if (m_nFigureHold > 0) {
    m_bFiguresPending = true;
    return;
  }
  const std::vector<ChartObserver*> observers = m_observers;
  for (ChartObserver* o : observers) o->NoteFiguresChanged();
}

CBeatDeskDoc::FigureBatch::~FigureBatch() {
  // Only the last FigureBatch to close sends the single held-back notice.
  if (--m_doc.m_nFigureHold == 0 && m_doc.m_bFiguresPending) {
    m_doc.m_bFiguresPending = false;
    m_doc.NotifyNoteFigures();
  }
}

bool CBeatDeskDoc::MakeLevelCurrent(int level) {
  // An out-of-range level or the current level changes nothing and sends no notice.
  if (level < 0 || level >= LEVEL_COUNT || level == m_nLevel) return false;
  m_nLevel = level;
  const std::vector<ChartObserver*> observers = m_observers;
  for (ChartObserver* o : observers) o->CurrentLevelChanged(level);
  NotifyNoteFigures();
  return true;
}
