// Edit mode: the selection rectangle, the floating block (the view's own clipboard) and the
// clipboard commands. Every cut, drop and deletion is one undo step.

#include <algorithm>
#include <cstdlib>

#include "CBeatDeskView.h"
#include "EditRecorder.h"
#include "Sprite.h"

// Both buffers hold Width() times Height() entries, one per cell and channel of the block, and the
// trailing () value-initializes each of them. CopySelection fills only the records whose source
// has notes, and DropBlock skips every record whose division is still 0.
void FloatingBlock::Allocate() {
  const size_t count = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
  blockRecords.reset(new CellChannel[count]());
  blockSprites.reset(new TickSprites[count]());
}

// Anchor and corner may lie either way round, so each axis is sorted into an inclusive range.
// Ticks are absolute (cell times TICKS_PER_CELL plus tick). For example, anchor channel 5 and
// corner channel 3 give ch0 = 3 and ch1 = 5.
void CBeatDeskView::SelectionRanges(int& ch0, int& ch1, int& t0, int& t1) const {
  ch0 = std::min(m_selAnchor.channel, m_selCorner.channel);
  ch1 = std::max(m_selAnchor.channel, m_selCorner.channel);
  t0 = std::min(m_selAnchor.AbsTick(), m_selCorner.AbsTick());
  t1 = std::max(m_selAnchor.AbsTick(), m_selCorner.AbsTick());
}

// Both ends are inclusive, so a selection whose anchor equals its corner still holds that one
// tick.
bool CBeatDeskView::InSelection(int channel, int absTick) const {
  int ch0, ch1, t0, t1;
  SelectionRanges(ch0, ch1, t0, t1);
  return channel >= ch0 && channel <= ch1 && absTick >= t0 && absTick <= t1;
}

void CBeatDeskView::ClearSelectionCorners() { m_selAnchor = m_selCorner = TickRef{}; }

// Expects four edge sprites: top, bottom, left and right. The source rectangle's length sets each
// line's length, and null entries are skipped.
void CBeatDeskView::ShowSelectionEdges(int left, int top, int right, int bottom) {
  Sprite* const* e = m_selectionEdges.data();
  if (e[0]) {
    e[0]->MoveTo(left, top);
    e[0]->SetSourceRect(0, 0, right - left, 1);
  }
  if (e[1]) {
    e[1]->MoveTo(left, bottom);
    e[1]->SetSourceRect(0, 0, right - left, 1);
  }
  if (e[2]) {
    e[2]->MoveTo(left, top);
    e[2]->SetSourceRect(0, 0, 1, bottom - top);
  }
  if (e[3]) {
    e[3]->MoveTo(right, top);
    e[3]->SetSourceRect(0, 0, 1, bottom - top);
  }
  for (Sprite* edge : m_selectionEdges)
    if (edge) edge->SetVisible(true);
}

void CBeatDeskView::HideSelectionEdges() {
  for (Sprite* edge : m_selectionEdges)
    if (edge) edge->SetVisible(false);
}

// A press is tried in a fixed order: first as a grab of the floating block, then as a grab of the
// selected notes, and otherwise as the start of a new selection.
void CBeatDeskView::EditPress(int x, int y, bool ctrl) {
  const ViewHit hit = HitTest(x, y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS) return;
  const int abs = hit.AbsTick();

  // SEL_FLOATING and the states above it (cut and dragging) all have a block on screen.
  if (hit.channel >= FIRST_LANE_CHANNEL && m_nSelState >= SEL_FLOATING && m_block.Covers(hit.channel, abs)) {
    if (ctrl) {
      if (m_nSelState != SEL_FLOATING_CUT) DropBlock(0);  // a copy stays behind
      m_nSelState = SEL_DRAGGING;
    } else if (m_nSelState != SEL_FLOATING_CUT) {
      m_nSelState = SEL_DRAGGING;  // a cut block is dragged as it is
    }
    // MoveBlock shifts the block by the distance from this point, so the block keeps its offset to
    // the mouse.
    m_block.dragChannel = hit.channel;
    m_block.dragTick = abs;
    PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
    return;
  }

  // A press inside the rectangle lifts its notes only when there is something to lift: counted
  // notes, or an entry on the pressed tick.
  if (m_nSelState == SEL_SELECTING && hit.channel >= FIRST_LANE_CHANNEL && InSelection(hit.channel, abs) &&
      (CountSelectedNotes() > 0 ||
       (hit.channel <= LAST_CHANNEL && m_doc.ProbeTick(hit.Index(), hit.tick, 0xFFFFFFFFu) != 0))) {
    // A plain drag moves the notes, a Ctrl drag copies them.
    CopySelection(ctrl ? 0 : 1);
    // Overrides the SEL_FLOATING that CopySelection set, so that EditRelease can turn the drag
    // back into a floating block.
    m_nSelState = SEL_DRAGGING;
    m_block.dragChannel = hit.channel;
    m_block.dragTick = abs;
    return;
  }

  // Any other press ends what floats. A cut block's notes are not written back, while a copy is
  // put down and kept for a later paste.
  if (m_nSelState == SEL_FLOATING_CUT)
    RemoveBlockSprites();  // the cut notes are abandoned
  else
    DropBlock(0);
  m_nSelState = SEL_SELECTING;
  // The channel is raised to the first lane, so the value columns never become part of a
  // selection.
  m_selAnchor = TickRef{hit.cell, std::max(hit.channel, FIRST_LANE_CHANNEL), hit.tick, 0};
  m_selCorner = m_selAnchor;
  ShowSelectionEdges(x, y, x, y);
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

// The corner stays within 100 cells of the anchor. For example, anchor cell 10 and hit cell 150
// give corner cell 110 at tick 0. The drawn rectangle uses the mouse row, kept to one pixel beyond
// the client area.
void CBeatDeskView::UpdateSelection(int x, int y) {
  const ViewHit hit = HitTest(x, y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS) return;
  TickRef corner{hit.cell, std::max(hit.channel, FIRST_LANE_CHANNEL), hit.tick, 0};
  if (std::abs(corner.cell - m_selAnchor.cell) > 100) {
    corner.cell = m_selAnchor.cell + (corner.cell > m_selAnchor.cell ? 100 : -100);
    corner.tick = 0;
  }
  m_selCorner = corner;
  const int left = ColumnX(std::min(m_selAnchor.channel, m_selCorner.channel));
  const int right = ColumnX(std::max(m_selAnchor.channel, m_selCorner.channel) + 1);
  const int anchorY = ScreenY(m_selAnchor.cell, m_selAnchor.tick);
  const int top = std::max(std::min(anchorY, y), -1);
  const int bottom = std::min(std::max(anchorY, y), ClientBottom() + 1);
  ShowSelectionEdges(left, top, right, bottom);
}

// An empty selection leaves nothing selected, and a finished drag leaves the block floating where
// it was let go.
void CBeatDeskView::EditRelease() {
  HideSelectionEdges();
  if (m_nSelState == SEL_SELECTING && CountSelectedNotes() == 0) {
    ClearSelectionCorners();
    m_nSelState = SEL_NONE;
  } else if (m_nSelState == SEL_DRAGGING) {
    m_nSelState = SEL_FLOATING;
  }
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

// The cell and in-cell tick differences are applied separately, so tickShift collects the tick
// part and may leave 0..TICKS_PER_CELL-1. DropBlock carries it into the cell next door.
void CBeatDeskView::MoveBlock(int x, int y) {
  const ViewHit hit = HitTest(x, y);
  if (hit.cell < 0 || hit.cell >= MAX_CELLS) return;
  if (hit.channel == m_block.dragChannel && hit.AbsTick() == m_block.dragTick) return;
  const int cellDelta = hit.cell - m_block.dragTick / TICKS_PER_CELL;
  const int tickDelta = hit.tick - m_block.dragTick % TICKS_PER_CELL;
  const int channelDelta = hit.channel - m_block.dragChannel;
  m_block.firstCell += cellDelta;
  m_block.endCell += cellDelta;
  m_block.firstChannel += channelDelta;
  m_block.endChannel += channelDelta;
  m_block.tickShift += tickDelta;
  m_block.endTick += tickDelta;
  m_block.dragChannel = hit.channel;
  m_block.dragTick = hit.AbsTick();
}

// Outside select mode nothing counts. Each long note counts once, at its start, because ends are
// skipped. Only the ticks on each record's step grid are read.
int CBeatDeskView::CountSelectedNotes() const {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT) return 0;
  int ch0, ch1, t0, t1;
  SelectionRanges(ch0, ch1, t0, t1);
  ch0 = std::max(ch0, FIRST_LANE_CHANNEL);
  ch1 = std::min(ch1, LAST_CHANNEL);
  const int lastCell = std::min({LastCell(), MAX_CELLS - 1, t1 / TICKS_PER_CELL});
  int count = 0;
  for (int c = std::max(t0 / TICKS_PER_CELL, 0); c <= lastCell; ++c) {
    for (int ch = ch0; ch <= ch1; ++ch) {
      const CellChannel* rec = m_doc.GetCellChannel(RecordIndex(c, ch));
      if (rec->division == 0) continue;
      const int step = rec->Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const int abs = c * TICKS_PER_CELL + t;
        const uint32_t word = rec->ticks[t];
        if (abs >= t0 && abs <= t1 && word != 0 && NoteKind(word) != NOTE_KIND_LONG_END) ++count;
      }
    }
  }
  return count;
}

// A non-zero cut removes the notes from the chart. Any earlier block is discarded first, and the
// bounds are set before Allocate because its size depends on them.
void CBeatDeskView::CopySelection(int cut) {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || m_nSelState != SEL_SELECTING) return;
  if (m_block.Exists()) DiscardBlock();
  m_nSelState = SEL_FLOATING;

  int ch0, ch1, t0, t1;
  SelectionRanges(ch0, ch1, t0, t1);
  // Only chart columns are read: a select-all corner lies one column right of the last one.
  ch0 = std::clamp(ch0, FIRST_LANE_CHANNEL, LAST_CHANNEL);
  ch1 = std::clamp(ch1, FIRST_LANE_CHANNEL, LAST_CHANNEL);
  if (t1 >= MAX_CELLS * TICKS_PER_CELL) t1 = MAX_CELLS * TICKS_PER_CELL - 1;
  m_block.firstCell = t0 / TICKS_PER_CELL;
  m_block.endCell = t1 / TICKS_PER_CELL;
  m_block.endTick = t1 % TICKS_PER_CELL;
  m_block.tickShift = 0;
  m_block.firstChannel = ch0;
  m_block.endChannel = ch1;
  m_block.Allocate();

  // Recording starts before the reads, and Close ends the step.
  EditRecorder step(m_doc);  // a copy changes nothing and so leaves no step
  for (int c = m_block.firstCell; c <= m_block.endCell; ++c) {
    for (int ch = ch0; ch <= ch1; ++ch) {
      const int index = RecordIndex(c, ch);
      const CellChannel* rec = m_doc.GetCellChannel(index);
      if (rec->division == 0) continue;
      CellChannel& buffered = m_block.Record(c, ch);
      buffered.channel = static_cast<uint16_t>(ch - ch0);
      buffered.division = rec->division;
      const int step_ = rec->Step();
      // The first tick is rounded up to the record's grid. For example, from = 5 with a step of 6
      // starts at t = 6.
      const int from = c == m_block.firstCell ? t0 % TICKS_PER_CELL : 0;
      const int to = c == m_block.endCell ? m_block.endTick : TICKS_PER_CELL - 1;
      for (int t = (from + step_ - 1) / step_ * step_; t <= to; t += step_) {
        const uint32_t word = rec->ticks[t];
        if (word == 0) continue;
        if (NoteKind(word) != NOTE_KIND_PLAIN) {
          // A long note is taken only whole.
          const TickRef partner = FindLongNotePartner(index, t, word, 1);
          if (partner.word == 0) continue;
          // The partner's own record is buffered too, so the long note drops as a pair.
          CellChannel& other = m_block.Record(partner.cell, ch);
          other.channel = static_cast<uint16_t>(ch - ch0);
          other.division = m_doc.GetCellChannel(RecordIndex(partner.cell, ch))->division;
          other.ticks[partner.tick] = partner.word;
          // Long-note marks are removed one by one here, and plain notes are removed in one pass
          // below.
          if (cut) step.Remove(index, t);
        }
        buffered.ticks[t] = word;
      }
      if (cut) step.RemovePlainNotes(index, from, to);  // in one pass: a full-level cut is millions
    }
  }
  step.Close();
  // The selected notes now live in the block, so the rectangle goes.
  ClearSelectionCorners();
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
}

// Only a floating block is written. Each word moves by tickShift into the cell next door if
// needed. For example, t = 4 with tickShift −10 lands at TICKS_PER_CELL−6 of cell i−1, and ticks
// that fall outside the cells are dropped.
void CBeatDeskView::DropBlock(int freeAfter) {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || !m_block.Exists()) return;
  RemoveBlockSprites();
  if (m_nSelState >= SEL_FLOATING) {
    m_nSelState = SEL_NONE;
    EditRecorder step(m_doc);
    const int lastRow = std::min(m_block.endCell, MAX_CELLS - 1);
    const int ch0 = std::max(m_block.firstChannel, FIRST_LANE_CHANNEL);
    const int ch1 = std::min(m_block.endChannel, LAST_CHANNEL);
    for (int i = m_block.firstCell; i <= lastRow; ++i) {
      for (int j = ch0; j <= ch1; ++j) {
        const CellChannel& buffered = m_block.Record(i, j);
        if (buffered.division == 0) continue;
        const int stepTicks = buffered.Step();
        for (int t = 0; t < TICKS_PER_CELL; t += stepTicks) {
          const uint32_t word = buffered.ticks[t];
          if (word == 0) continue;
          int cell = i;
          int tick = t + m_block.tickShift;
          if (tick < 0) {
            tick += TICKS_PER_CELL;
            --cell;
          } else if (tick >= TICKS_PER_CELL) {
            tick -= TICKS_PER_CELL;
            ++cell;
          }
          if (cell < 0 || cell >= MAX_CELLS) continue;
          const int index = RecordIndex(cell, j);
          // The division is merged before the put, so the target record's grid can hold the
          // shifted tick.
          step.MergeDivision(index, buffered.division);
          step.Put(index, tick, word);
        }
      }
    }
    step.Close();
    if (freeAfter) m_block.Free();
  } else if (freeAfter) {
    m_block.Free();
  } else {
    PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
  }
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

// Unlike DropBlock, nothing is written back: the buffers are freed.
void CBeatDeskView::DiscardBlock() {
  RemoveBlockSprites();
  m_block.Free();
  m_nSelState = SEL_NONE;
}

// Keeps the block's buffers and the selection corners, so a later paste or CopyCommand still has
// the block.
void CBeatDeskView::LeaveSelection() {
  RemoveBlockSprites();
  HideSelectionEdges();
  m_nSelState = SEL_NONE;
}

// Sets SEL_FLOATING_CUT, so a press elsewhere abandons the removed notes instead of writing them
// back.
void CBeatDeskView::CutCommand() {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || m_nSelState != SEL_SELECTING) return;
  CopySelection(1);
  m_nSelState = SEL_FLOATING_CUT;
}

void CBeatDeskView::CopyCommand() {
  if (m_nSelState == SEL_SELECTING) {
    CopySelection(0);
    return;
  }
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || !m_block.Exists()) return;
  // The last block floats again where it was last put (a cut block becomes a copy).
  if (m_nSelState != SEL_FLOATING_CUT) DropBlock(0);
  m_nSelState = SEL_FLOATING;
  PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
}

// FloorDiv keeps tickShift within 0..TICKS_PER_CELL-1 and moves whole cells instead. For example,
// tickShift 0 with ticks −10 gives one cell up and tickShift TICKS_PER_CELL−10. endTick is then
// taken again from the shifted absolute end.
void CBeatDeskView::ShiftBlock(int channels, int ticks) {
  const int end = m_block.EndTick() + ticks;
  int shift = m_block.tickShift + ticks;
  const int cells = FloorDiv(shift, TICKS_PER_CELL);
  shift -= cells * TICKS_PER_CELL;
  m_block.firstCell += cells;
  m_block.endCell += cells;
  m_block.tickShift = shift;
  m_block.endTick = end - m_block.endCell * TICKS_PER_CELL;
  m_block.firstChannel += channels;
  m_block.endChannel += channels;
}

void CBeatDeskView::PasteCommand() {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || !m_block.Exists() || IsPlaying()) return;
  // A copy already floating is put down where it is first (a cut one moves on): every paste
  // leaves a block of its own.
  if (m_nSelState == SEL_FLOATING || m_nSelState == SEL_DRAGGING) DropBlock(0);
  // The block's start goes to the grid tick and lane under the mouse, or to the top of the
  // view, its first lane kept, when the mouse is elsewhere.
  const bool inside = m_ptMouse.x >= 0 && m_ptMouse.y >= 0 && m_ptMouse.x < m_rcClient.right &&
                      m_ptMouse.y < ClientBottom();
  // When the mouse is outside the view, the hit is taken at the top row.
  ViewHit hit = HitTest(m_ptMouse.x, inside ? m_ptMouse.y : 0);
  if (!inside) hit.channel = m_block.firstChannel;
  // Keeps the whole block width inside the lanes: its first channel is at most LAST_CHANNEL minus
  // Width()−1.
  hit.channel = std::clamp(hit.channel, FIRST_LANE_CHANNEL, LAST_CHANNEL - (m_block.Width() - 1));
  const int start = std::clamp(hit.AbsTick(), 0, MAX_CELLS * TICKS_PER_CELL - 1);
  // Moves the block so that its start tick and first channel land on the chosen spot.
  ShiftBlock(hit.channel - m_block.firstChannel, start - m_block.StartTick());
  if (m_nSelState != SEL_FLOATING_CUT) m_nSelState = SEL_FLOATING;
  HideSelectionEdges();
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
}

// Returns false when there is nothing to move, so the caller can use the keys for something else.
bool CBeatDeskView::NudgeSelection(int lanes, int ticks) {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || IsPlaying()) return false;
  if (m_nSelState == SEL_SELECTING) {
    if (CountSelectedNotes() == 0) return false;
    CutCommand();  // the selected notes float, ready to move or drop
  }
  if (m_nSelState < SEL_FLOATING || !m_block.Exists()) return false;
  // Within the lanes and background columns, and not below the chart start.
  lanes = std::clamp(lanes, FIRST_LANE_CHANNEL - m_block.firstChannel, LAST_CHANNEL - m_block.endChannel);
  // A move past the chart start is not shortened but dropped. For example, StartTick 20 with ticks
  // −48 moves nothing vertically.
  if (m_block.StartTick() + ticks < 0) ticks = 0;
  // The request still counts as handled, even though nothing moves.
  if (lanes == 0 && ticks == 0) return true;
  ShiftBlock(lanes, ticks);
  PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
  return true;
}

// Makes a one-tick selection at the given spot, after settling any floating block the same way a
// press does.
void CBeatDeskView::SelectTick(int cell, int channel, int tick) {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT || cell < 0 || cell >= MAX_CELLS) return;
  if (m_nSelState == SEL_FLOATING_CUT)
    RemoveBlockSprites();
  else
    DropBlock(0);
  m_nSelState = SEL_SELECTING;
  m_selAnchor = m_selCorner = TickRef{cell, std::max(channel, FIRST_LANE_CHANNEL), tick, 0};
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::SelectAllCommand() {
  if (m_editor.m_nEditMode != EDIT_MODE_SELECT) return;
  if (m_nSelState == SEL_FLOATING_CUT)
    RemoveBlockSprites();
  else
    DropBlock(0);
  m_nSelState = SEL_SELECTING;
  m_selAnchor = TickRef{0, FIRST_LANE_CHANNEL, 0, 0};
  // The corner lies one cell past the last cell and one column past the last lane, so the
  // inclusive ranges cover every tick through the last cell.
  m_selCorner = TickRef{LastCell() + 1, CHANNELS_PER_CELL, 0, 0};
  // A chart with no notes leaves nothing selected.
  if (CountSelectedNotes() == 0) {
    ClearSelectionCorners();
    m_nSelState = SEL_NONE;
  }
  PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}
