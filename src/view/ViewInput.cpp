// The host's input events: mouse buttons and moves, keys, the context menu and its commands,
// and what the document's command layer tells the view.

#include "CBeatDeskView.h"
#include "ChartViewCommands.h"

void CBeatDeskView::OnLButtonDown(int x, int y, bool ctrl) {
  StopIfPlaying();
  m_ptMouse = ViewPoint{x, y};
  m_bCtrlAtPress = ctrl ? 1 : 0;
  m_bButtonDown = 1;
  m_nAutoScrollStamp = -1;
  m_host.CaptureMouse();
  m_host.RequestIdle();  // the idle loop auto-scrolls while the pointer is outside
  if (m_editor.m_nEditMode == EDIT_MODE_SELECT)
    EditPress(x, y, ctrl);
  else
    WritePress(x, y);
}

void CBeatDeskView::OnLButtonUp(int x, int y) {
  m_ptMouse = ViewPoint{x, y};
  if (m_bButtonDown) {
    if (m_editor.m_nEditMode == EDIT_MODE_SELECT)
      EditRelease();
    else if (m_editor.m_nEditMode == EDIT_MODE_WRITE && m_bLongNotePending)
      LongNoteRelease(x, y);
  }
  m_bCtrlAtPress = 0;
  m_bButtonDown = 0;
  m_bLongNotePending = 0;
  m_host.ReleaseMouse();
}

void CBeatDeskView::OnMouseMove(int x, int y) {
  if (IsPlaying()) {
    // Mouse messages keep the idle loop from running: play on from here.
    if (m_pPlayback) m_pPlayback->IdleStep();
    return;
  }
  m_ptMouse = ViewPoint{x, y};
  TakeKeyboardFocus();
  // A held button outside the window scrolls in every mode, from the idle loop: wake it (it
  // stops when nothing is left to do, and in write mode nothing else would restart it).
  if (NeedsAutoScroll()) m_host.RequestIdle();
  if (!m_bButtonDown || m_editor.m_nEditMode != EDIT_MODE_SELECT) return;
  if (m_nSelState == SEL_SELECTING) {
    UpdateSelection(x, y);
    PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
  } else if (m_nSelState == SEL_FLOATING_CUT || m_nSelState == SEL_DRAGGING) {
    MoveBlock(x, y);
    PlaceFloatingBlock(PLACE_SHOW, RENDER_DEFERRED);
  }
}

void CBeatDeskView::OnRButtonDown(int x, int y) {
  StopIfPlaying();
  m_ptMouse = ViewPoint{x, y};
  m_host.ShowContextMenu(x, y);
}

void CBeatDeskView::OnKeyDown(ViewKey key) {
  switch (key) {
    case ViewKey::Space:
      if (IsPlaying()) {
        StopAtPlayPosition();
        return;
      }
      if (m_nSelState == SEL_FLOATING_CUT)
        DiscardBlock();
      else
        DropBlock(1);
      if (m_pPlayback) m_pPlayback->PlayFromCurrentPosition();
      return;
    case ViewKey::Up:
    case ViewKey::Down:
    case ViewKey::Left:
    case ViewKey::Right: {
      const int grid = TICKS_PER_CELL / m_editor.MainGridDivision();
      const int ticks = key == ViewKey::Up ? grid : key == ViewKey::Down ? -grid : 0;
      const int lanes = key == ViewKey::Right ? 1 : key == ViewKey::Left ? -1 : 0;
      if (NudgeSelection(lanes, ticks)) return;
      if (m_pSamples && ticks) m_pSamples->MoveSlotSelection(ticks > 0 ? -1 : 1);
      return;
    }
    case ViewKey::Enter:
      if (m_editor.m_nEditMode == EDIT_MODE_SELECT && m_nSelState >= SEL_FLOATING) DropBlock(0);
      return;
    case ViewKey::Delete:
      if (m_nSelState != SEL_SELECTING) return;
      // The selected notes go in one undo step; the block made on the way stays hidden.
      CopySelection(1);
      RemoveBlockSprites();
      m_nSelState = SEL_NONE;
      PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
      return;
    case ViewKey::Other:
      return;
  }
}

bool CBeatDeskView::OnCommand(int id) {
  switch (id) {
    case Cmd::NOTE_VOLUME:
      NoteVolumeOrPan(true);
      return true;
    case Cmd::NOTE_PAN:
      NoteVolumeOrPan(false);
      return true;
    case Cmd::INSERT_CELL:
      InsertOrDeleteCell(true);
      return true;
    case Cmd::DELETE_CELL:
      InsertOrDeleteCell(false);
      return true;
    case Cmd::EDIT_CUT:
      CutCommand();
      return true;
    case Cmd::EDIT_COPY:
      CopyCommand();
      return true;
    case Cmd::EDIT_PASTE:
      PasteCommand();
      return true;
    case Cmd::EDIT_SELECT_ALL:
      SelectAllCommand();
      return true;
    default:
      return false;
  }
}
