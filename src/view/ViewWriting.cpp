// Editing with the mouse in write and delete mode: notes, long notes, the value dialogs of
// channels 0 and 1, the context-menu commands, and the drag auto-scroll.
//
// Every change goes through an EditRecorder, so each press (and each long-note release) is one
// undo step that restores exactly the ticks it changed.

#include <algorithm>

#include "CBeatDeskView.h"
#include "EditRecorder.h"
#include "ImageSet.h"
#include "Sprite.h"
#include "SpriteScene.h"
#include "TickTimer.h"

namespace {
constexpr int LONG_NOTE_MIN_TICKS = 6;  // one "1/32" step
constexpr int LONG_NOTE_MIN_DIVISION = 32;
}  // namespace

void CBeatDeskView::GrowRangeForCell(int cell) {
  // Writing near the end of the range makes room above it.
  if (cell < MAX_CELLS - 5 && cell + 5 > m_nScrollRange / UNITS_PER_CELL) GrowScrollRange(1);
}

void CBeatDeskView::ValuePress(const ViewHit& hit) {
  // The dialogs push their own undo step; a cancelled dialog changes nothing.
  bool done;
  if (hit.channel == CHANNEL_BEAT_FRACTION)
    done = m_doc.EditBeatFraction(hit.cell);
  else
    done = m_doc.EditTempo(hit.cell, hit.tick);
  if (!done) return;
  PlaceNotes(PLACE_SHOW, RENDER_NOW);
  GrowRangeForCell(hit.cell);
}

const char* const CBeatDeskView::NOTE_IN_LONG_NOTE_MESSAGE =
    "A note cannot be written inside a long note of the same lane.";

void CBeatDeskView::WriteNote(const ViewHit& hit, int yTick, bool ctrl) {
  const int index = hit.Index();
  NoteWord word = m_doc.NewNoteWord();
  if (word == 0) return;  // no sample row selected
  int startIndex = 0, startTick = 0;
  if (m_doc.InLongNoteBody(index, hit.tick, startIndex, startTick)) {
    m_host.ShowStatusMessage(NOTE_IN_LONG_NOTE_MESSAGE);
    return;
  }
  EditRecorder step(m_doc);
  const TickProbe probe = m_doc.ProbeTick(index, hit.tick, word);
  m_pickedEnd = TickRef{};
  if (!ctrl) {
    if (probe == PROBE_SAME_NOTE) return;
    if (probe != PROBE_EMPTY) step.Remove(index, hit.tick);  // a long-note mark takes its partner along
  } else {
    if (probe == PROBE_LONG_END) {
      // A press on a long-note end picks the end up: the release puts it somewhere else.
      const NoteWord endWord = m_doc.GetCellChannel(index)->ticks[hit.tick];
      const TickRef start = FindLongNotePartner(index, hit.tick, endWord, 0);
      if (start.word != 0) {
        m_pendingLongNote = start;
        m_pickedEnd = TickRef{hit.cell, hit.channel, hit.tick, endWord};
        m_bLongNotePending = 1;
        step.Clear(index, hit.tick);  // the start stays
      } else {
        step.Remove(index, hit.tick);
      }
      return;
    }
    if (probe != PROBE_EMPTY) {
      const NoteWord old = step.Remove(index, hit.tick);
      if (old)
        word = (word & ~(NOTE_SAMPLE_MASK | NOTE_FLAG_MSLOT)) | (old & (NOTE_SAMPLE_MASK | NOTE_FLAG_MSLOT));
    }
    word = WithNoteKind(word, NOTE_KIND_LONG_START);
    m_pendingLongNote = TickRef{hit.cell, hit.channel, hit.tick, word};
    m_bLongNotePending = 1;
  }
  step.Put(index, hit.tick, word);
  step.Close();
  // The new note's sprite, placed at once; the rest of the window is as it was.
  PlaceNoteTick(hit.cell, hit.channel, hit.tick, word, 1, yTick);
  m_scene.Render();
  GrowRangeForCell(hit.cell);
}

void CBeatDeskView::WritePress(int x, int y) {
  const ViewHit hit = HitTest(x, y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS || hit.channel < 0 || hit.channel >= CHANNELS_PER_CELL) return;
  const int yTick = ScreenY(hit.cell, hit.tick);
  if (hit.channel < FIRST_LANE_CHANNEL) {
    ValuePress(hit);
    return;
  }
  if (m_editor.m_nEditMode == EDIT_MODE_WRITE) {
    WriteNote(hit, yTick, m_bCtrlAtPress != 0);
    return;
  }
  {
    EditRecorder step(m_doc);
    step.Remove(hit.Index(), hit.tick);
  }
  PlaceNotes(PLACE_SHOW, RENDER_NOW);
  GrowRangeForCell(hit.cell);
}

void CBeatDeskView::LongNoteRelease(int x, int y) {
  const ViewHit release = HitTest(x, y);
  const TickRef start = m_pendingLongNote;
  m_pendingLongNote = TickRef{};
  if (!PutLongNoteEnd(start, release)) PutBackPickedEnd();
  m_pickedEnd = TickRef{};
  GrowRangeForCell(start.cell);
  PlaceNotes(PLACE_SHOW, RENDER_NOW);
}

void CBeatDeskView::PutBackPickedEnd() {
  // A picked-up end that found no new place goes back where it was: the long note is never
  // left without its end.
  if (m_pickedEnd.word == 0) return;
  EditRecorder step(m_doc);
  step.Put(RecordIndex(m_pickedEnd.cell, m_pickedEnd.channel), m_pickedEnd.tick, m_pickedEnd.word);
}

bool CBeatDeskView::PutLongNoteEnd(const TickRef& start, const ViewHit& release) {
  if (release.cell < 0 || release.cell >= MAX_CELLS) return false;
  const NoteWord endWord = WithNoteKind(start.word, NOTE_KIND_LONG_END);
  int cell = release.cell;
  int tick = release.tick;
  int index = RecordIndex(cell, start.channel);
  const TickProbe w = m_doc.ProbeTick(index, tick, start.word);
  if (release.AbsTick() > start.AbsTick() && m_doc.EntryBetween(start.channel, start.AbsTick(), release.AbsTick()) &&
      start.channel <= LAST_LANE_CHANNEL) {
    // The body would hold other notes of the lane: a new start stays alone.
    m_host.ShowStatusMessage(NOTE_IN_LONG_NOTE_MESSAGE);
    return false;
  }
  {
    EditRecorder step(m_doc);
    if (w != PROBE_SAME_NOTE && release.AbsTick() > start.AbsTick()) {
      if (w != PROBE_EMPTY) step.Remove(index, tick);
      step.Put(index, tick, endWord);
      return true;
    } else if (w == PROBE_SAME_NOTE || w == PROBE_LONG_START || w == PROBE_LONG_END) {
      // Released on the start itself or on another mark: the end goes one 1/32 step after it.
      cell = start.cell;
      tick = start.tick + LONG_NOTE_MIN_TICKS;
      if (tick >= TICKS_PER_CELL) {
        tick -= TICKS_PER_CELL;
        ++cell;
      }
      if (cell < MAX_CELLS) {
        index = RecordIndex(cell, start.channel);
        if (m_doc.GetCellChannel(index)->ticks[tick] != 0) step.Remove(index, tick);
        step.MergeDivision(index, LONG_NOTE_MIN_DIVISION);
        step.Put(index, tick, endWord);
        return true;
      }
    }
    // Released on an empty or ordinary tick at or before the start: a new start stays alone.
  }
  return false;
}

TickRef CBeatDeskView::FindLongNotePartner(int index, int tick, NoteWord word, int limited) const {
  const uint32_t kind = NoteKind(word);
  if (word == 0 || (kind != NOTE_KIND_LONG_START && kind != NOTE_KIND_LONG_END)) return TickRef{};
  if (m_doc.GetCellChannel(index)->ticks[tick] != word) return TickRef{};
  int partnerIndex = 0, partnerTick = 0;
  if (!m_doc.FindLongNotePartner(index, tick, partnerIndex, partnerTick)) return TickRef{};
  const int cell = CellOf(partnerIndex);
  if (limited) {
    int ch0, ch1, t0, t1;
    SelectionRanges(ch0, ch1, t0, t1);
    const int abs = cell * TICKS_PER_CELL + partnerTick;
    if (abs < t0 || abs > t1) return TickRef{};
  }
  const CellChannel* rec = m_doc.GetCellChannel(partnerIndex);
  return TickRef{cell, ChannelOf(partnerIndex), partnerTick, rec->ticks[partnerTick]};
}

bool CBeatDeskView::NeedsAutoScroll() const {
  return m_bButtonDown && !IsPlaying() && (m_ptMouse.y < 0 || m_ptMouse.y > ClientBottom());
}

double CBeatDeskView::AutoScrollTicksPerSecond(int beyond) {
  // A beat a second at the edge, a cell a second 48 pixels out, six cells 192 pixels out: slow
  // enough near the edge to aim a long note's end, fast further out.
  const double d = std::max(beyond, 0) / 48.0;
  return TICKS_PER_BEAT * (1.0 + d) * (1.0 + d);
}

void CBeatDeskView::AutoScroll() {
  if (!NeedsAutoScroll()) {
    m_nAutoScrollStamp = -1;
    return;
  }
  const int y = m_ptMouse.y;
  const TickTimer* timer = TickTimer::Instance();
  const int64_t now = timer ? timer->Now() : 0;
  if (m_nAutoScrollStamp < 0 || now < m_nAutoScrollStamp) {
    m_dAutoScrollTicks = SCROLL_UNIT_TICKS;  // the first step moves at once
  } else {
    const int beyond = y < 0 ? -y : y - ClientBottom();
    m_dAutoScrollTicks += AutoScrollTicksPerSecond(beyond) * double(now - m_nAutoScrollStamp) / 1000.0;
  }
  m_nAutoScrollStamp = now;
  const int units = static_cast<int>(m_dAutoScrollTicks / SCROLL_UNIT_TICKS);
  if (units == 0) return;
  m_dAutoScrollTicks -= units * SCROLL_UNIT_TICKS;
  ScrollTo(std::clamp(m_nBaseScroll + (y < 0 ? -units : units), 0, m_nScrollRange));
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT) return;
  if (m_nSelState == SEL_SELECTING) {
    UpdateSelection(m_ptMouse.x, m_ptMouse.y);
    PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  } else if (m_nSelState == SEL_FLOATING_CUT || m_nSelState == SEL_DRAGGING) {
    MoveBlock(m_ptMouse.x, m_ptMouse.y);
    PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
  }
}

void CBeatDeskView::NoteVolumeOrPan(bool volume) {
  if (m_editor.m_nEditMode == EDIT_MODE_SELECT && m_nSelState == SEL_SELECTING) {
    // Every note of the selection inside the cells shown, up to the last cell.
    const int c0 = FirstShownCell();
    const int last = std::min(LastCell(), MAX_CELLS - 1);
    if (c0 > last) return;
    NoteArea area;
    SelectionRanges(area.firstChannel, area.lastChannel, area.firstTick, area.lastTick);
    area.firstCell = c0;
    area.lastCell = std::min(c0 + VisibleCells() - 1, last);
    if (volume)
      m_doc.EditAreaVolume(area);
    else
      m_doc.EditAreaPan(area);
    return;
  }
  const ViewHit hit = HitTest(m_ptMouse.x, m_ptMouse.y);
  if (hit.cell < 0 || hit.cell > LastCell() || hit.cell >= MAX_CELLS || hit.channel < FIRST_LANE_CHANNEL ||
      hit.channel > LAST_CHANNEL)
    return;
  const TickProbe probe = m_doc.ProbeTick(hit.Index(), hit.tick, 0xFFFFFFFFu);
  if (probe == PROBE_EMPTY || probe == PROBE_LONG_END) return;  // nothing there, or a long-note end
  if (volume)
    m_doc.EditNoteVolume(hit.Index(), hit.tick);
  else
    m_doc.EditNotePan(hit.Index(), hit.tick);
}

void CBeatDeskView::InsertOrDeleteCell(bool insert) {
  const ViewHit hit = HitTest(m_ptMouse.x, m_ptMouse.y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS - 1) return;
  // Cells move by one: hide what is shown now, so a cell pushed out of the window leaves no
  // sprite behind.
  PlaceNotes(PLACE_HIDE, RENDER_DEFERRED);
  if (insert)
    m_doc.InsertCell(hit.cell);
  else
    m_doc.DeleteCell(hit.cell);
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::StopAtPlayPosition() {
  const int tick = m_pPlayback ? m_pPlayback->PlayTick() : 0;
  ReleaseNoteSprites();  // made again with their labels
  m_editor.m_nPlayState = PLAY_STATE_STOPPED;
  if (m_pPlayback) m_pPlayback->StopAllSounds();
  // The view stays where playback stopped.
  ScrollTo(std::clamp(m_nScrollRange - tick / SCROLL_UNIT_TICKS, 0, m_nScrollRange));
  Refresh(PLACE_SHOW, RENDER_NOW);
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}
