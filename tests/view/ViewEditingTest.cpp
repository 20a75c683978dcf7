// Writing and deleting with the mouse, long notes, the value dialogs, the context commands and
// the keys, each with its undo step.

#include "ViewFixture.h"

using EditingTest = ViewTest;

TEST_F(EditingTest, APressWritesTheSelectedSampleAtTheSnappedTickAndUndoesExactly) {
  struct Case {
    int grid, pixelsAbove, tick;
  } cases[] = {{0, 30, 24}, {8, 30, 30}, {1, 13, 12}};
  for (const Case& c : cases) {
    editor.m_nMainGrid = c.grid;
    selection.slot = 4;
    view.OnLButtonDown(X(3), 600 - c.pixelsAbove, false);
    view.OnLButtonUp(X(3), 600 - c.pixelsAbove);
    EXPECT_EQ(At(0, 3, c.tick), W(4)) << "grid " << c.grid;
    ASSERT_NE(SpriteAt(0, 3, c.tick), nullptr);
    EXPECT_EQ(SpriteAt(0, 3, c.tick)->Y(), Y(0, c.tick));
    EXPECT_EQ(doc.EventCount(), 1u);
    // One undo takes both the note and the event count back.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(At(0, 3, c.tick), 0u);
    EXPECT_EQ(doc.EventCount(), 0u);
  }
}

TEST_F(EditingTest, NewWordCarriesVolumePanAndTheCompressedPage) {
  editor.m_nVolumeChoice = 4;  // "12"
  editor.m_nPanChoice = 2;     // "3"
  selection.page = SAMPLE_PAGE_COMPRESSED;
  selection.slot = 9;
  Click(0, 5, 0);
  EXPECT_EQ(At(0, 5, 0),
            NoteWord(10) | (12u << NOTE_VOLUME_SHIFT) | (3u << NOTE_PAN_SHIFT) | NOTE_FLAG_MSLOT);
}

// A press that changes nothing is no undo step: the next undo takes back a real edit.
TEST_F(EditingTest, SameWordChangesNothingAndIsNoStepAndNoSampleWritesNothing) {
  Click(0, 3, 0);
  const size_t steps = UndoSteps();
  Sprite* sprite = SpriteAt(0, 3, 0);
  // Writing the same word again leaves the sprite in place, since it is still the same pointer.
  Click(0, 3, 0);
  EXPECT_EQ(UndoSteps(), steps);
  EXPECT_EQ(SpriteAt(0, 3, 0), sprite);
  EXPECT_EQ(doc.EventCount(), 1u);

  // With no slot selected, a press writes nothing and adds no step.
  selection.slot = -1;
  Click(0, 4, 0);
  EXPECT_EQ(At(0, 4, 0), 0u);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(EditingTest, WritingOverANoteReplacesItAndDeleteModeRemoves) {
  Put(0, 3, 48, W(7));
  selection.slot = 2;
  editor.m_nMainGrid = 3;
  Click(0, 3, 48);
  EXPECT_EQ(At(0, 3, 48), W(2));
  editor.m_nEditMode = EDIT_MODE_DELETE;
  Click(0, 3, 48);
  EXPECT_EQ(At(0, 3, 48), 0u);
  EXPECT_EQ(SpriteAt(0, 3, 48), nullptr);
  // Undo goes back in reverse order: first the delete, then the overwrite of W(7).
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 3, 48), W(2));
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 3, 48), W(7));
}

TEST_F(EditingTest, CtrlDragDrawsALongNoteEndingInTheStartsColumn) {
  selection.slot = 1;
  view.OnLButtonDown(X(4), Y(0, 48), true);
  EXPECT_TRUE(view.LongNotePending());
  // The release is in channel 7, three cells up, but the end is written in channel 4.
  view.OnLButtonUp(X(7), Y(3, 24));
  EXPECT_FALSE(view.LongNotePending());
  EXPECT_EQ(At(0, 4, 48), W(1, NOTE_KIND_LONG_START));
  EXPECT_EQ(At(3, 4, 24), W(1, NOTE_KIND_LONG_END));
  EXPECT_EQ(At(3, 7, 24), 0u);
  Sprite* start = SpriteAt(0, 4, 48);
  ASSERT_TRUE(start && start->DestRect());
  EXPECT_EQ(start->DestRect()->top, Y(3, 24)) << "the bar reaches the end";
  // Start and end are two steps; undo takes the end first.
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(3, 4, 24), 0u);
  EXPECT_EQ(At(0, 4, 48), W(1, NOTE_KIND_LONG_START));
}

TEST_F(EditingTest, ReleaseOnTheStartPutsTheEndSixTicksLaterAtEverySpacing) {
  struct Case {
    int spacing, tick, endCell, endTick;
  } cases[] = {{1, 48, 0, 54}, {2, 96, 0, 102}, {8, 12, 0, 18}, {1, 186, 1, 0}, {3, 180, 0, 186}};
  for (const Case& c : cases) {
    doc.ClearChartData();
    SetSpacing(c.spacing);
    editor.m_nMainGrid = 1;  // 1/32
    view.Refresh(PLACE_SHOW, RENDER_NOW);
    Click(0, 5, c.tick, true);
    EXPECT_EQ(At(0, 5, c.tick), W(0, NOTE_KIND_LONG_START)) << c.spacing << "X " << c.tick;
    EXPECT_EQ(At(c.endCell, 5, c.endTick), W(0, NOTE_KIND_LONG_END)) << c.spacing << "X " << c.tick;
  }
}

TEST_F(EditingTest, ReleaseBeforeTheStartLeavesItAlone) {
  editor.m_nMainGrid = 3;
  view.OnLButtonDown(X(5), Y(1, 96), true);
  // Tick 48 of cell 1 comes before the start at 96, so only the start is written.
  view.OnLButtonUp(X(5), Y(1, 48));
  EXPECT_EQ(At(1, 5, 96), W(0, NOTE_KIND_LONG_START));
  EXPECT_EQ(At(1, 5, 48), 0u);
  EXPECT_EQ(doc.EventCount(), 1u);
}

TEST_F(EditingTest, CtrlPressOnALongNoteEndMovesIt) {
  Put(0, 5, 0, W(3, NOTE_KIND_LONG_START));
  Put(1, 5, 0, W(3, NOTE_KIND_LONG_END));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  view.OnLButtonDown(X(5), Y(1, 0), true);
  // The end is lifted at the press, and its start word is held until the release places the new
  // end.
  EXPECT_EQ(At(1, 5, 0), 0u);
  EXPECT_EQ(view.PendingLongNote().word, W(3, NOTE_KIND_LONG_START));
  view.OnLButtonUp(X(5), Y(2, 96));
  EXPECT_EQ(At(0, 5, 0), W(3, NOTE_KIND_LONG_START));
  EXPECT_EQ(At(2, 5, 96), W(3, NOTE_KIND_LONG_END));
  EXPECT_EQ(doc.EventCount(), 2u) << "the counters follow the move at once";
  // The move is two steps, lifting the end and writing it anew, so two undos bring back the old
  // end.
  ASSERT_TRUE(doc.Undo());
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(1, 5, 0), W(3, NOTE_KIND_LONG_END));
  EXPECT_EQ(At(2, 5, 96), 0u);
}

TEST_F(EditingTest, CtrlPressOnANoteKeepsItsSampleAndWritingOnAMarkTakesThePartner) {
  Put(0, 6, 0, M(8) | (5u << NOTE_VOLUME_SHIFT));
  selection.slot = 1;
  editor.m_nVolumeChoice = 2;  // "14"
  Click(0, 6, 0, true);
  // The start keeps the note's sample, M(8), but takes the current volume, 14, in place of 5. The
  // end lands 6 ticks later.
  EXPECT_EQ(At(0, 6, 0), M(8, NOTE_KIND_LONG_START) | (14u << NOTE_VOLUME_SHIFT));
  EXPECT_EQ(At(0, 6, 6), M(8, NOTE_KIND_LONG_END) | (14u << NOTE_VOLUME_SHIFT));
  Click(0, 6, 0);  // a plain note over the start: the end goes too
  // The plain write takes the selected W(1) and the current volume, and it also clears the start's
  // end at tick 6.
  EXPECT_EQ(At(0, 6, 0), W(1) | (14u << NOTE_VOLUME_SHIFT));
  EXPECT_EQ(At(0, 6, 6), 0u);
}

TEST_F(EditingTest, ValueColumnsOpenTheirDialogsAndCancelChangesNothing) {
  dialogs.fractions.push_back(2);  // "1/2"
  // A press anywhere in the fraction column writes to tick 0 of that cell. Answer 2 means 1/2.
  Click(2, 0, 100);
  EXPECT_EQ(WordToFloat(At(2, 0, 0)), 0.5f) << "the fraction belongs to tick 0 of the cell";
  ASSERT_NE(SpriteAt(2, 0, 0), nullptr);
  EXPECT_EQ(SpriteAt(2, 0, 0)->LabelText(), "0.50");
  editor.m_nMainGrid = 3;
  dialogs.tempos.push_back(180.0);
  // The BPM column at grid 3 (1/4) snaps to tick 96.
  Click(1, 1, 96);
  EXPECT_EQ(WordToFloat(At(1, 1, 96)), 180.0f);
  const size_t steps = UndoSteps();
  // Only one tempo answer was queued, so this prompt gets none and writes nothing.
  Click(1, 1, 48);  // cancelled
  EXPECT_EQ(At(1, 1, 48), 0u);
  EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(EditingTest, WritingNearTheEndOfTheRangeGrowsIt) {
  ScrollToCell(96);
  Click(96, 3, 0);
  // The range is 6400 scroll units, and at 32 units a cell that is 200 cells.
  EXPECT_EQ(view.ScrollRange(), 6400);
  EXPECT_EQ(view.ViewPosition(), 96 * 192);
}

TEST_F(EditingTest, PressesOutsideTheChartAreIgnored) {
  Put(299, 3, 0, W(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ScrollToCell(299);
  // Five pixels above cell 300's start lies in cell 300, past the last cell, 299.
  view.OnLButtonDown(X(3), Y(300, 0) - 5, false);  // cell 300
  view.OnLButtonUp(X(3), Y(300, 0) - 5);
  // Channel 33 ends at 34 * 48 = 1632, so 1700 lies right of every column.
  view.OnLButtonDown(1700, Y(299, 48), false);  // right of channel 33
  view.OnLButtonUp(1700, Y(299, 48));
  EXPECT_EQ(doc.EventCount(), 1u);
  EXPECT_EQ(At(299, 33, 48), 0u);
}

TEST_F(EditingTest, ContextCommandsActOnThePointUnderTheMenu) {
  Put(1, 3, 0, W(0));
  Put(2, 4, 0, W(1));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  view.OnRButtonDown(X(3), Y(1, 0));
  ASSERT_EQ(host.menus.size(), 1u);
  dialogs.volumes.push_back(8);  // "8"
  EXPECT_TRUE(view.OnCommand(Cmd::NOTE_VOLUME));
  EXPECT_EQ(NoteVolume(At(1, 3, 0)), 8u);
  ASSERT_NE(SpriteAt(1, 3, 0), nullptr);

  // 20 pixels above the start of cell 1 is still cell 1. Inserting there shifts cell 1 and every
  // later cell up by one.
  view.OnRButtonDown(X(3), Y(1, 0) - 20);
  EXPECT_TRUE(view.OnCommand(Cmd::INSERT_CELL));
  EXPECT_EQ(At(2, 3, 0), W(0) | (8u << NOTE_VOLUME_SHIFT));
  EXPECT_EQ(At(3, 4, 0), W(1));
  EXPECT_EQ(doc.LastCell(), 3u);
  // Deleting cell 0 moves everything back down by one cell.
  view.OnRButtonDown(X(3), Y(0, 0));
  EXPECT_TRUE(view.OnCommand(Cmd::DELETE_CELL));
  EXPECT_EQ(At(1, 3, 0), W(0) | (8u << NOTE_VOLUME_SHIFT));
  EXPECT_FALSE(view.OnCommand(Cmd::OVERWRITE_EASY)) << "goes on to the document";
}

TEST_F(EditingTest, InsertingACellHidesTheSpritePushedOutOfTheWindow) {
  Put(6, 3, 0, W(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  Sprite* sprite = SpriteAt(6, 3, 0);
  ASSERT_TRUE(sprite && sprite->IsVisible());
  // Inserting at cell 0 pushes the note from cell 6 to cell 7.
  view.OnRButtonDown(X(3), Y(0, 10));
  view.OnCommand(Cmd::INSERT_CELL);
  ASSERT_EQ(At(7, 3, 0), W(0));
  EXPECT_EQ(SpriteAt(7, 3, 0), nullptr) << "cell 7 is outside the seven cells shown";
  EXPECT_EQ(SpriteAt(6, 3, 0), nullptr) << "nothing is left at the note's old place";
  EXPECT_EQ(VisibleNoteSprites(), 0u);
}

TEST_F(EditingTest, UpAndDownMoveTheSampleRow) {
  view.OnKeyDown(ViewKey::Down);
  view.OnKeyDown(ViewKey::Down);
  view.OnKeyDown(ViewKey::Up);
  // The deltas add up: +1 +1 -1 = 1.
  EXPECT_EQ(samples.moved, 1);
}
