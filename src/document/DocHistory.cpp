// Edit steps, undo and redo.
//
// A step attaches the chart's journal: the first change of each record slot keeps what the slot
// held. When the outermost step closes, the saves whose records did not really change are given
// their old records back (so an edit that changed nothing leaves no step and shares nothing
// new), and what remains is one undo step with the header from before. Undo and redo exchange
// a step's records, header and pictures with the chart's: exact by construction, and a slot the
// step never touched is never written.

#include <algorithm>
#include <cstring>

#include "CBeatDeskDoc.h"

namespace {
bool SameHeader(const ChartHeader& a, const ChartHeader& b) {
  return std::memcmp(a.Data(), b.Data(), TVN_HEADER_SIZE) == 0;
}

bool SameContent(const CellChannel* a, const CellChannel* b) {
  if (a == b) return true;
  const CellChannel& x = a ? *a : ChartLevel::EmptyRecord(b->channel);
  const CellChannel& y = b ? *b : ChartLevel::EmptyRecord(a->channel);
  return x.division == y.division && std::memcmp(x.ticks, y.ticks, sizeof x.ticks) == 0;
}

// The cells and kind of change a step's saves name, added to what the step's edits said.
ChartChange ChangeOf(const HistoryStep& step, bool headerChanged) {
  ChartChange change{step.change.what, step.level, MAX_CELLS, -1};
  for (const SlotSave& save : step.saves) {
    const int cell = CellOf(save.index);
    change.firstCell = std::min(change.firstCell, cell);
    change.lastCell = std::max(change.lastCell, cell);
    change.level = save.level;
    change.what |= ChannelOf(save.index) <= CHANNEL_BPM ? ChartChange::GRID : ChartChange::NOTES;
  }
  if (change.lastCell < 0) change.firstCell = change.lastCell = 0;
  if (change.Has(ChartChange::CELLS) || change.Has(ChartChange::LEVEL)) change.lastCell = MAX_CELLS - 1;
  if (headerChanged) change.what |= ChartChange::HEADER;
  if (step.pictures) change.what |= ChartChange::PICTURES;
  return change;
}
}  // namespace

void CBeatDeskDoc::BeginStep() {
  if (m_nStepDepth == 0) CommitHeaderEdit();  // a field typed and not yet left is a step of its own
  if (m_nStepDepth++ > 0) return;
  ++m_nFigureHold;
  m_openStep = HistoryStep{};
  m_openStep.level = m_nLevel;
  m_openStep.header = m_header;
  m_journal.saves.clear();
  m_journal.epoch = ++m_nEpoch;
  m_chart.AttachJournal(&m_journal);
}

void CBeatDeskDoc::KeepPicturesInStep() {
  if (m_nStepDepth == 0 || m_openStep.pictures) return;
  m_openStep.pictures = true;
  m_openStep.songImage = m_pSongImage;
  m_openStep.smallImage = m_pSmallImage;
}

void CBeatDeskDoc::EndStep() {
  if (m_nStepDepth == 0 || --m_nStepDepth > 0) return;
  m_chart.AttachJournal(nullptr);
  HistoryStep step = std::move(m_openStep);
  m_openStep = HistoryStep{};
  // Slots written back to what they held are given their old record again; the rest stay in
  // the journal's list, which becomes the step's.
  size_t kept = 0;
  for (SlotSave& save : m_journal.saves) {
    ChartLevel& level = m_chart.m_levels[save.level];
    if (SameContent(save.record.get(), level.SlotAddress(save.index))) {
      level.SwapSlot(save.index, save.record);
      continue;
    }
    if (&m_journal.saves[kept] != &save) m_journal.saves[kept] = std::move(save);
    ++kept;
  }
  m_journal.saves.resize(kept);
  step.saves.swap(m_journal.saves);
  if (step.pictures && step.songImage == m_pSongImage && step.smallImage == m_pSmallImage) {
    step.pictures = false;
    step.songImage.clear();
    step.smallImage.clear();
  }
  const bool headerChanged = !SameHeader(step.header, m_header);
  if (!step.saves.empty() || headerChanged || step.pictures) {
    step.change = ChangeOf(step, headerChanged);
    PushStep(std::move(step));
  }
  // Figures held back during the step are told now, after the change notice.
  if (--m_nFigureHold == 0 && m_bFiguresPending) {
    m_bFiguresPending = false;
    NotifyNoteFigures();
  }
}

void CBeatDeskDoc::PushStep(HistoryStep step) {
  const ChartChange change = step.change;
  m_history.Push(std::move(step), m_journal.saves);
  m_committedHeader = m_header;
  NotifyChanged(change);
  EditDone();
}

void CBeatDeskDoc::CommitHeaderEdit() {
  if (m_nStepDepth > 0 || SameHeader(m_committedHeader, m_header)) return;
  HistoryStep step;
  step.level = m_nLevel;
  step.header = m_committedHeader;
  step.change = ChartChange{ChartChange::HEADER, m_nLevel, 0, 0};
  PushStep(std::move(step));
}

void CBeatDeskDoc::EmptyHistory() {
  m_history.Clear();
  m_committedHeader = m_header;
}

void CBeatDeskDoc::SwapStep(HistoryStep& step) {
  for (SlotSave& save : step.saves) m_chart.m_levels[save.level].SwapSlot(save.index, save.record);
  std::swap(m_chart.m_header, step.header);
  if (step.pictures) {
    m_pSongImage.swap(step.songImage);
    m_pSmallImage.swap(step.smallImage);
  }
  m_committedHeader = m_header;
}

bool CBeatDeskDoc::Undo() { return WalkHistory(true); }
bool CBeatDeskDoc::Redo() { return WalkHistory(false); }

bool CBeatDeskDoc::WalkHistory(bool back) {
  CommitHeaderEdit();
  HistoryStep* step = back ? m_history.NextUndo() : m_history.NextRedo();
  if (!step) return false;
  FigureBatch batch(*this);
  const bool levelChanged = MakeLevelCurrent(step->level);
  SwapStep(*step);
  ChartChange change = step->change;
  if (levelChanged) change.what |= ChartChange::LEVEL;
  if (back)
    m_history.UndoTaken();
  else
    m_history.RedoTaken();
  NotifyNoteFigures();
  NotifyChanged(change);
  EditDone();
  return true;
}
