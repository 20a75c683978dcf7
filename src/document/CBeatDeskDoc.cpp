#include "CBeatDeskDoc.h"

#include <algorithm>
#include <cmath>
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
  std::memset(static_cast<void*>(m_banks.get()), 0,
              sizeof(CellChannel) * static_cast<size_t>(LEVEL_COUNT) * RECORDS_PER_LEVEL);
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

CellChannel* CBeatDeskDoc::GetCellChannel(int index) {
  if (index < 0) return nullptr;
  return &Bank()[index];
}

const CellChannel* CBeatDeskDoc::GetCellChannel(int index) const {
  if (index < 0) return nullptr;
  return &Bank()[index];
}

int CBeatDeskDoc::ProbeTick(int index, int tick, uint32_t word) const {
  const uint32_t entry = GetCellChannel(index)->ticks[tick];
  if (entry == 0) return 0;
  if (NoteKind(entry) == NOTE_KIND_LONG_END) return 4;
  if (NoteKind(entry) == NOTE_KIND_LONG_START) return 3;
  if (entry == word) return 2;
  return 1;
}

void CBeatDeskDoc::RemoveSprite(DisplayHandle& handle) {
  if (!handle) return;
  if (m_pNoteLayer) m_pNoteLayer->RemoveNoteSprite(handle);
  handle = nullptr;
}

void CBeatDeskDoc::NotifyNoteFigures() {
  if (m_pObserver) m_pObserver->NoteFiguresChanged();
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
  const int saved = m_nLevel;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    m_nLevel = level;
    ReleaseDisplayHandles();
  }
  m_nLevel = saved;
}

void CBeatDeskDoc::SetLineSpacing(int spacing) {
  m_nLineSpacing = spacing;
  m_nCellHeight = TICKS_PER_CELL * spacing;
  m_nBeatHeight = TICKS_PER_BEAT * spacing;
  for (int i = 0; i < GRID_CHOICES; ++i) m_anGridPixels[i] = m_nCellHeight / GRID_DIVISIONS[i];
}

// ---------------------------------------------------------------------------------------------
// Fractions and recount

void CBeatDeskDoc::RemoveEntriesBeyondFractionsOfLevel() {
  const int last = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);
  for (int c = 0; c <= last; ++c) {
    const CellChannel* fractionRec = GetCellChannel(RecordIndex(c, CHANNEL_BEAT_FRACTION));
    const float fraction = fractionRec->division ? WordToFloat(fractionRec->ticks[0]) : 0.0f;
    if (fraction == 0.0f) continue;
    const float limit = fraction * TICKS_PER_CELL;
    for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
      const int index = RecordIndex(c, ch);
      CellChannel* rec = GetCellChannel(index);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step)
        if (rec->ticks[t] != 0 && static_cast<float>(t) >= limit) {
          RemoveNote(index, t, HISTORY_NONE);
          rec->ticks[t] = 0;  // channels 0 and 1 too
        }
    }
  }
}

void CBeatDeskDoc::RemoveEntriesBeyondFractions() {
  const int saved = m_nLevel;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    m_nLevel = level;
    RemoveEntriesBeyondFractionsOfLevel();
  }
  m_nLevel = saved;
}

namespace {
// Seconds taken by `ticks` ticks at tempo `tempo` plus the carried fraction. A tempo that is not
// a positive number gives the segment no duration (a chart without a BPM has no defined length).
double SegmentSeconds(double ticks, double tempo, double carry) {
  if (!(tempo > 0.0) || !std::isfinite(tempo)) return carry;
  return ticks / TICKS_PER_BEAT / tempo * 60.0 + carry;
}
int64_t TruncSeconds(double x) {
  if (!std::isfinite(x)) return 0;
  return static_cast<int64_t>(std::clamp(std::trunc(x), -1e12, 1e12));
}
}  // namespace

void CBeatDeskDoc::Recount() {
  RemoveEntriesBeyondFractions();
  const int saved = m_nLevel;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    m_nLevel = level;
    double tempo = m_header.Bpm();
    uint32_t events = 0, notes = 0, records = 0, last = 0;
    int64_t seconds = 0;
    double carry = 0.0, skipped = 0.0;
    int64_t lastChangeTick = 0;
    const int walkedLast = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);
    for (int c = 0; c <= walkedLast; ++c) {
      float fraction = 0.0f;
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        CellChannel* rec = GetCellChannel(RecordIndex(c, ch));
        if (rec->division == 0) continue;
        const int step = rec->Step();
        if (ch == CHANNEL_BEAT_FRACTION) fraction = WordToFloat(rec->ticks[0]);
        bool kept = false;
        for (int t = 0; t < TICKS_PER_CELL; t += step) {
          const uint32_t entry = rec->ticks[t];
          if (entry == 0) continue;
          kept = true;
          if (ch >= FIRST_LANE_CHANNEL) {
            ++events;
            if (ch <= LAST_LANE_CHANNEL) ++notes;
          } else if (ch == CHANNEL_BPM) {
            const int64_t absolute = static_cast<int64_t>(c) * TICKS_PER_CELL + t;
            const double x = SegmentSeconds(static_cast<double>(absolute - lastChangeTick) - skipped, tempo, carry);
            const int64_t whole = TruncSeconds(x);
            seconds += whole;
            carry = x - static_cast<double>(whole);
            tempo = WordToFloat(entry);
            lastChangeTick = absolute;
            skipped = 0.0;
          }
        }
        if (kept) {
          last = static_cast<uint32_t>(c);
          ++records;
        } else {
          std::memset(rec->ticks, 0, sizeof rec->ticks);
          rec->division = 0;
        }
      }
      if (fraction != 0.0f) skipped += (1.0 - static_cast<double>(fraction)) * TICKS_PER_CELL;
    }
    if (notes > 0) {
      const double total = static_cast<double>(walkedLast + 1) * TICKS_PER_CELL;
      seconds += TruncSeconds(SegmentSeconds(total - (static_cast<double>(lastChangeTick) + skipped), tempo, carry));
    } else {
      seconds = 0;
    }
    m_header.SetEventCount(level, events);
    m_header.SetNoteCount(level, notes);
    m_header.SetLastCell(level, last);
    m_header.SetRecordCount(level, records);
    m_header.SetPlayTime(level, static_cast<uint32_t>(std::clamp<int64_t>(seconds, 0, UINT32_MAX)));
  }
  m_nLevel = saved;
  NotifyNoteFigures();
}

// ---------------------------------------------------------------------------------------------
// Putting and removing entries

namespace {
void DecrementSaturating(ChartHeader& h, int level, bool lane) {
  // Counters read from a file may already be wrong; they never wrap below zero.
  if (h.EventCount(level)) h.SetEventCount(level, h.EventCount(level) - 1);
  if (lane && h.NoteCount(level)) h.SetNoteCount(level, h.NoteCount(level) - 1);
}
bool IsLane(int channel) { return channel >= FIRST_LANE_CHANNEL && channel <= LAST_LANE_CHANNEL; }
}  // namespace

bool CBeatDeskDoc::PutNote(int index, int tick, NoteWord word, DisplayHandle handle) {
  CellChannel* rec = GetCellChannel(index);
  if (rec->ticks[tick] == word) return false;
  if (word == 0) {  // storing "nothing" is a removal, never a counted event
    RemoveNote(index, tick, HISTORY_NONE);
    return true;
  }
  if ((rec->division == 0 || rec->division == 1) && NoteKind(word) == NOTE_KIND_PLAIN && tick == 0) {
    if (rec->division == 0) SetRecordCount(RecordCount() + 1);
    rec->division = 1;
  } else {
    rec->division = static_cast<uint16_t>(MergeDivision(index, 0));
  }
  if (rec->ticks[tick] != 0) RemoveNote(index, tick, HISTORY_NONE);
  if (rec->handles[tick] && rec->handles[tick] != handle) RemoveSprite(rec->handles[tick]);
  rec->ticks[tick] = word;
  rec->handles[tick] = handle;

  const int channel = ChannelOf(index);
  bool figuresChanged = false;
  if (channel >= FIRST_LANE_CHANNEL) {
    SetEventCount(EventCount() + 1);
    if (IsLane(channel)) {
      SetNoteCount(NoteCount() + 1);
      figuresChanged = true;
    }
  }
  const uint32_t cell = static_cast<uint32_t>(CellOf(index));
  if (LastCell() < cell) {
    SetLastCell(cell);
    figuresChanged = true;
  }
  if (figuresChanged) NotifyNoteFigures();
  return true;
}

bool CBeatDeskDoc::PutValue(int index, int tick, float value, DisplayHandle handle) {
  CellChannel* rec = GetCellChannel(index);
  if (WordToFloat(rec->ticks[tick]) == value) return false;
  if ((rec->division == 0 || rec->division == 1) && tick == 0) {
    if (rec->division == 0) SetRecordCount(RecordCount() + 1);
    rec->division = 1;
  } else {
    rec->division = static_cast<uint16_t>(MergeDivision(index, 0));
  }
  if (rec->ticks[tick] != 0) RemoveNote(index, tick, HISTORY_NONE);
  if (rec->handles[tick] && rec->handles[tick] != handle) RemoveSprite(rec->handles[tick]);
  rec->ticks[tick] = FloatToWord(value);
  rec->handles[tick] = handle;
  const uint32_t cell = static_cast<uint32_t>(CellOf(index));
  if (LastCell() < cell) {
    SetLastCell(cell);
    NotifyNoteFigures();
  }
  return true;
}

int CBeatDeskDoc::MergeDivision(int index, int division) {
  if (division == 0) division = GRID_DIVISIONS[m_nMainGrid];
  const int current = GetCellChannel(index)->division;
  if (current == 0) {
    SetRecordCount(RecordCount() + 1);
    return division;
  }
  if (current == division || division % current == 0) return division;
  if (current == TICKS_PER_CELL) return TICKS_PER_CELL;
  return CombineDivisions(current, division);
}

int CBeatDeskDoc::CombineDivisions(int a, int b) {
  uint16_t x = static_cast<uint16_t>(a), y = static_cast<uint16_t>(b);
  if (x == 0 || y == 0) return x ? x : y;
  uint16_t common = 1;
  for (;;) {
    if (x % 2 == 0 && y % 2 == 0) {
      common = static_cast<uint16_t>(common * 2);
      x /= 2;
      y /= 2;
    } else if (x % 3 == 0 && y % 3 == 0) {
      common = static_cast<uint16_t>(common * 3);
      x /= 3;
      y /= 3;
    } else {
      break;
    }
  }
  const uint16_t result = static_cast<uint16_t>(common * x * y);
  return result > 32 ? TICKS_PER_CELL : result;
}

NoteWord CBeatDeskDoc::RemoveNote(int index, int tick, HistoryTarget target) {
  CellChannel* rec = GetCellChannel(index);
  const NoteWord word = rec->ticks[tick];
  if (word == 0) return 0;
  RemoveSprite(rec->handles[tick]);
  const int channel = ChannelOf(index);
  if (channel < FIRST_LANE_CHANNEL) {
    rec->ticks[tick] = 0;
    return 0;
  }
  if (NoteKind(word) != NOTE_KIND_PLAIN) RemoveLongNotePartner(index, tick, target);
  rec->ticks[tick] = 0;
  DecrementSaturating(m_header, m_nLevel, IsLane(channel));
  if (IsLane(channel)) NotifyNoteFigures();
  return word;
}

void CBeatDeskDoc::RemoveLongNotePartner(int index, int tick, HistoryTarget target) {
  const NoteWord word = GetCellChannel(index)->ticks[tick];
  const uint32_t sample = NoteSample(word);
  const int cell = CellOf(index);
  const int channel = ChannelOf(index);
  const int last = std::min<uint32_t>(LastCell(), MAX_CELLS - 1);

  if (NoteKind(word) == NOTE_KIND_LONG_START) {
    if (cell > last) return;
    for (int c = cell; c <= last; ++c) {
      const int ri = RecordIndex(c, channel);
      const CellChannel* rec = GetCellChannel(ri);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      const int from = (c == cell) ? (tick + step - 1) / step * step : 0;
      for (int t = from; t < TICKS_PER_CELL; t += step) {
        const uint32_t e = rec->ticks[t];
        if (e && NoteKind(e) == NOTE_KIND_LONG_END && NoteSample(e) == sample) {
          ClearPartner(ri, t, target);
          return;
        }
      }
    }
  } else if (NoteKind(word) == NOTE_KIND_LONG_END) {
    for (int c = cell; c >= 0; --c) {
      const int ri = RecordIndex(c, channel);
      const CellChannel* rec = GetCellChannel(ri);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      const int lastGridTick = (TICKS_PER_CELL - 1) / step * step;
      const int from = (c == cell) ? std::min(tick / step * step, lastGridTick) : lastGridTick;
      for (int t = from; t >= 0; t -= step) {
        const uint32_t e = rec->ticks[t];
        if (e && NoteKind(e) == NOTE_KIND_LONG_START && NoteSample(e) == sample) {
          ClearPartner(ri, t, target);
          return;
        }
      }
    }
  }
}

void CBeatDeskDoc::ClearPartner(int index, int tick, HistoryTarget target) {
  CellChannel* rec = GetCellChannel(index);
  const NoteWord partner = rec->ticks[tick];
  if (target == HISTORY_UNDO || target == HISTORY_REDO) {
    UndoRecord r(CellOf(index), static_cast<uint16_t>(ChannelOf(index)), rec->division);
    r.values[tick / rec->Step()] = static_cast<int32_t>(partner);
    if (target == HISTORY_UNDO)
      m_undoRecords.Push(std::move(r));
    else
      m_redoRecords.Push(std::move(r));
  }
  rec->ticks[tick] = 0;
  RemoveSprite(rec->handles[tick]);
  const int channel = ChannelOf(index);
  DecrementSaturating(m_header, m_nLevel, IsLane(channel));
  if (IsLane(channel)) NotifyNoteFigures();
}

void CBeatDeskDoc::ClearRecord(int index) {
  CellChannel* rec = GetCellChannel(index);
  for (int t = 0; t < TICKS_PER_CELL; ++t) RemoveNote(index, t, HISTORY_NONE);
  rec->division = 0;
}

// ---------------------------------------------------------------------------------------------
// History rings

void CBeatDeskDoc::PushUndoRecord(UndoRecord record, int stepSize) {
  m_undoRecords.Push(std::move(record));
  if (stepSize != 0) PushUndoStep(stepSize);
}

void CBeatDeskDoc::PushRedoRecord(UndoRecord record, int stepSize) {
  m_redoRecords.Push(std::move(record));
  if (stepSize != 0) PushRedoStep(stepSize);
}

void CBeatDeskDoc::PushUndoStep(int n) {
  // A new edit makes what was undone before unreachable: the redo history is emptied.
  m_redoRecords.Empty();
  m_redoSteps.Empty();
  m_undoSteps.Push(HistoryStep{n, m_nLevel});
}

void CBeatDeskDoc::PushRedoStep(int n) { m_redoSteps.Push(HistoryStep{n, m_nLevel}); }

void CBeatDeskDoc::EmptyHistory() {
  m_undoRecords.Empty();
  m_redoRecords.Empty();
  m_undoSteps.Empty();
  m_redoSteps.Empty();
}
