// Edit mode: selecting, cutting, copying, dragging, dropping and pasting blocks of notes, each
// change one undo step.

#include "ViewFixture.h"

// Main grid 3 snaps to beats of 48 ticks, which the drags below rely on.
class SelectionTest : public ViewTest {
 protected:
  SelectionTest() {
    editor.m_nEditMode = EDIT_MODE_SELECT;
    editor.m_nMainGrid = 3;  // 1/4: beats
  }
  int State() const { return view.SelectionStateValue(); }
};

TEST_F(SelectionTest, DraggingSelectsAndAnEmptySelectionEndsOnRelease) {
  Put(0, 3, 48, W(0));
  // A press on empty ground starts a selection and shows its edge sprites.
  view.OnLButtonDown(X(2), Y(0, 0), false);
  EXPECT_EQ(State(), SEL_SELECTING);
  EXPECT_TRUE(view.SelectionEdge(0)->IsVisible());
  view.OnMouseMove(X(4), Y(0, 96));
  EXPECT_EQ(view.SelectionCorner().channel, 4);
  EXPECT_EQ(view.SelectionCorner().tick, 96);
  // The rectangle: columns 2..4, from the anchor's row up to the pointer.
  Sprite* top = view.SelectionEdge(0);
  // Columns are 48 pixels wide, so the rectangle's left edge for channel 2 is at 96. Its right
  // side, edge 3, lies past column 4 at 5 × 48 = 240.
  EXPECT_EQ(top->X(), 96);
  EXPECT_EQ(top->Y(), Y(0, 96));
  EXPECT_EQ(top->SourceRect()->Width(), 3 * 48);
  EXPECT_EQ(view.SelectionEdge(1)->Y(), Y(0, 0));
  EXPECT_EQ(view.SelectionEdge(3)->X(), 5 * 48);
  EXPECT_EQ(view.SelectionEdge(2)->SourceRect()->Height(), Y(0, 0) - Y(0, 96));
  // Frame 20 is the look of a selected note; the unselected look is frame 3.
  EXPECT_EQ(SpriteAt(0, 3, 48)->Frame(), 20) << "the selection look";
  view.OnLButtonUp(X(4), Y(0, 96));
  // Releasing the button keeps the selection but hides its rectangle.
  EXPECT_EQ(State(), SEL_SELECTING);
  EXPECT_FALSE(top->IsVisible());

  // A drag over an area with no notes ends the selection and gives the note its plain frame again.
  Drag(1, 5, 0, 1, 6, 96);  // nothing inside
  EXPECT_EQ(State(), SEL_NONE);
  EXPECT_EQ(SpriteAt(0, 3, 48)->Frame(), 3);
}

TEST_F(SelectionTest, DeleteKeyRemovesTheSelectionInOneStep) {
  Put(0, 3, 48, W(0));
  Put(0, 4, 96, W(1));
  Put(1, 4, 0, W(2));  // outside
  // The selection spans lanes 2 to 5 up to tick 144 of cell 0. The note in cell 1 lies outside it.
  Drag(0, 2, 0, 0, 5, 144);
  const size_t steps = UndoSteps();
  view.OnKeyDown(ViewKey::Delete);
  EXPECT_EQ(State(), SEL_NONE);
  EXPECT_EQ(At(0, 3, 48), 0u);
  EXPECT_EQ(At(0, 4, 96), 0u);
  EXPECT_EQ(At(1, 4, 0), W(2));
  EXPECT_EQ(UndoSteps(), steps + 1);
  // Only the note outside keeps a sprite; the deleted ones are not left floating.
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 1u) << "the deleted notes float nowhere";
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 3, 48), W(0));
  EXPECT_EQ(At(0, 4, 96), W(1));
}

TEST_F(SelectionTest, CuttingHalfALongNoteLeavesItWhole) {
  Put(0, 5, 48, W(3, NOTE_KIND_LONG_START));
  Put(2, 5, 0, W(3, NOTE_KIND_LONG_END));
  Put(0, 6, 48, W(4));
  // This range holds the long note's start and the plain note, but not the end in cell 2.
  Drag(0, 5, 0, 0, 6, 144);
  view.OnCommand(Cmd::EDIT_CUT);
  EXPECT_EQ(State(), SEL_FLOATING_CUT);
  EXPECT_EQ(At(0, 5, 48), W(3, NOTE_KIND_LONG_START));
  EXPECT_EQ(At(2, 5, 0), W(3, NOTE_KIND_LONG_END));
  // A long note with only one end inside is left in the chart; only the plain note is cut.
  EXPECT_EQ(At(0, 6, 48), 0u);
  // With both ends inside, the long note is cut whole.
  view.OnKeyDown(ViewKey::Space);  // a cut block is discarded by Space
  editor.m_nPlayState = PLAY_STATE_STOPPED;
  // This range runs up to tick 48 of cell 2 and so takes in the end as well, so the whole long
  // note is cut. The discarded block is not put back, so the level is left empty.
  Drag(0, 5, 0, 2, 5, 48);
  view.OnCommand(Cmd::EDIT_CUT);
  EXPECT_EQ(At(0, 5, 48), 0u);
  EXPECT_EQ(At(2, 5, 0), 0u);
  EXPECT_EQ(doc.EventCount(), 0u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 5, 48), W(3, NOTE_KIND_LONG_START));
  EXPECT_EQ(At(2, 5, 0), W(3, NOTE_KIND_LONG_END));
}

TEST_F(SelectionTest, APlainDragMovesTheNotesAndTheNextPressDropsThem) {
  Put(0, 3, 48, W(0));
  Put(0, 4, 96, W(1));
  // This drag covers both notes, and the drag below presses on one of them.
  Drag(0, 3, 0, 0, 4, 144);
  const size_t steps = UndoSteps();
  // Press on a selected note and drag one beat up and one column right.
  Drag(0, 3, 48, 0, 4, 96);
  EXPECT_EQ(State(), SEL_FLOATING);
  EXPECT_EQ(At(0, 3, 48), 0u);
  EXPECT_EQ(At(0, 4, 96), 0u);
  // Lifting the selection off the chart counts as the cut's undo step right away.
  EXPECT_EQ(UndoSteps(), steps + 1) << "the cut";
  // The shift is the drag's distance in ticks, from 48 up to 96.
  EXPECT_EQ(view.Block().tickShift, 48);
  Sprite* floating = view.Block().blockSprites[0].at[48];  // (cell 0, channel 3) at tick 48
  ASSERT_TRUE(floating && floating->IsVisible());
  EXPECT_EQ(floating->X(), 4 * 48);
  EXPECT_EQ(floating->Y(), Y(0, 96));
  EXPECT_EQ(floating->Frame(), 20);

  // The drop writes each note at its offset plus the drag's move: one lane right and 48 ticks up.
  Click(2, 10, 0);  // outside: drops, then selects nothing
  EXPECT_EQ(State(), SEL_NONE);
  EXPECT_EQ(At(0, 4, 96), W(0));
  EXPECT_EQ(At(0, 5, 144), W(1));
  EXPECT_EQ(UndoSteps(), steps + 2) << "the drop";
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 4, 96), 0u);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(At(0, 3, 48), W(0));
  EXPECT_EQ(At(0, 4, 96), W(1));
}

TEST_F(SelectionTest, ACtrlDragCopiesAndLeavesTheOriginals) {
  Put(0, 3, 48, W(0));
  Drag(0, 3, 0, 0, 3, 96);
  const size_t steps = UndoSteps();
  // A Ctrl drag floats a copy of the selection. The originals stay and no undo step is added.
  Drag(0, 3, 48, 1, 3, 48, true);
  EXPECT_EQ(At(0, 3, 48), W(0));
  EXPECT_EQ(UndoSteps(), steps) << "a copy changes nothing";
  view.OnCommand(Cmd::EDIT_PASTE);  // puts the dragged copy down, floats the next at the mouse
  EXPECT_EQ(State(), SEL_FLOATING);
  EXPECT_EQ(At(1, 3, 48), W(0));
  EXPECT_EQ(At(0, 3, 48), W(0));
  EXPECT_EQ(UndoSteps(), steps + 1);
}

TEST_F(SelectionTest, PasteWithNothingFloatingDoesNothingAndCopyFloatsTheLastBlockAgain) {
  // With nothing selected or floating, Paste leaves the state at none.
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(State(), SEL_NONE);
  Put(0, 3, 0, W(0));
  Drag(0, 3, 0, 0, 3, 48);
  view.OnCommand(Cmd::EDIT_COPY);
  EXPECT_EQ(State(), SEL_FLOATING);
  // Drag the copy one cell up and drop it with Paste.
  Drag(0, 3, 0, 1, 3, 0);
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(At(1, 3, 0), W(0));
  const size_t steps = UndoSteps();
  // After the paste nothing floats, so this Paste adds no step.
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(UndoSteps(), steps) << "nothing floats any more";
  // Copy floats the last block again, at the place it was last put down.
  view.OnCommand(Cmd::EDIT_COPY);
  EXPECT_EQ(State(), SEL_FLOATING);
  EXPECT_EQ(view.Block().firstCell, 1) << "at its last place";
  Sprite* again = view.Block().blockSprites[0].at[0];
  ASSERT_TRUE(again && again->IsVisible());
  EXPECT_EQ(again->Y(), Y(1, 0));
}

TEST_F(SelectionTest, ABlockDraggedPastTheLaneEdgesLosesThoseColumns) {
  Put(0, 2, 0, W(0));
  Put(0, 3, 0, W(1));
  Put(0, 33, 0, W(2));
  Drag(0, 2, 0, 0, 3, 48);
  view.OnCommand(Cmd::EDIT_COPY);
  // Moving left one lane sends channel 3 to 2 and channel 2 to 1.
  Drag(0, 3, 0, 0, 2, 0);  // one column left: channel 2 moves to 1
  view.OnCommand(Cmd::EDIT_PASTE);
  // The note from channel 3 replaces the one already at channel 2. The one sent to channel 1 is
  // dropped, so the level holds three events.
  EXPECT_EQ(At(0, 2, 0), W(1));
  EXPECT_EQ(WordToFloat(At(0, 1, 0)), 0.0f) << "nothing lands in the tempo column";
  EXPECT_EQ(doc.EventCount(), 3u);
}

TEST_F(SelectionTest, SelectAllAndCutTakesEveryNoteButNoValueColumn) {
  // The fraction values sit in channel 0. Selecting and cutting must leave them in place.
  SetFraction(1, 0.75f);
  SetFraction(2, 0.5f);
  Put(0, 3, 0, W(0));
  Put(1, 33, 96, W(1));
  view.OnCommand(Cmd::EDIT_SELECT_ALL);
  EXPECT_EQ(State(), SEL_SELECTING);
  // Select All counts only the two notes, not the fraction values.
  EXPECT_EQ(view.CountSelectedNotes(), 2);
  view.OnCommand(Cmd::EDIT_CUT);
  EXPECT_EQ(doc.EventCount(), 0u);
  EXPECT_EQ(WordToFloat(At(1, 0, 0)), 0.75f);
  EXPECT_EQ(WordToFloat(At(2, 0, 0)), 0.5f);
  // Dropping it back restores the notes at their places.
  view.OnKeyDown(ViewKey::Delete);  // not selecting: nothing
  EXPECT_EQ(State(), SEL_FLOATING_CUT);
  view.OnCommand(Cmd::EDIT_COPY);  // the cut block becomes a copy that can be put down
  // Pasting the copied block puts both notes back at their first places.
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(At(0, 3, 0), W(0));
  EXPECT_EQ(At(1, 33, 96), W(1));
  EXPECT_EQ(WordToFloat(At(2, 0, 0)), 0.5f);
}

// On a level with no notes, Select All leaves nothing selected.
TEST_F(SelectionTest, SelectAllOnAnEmptyLevelSelectsNothing) {
  view.OnCommand(Cmd::EDIT_SELECT_ALL);
  EXPECT_EQ(State(), SEL_NONE);
}

TEST_F(SelectionTest, APressOutsideAFloatingCutAbandonsIt) {
  Put(0, 3, 0, W(0));
  Drag(0, 3, 0, 0, 3, 48);
  view.OnCommand(Cmd::EDIT_CUT);
  // A press outside the floating cut drops it, and the cut notes are not written back.
  Click(3, 10, 0);
  EXPECT_EQ(State(), SEL_NONE);
  EXPECT_EQ(doc.EventCount(), 0u);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 0u);
}

TEST_F(SelectionTest, ADraggedCutBlockIsDroppedWhereTheDragEnds) {
  Put(0, 3, 0, W(0));
  Drag(0, 3, 0, 0, 3, 48);
  view.OnCommand(Cmd::EDIT_CUT);
  // Dragging a cut block moves it to the drag's end while it stays a floating cut.
  Drag(0, 3, 0, 0, 5, 96);
  EXPECT_EQ(State(), SEL_FLOATING_CUT) << "a cut block is dragged as it is";
  // To write the cut block down, Copy makes it a copy and Paste puts it down.
  view.OnCommand(Cmd::EDIT_COPY);
  view.OnCommand(Cmd::EDIT_PASTE);
  EXPECT_EQ(At(0, 5, 96), W(0));
  EXPECT_EQ(At(0, 3, 0), 0u);
}

TEST_F(SelectionTest, AutoScrollMovesTheCornerWithTheView) {
  Put(3, 3, 0, W(0));
  view.OnLButtonDown(X(3), Y(0, 0), false);
  // Above the client area the view must scroll while the button stays down.
  view.OnMouseMove(X(3), -50);  // above the client area
  ASSERT_TRUE(view.NeedsAutoScroll());
  const int before = view.ViewPosition();
  // One unit is 6 ticks, 6 pixels at 1X. The inverted bar drops to 3199, and the corner follows
  // the hit now under the mouse.
  view.AutoScroll();  // the first step: one unit at once
  EXPECT_EQ(view.ScrollPosition().y, 3200 - 1);
  EXPECT_EQ(view.ViewPosition(), before + 6);
  EXPECT_EQ(view.SelectionCorner().cell, view.HitTest(X(3), -50).cell);
  view.OnLButtonUp(X(3), -50);
  EXPECT_FALSE(view.NeedsAutoScroll());
}

TEST_F(SelectionTest, ContextVolumeSetsEverySelectedNoteButLongNoteEnds) {
  Put(0, 3, 0, W(0));
  Put(0, 4, 48, W(1, NOTE_KIND_LONG_START));
  Put(0, 4, 96, W(1, NOTE_KIND_LONG_END));
  Put(0, 6, 0, W(2));  // outside the channels
  // The selection spans lanes 3 to 5. The note in lane 6 lies outside it.
  Drag(0, 3, 0, 0, 5, 144);
  view.OnRButtonDown(X(20), Y(0, 0));
  // The queued dialog answer is read by the volume command, which sets volume 4 on each selected
  // note except the long note's end.
  dialogs.volumes.push_back(12);  // "4"
  EXPECT_TRUE(view.OnCommand(Cmd::NOTE_VOLUME));
  EXPECT_EQ(NoteVolume(At(0, 3, 0)), 4u);
  EXPECT_EQ(NoteVolume(At(0, 4, 48)), 4u);
  EXPECT_EQ(NoteVolume(At(0, 4, 96)), 0u) << "long-note ends keep theirs";
  EXPECT_EQ(NoteVolume(At(0, 6, 0)), 0u);
  ASSERT_NE(SpriteAt(0, 3, 0), nullptr) << "the changed notes are drawn again";
}
