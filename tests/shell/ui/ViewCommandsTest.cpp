// The chart view under the editor's own commands: an edit-mode change ends the selection, and
// Refresh, Save and a failed Open leave the note sprites of unchanged notes as they are.

#include <gtest/gtest.h>

#include <QMainWindow>

#include "CBeatDeskView.h"
#include "FrameFixture.h"
#include "Sprite.h"
#include "SpriteScene.h"
#include "TempDir.h"

namespace {

size_t NoteLayerSprites(FrameFixture& f) { return f.View().Scene().SpriteCount(SpriteScene::LAYER_NOTES); }

// Marks a sprite with a label only that object carries: a sprite made again, even at the same
// address, shows its note's label instead.
Sprite* Marked(Sprite* sprite) {
  if (sprite) sprite->SetLabel("kept", 0, 0, COLOR_WHITE, nullptr);
  return sprite;
}
bool StillMarked(FrameFixture& f, Sprite* sprite, int cell, int channel, int tick) {
  return f.View().FindNoteSprite(cell, channel, tick) == sprite && sprite->LabelText() == "kept";
}

void Drag(FrameFixture& f, QPoint from, QPoint to) {
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::NoModifier, from);
  QTest::mouseMove(f.Canvas(), to);
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::NoModifier, to);
  f.Settle();
}

TEST(ViewCommands, LeavingEditModeDropsTheSelectionAndTheFloatingBlock) {
  FrameFixture f;
  f.Click(f.PointOf(0, 3, 0));
  f.Key(QKeySequence("S"));
  Drag(f, f.PointOf(0, 3, 0), f.PointOf(0, 3, 48));
  ASSERT_EQ(f.View().SelectionStateValue(), SEL_SELECTING);
  ASSERT_EQ(f.View().FindNoteSprite(0, 3, 0)->Frame(), CBeatDeskView::FRAME_SELECTED);
  f.Key(QKeySequence("Ctrl+C"));
  ASSERT_EQ(f.View().SelectionStateValue(), SEL_FLOATING);
  ASSERT_EQ(NoteLayerSprites(f), 2u) << "the note and the floating copy";

  f.Key(QKeySequence("E"));
  EXPECT_EQ(f.Editor().m_nEditMode, EDIT_MODE_WRITE);
  EXPECT_EQ(f.View().SelectionStateValue(), SEL_NONE);
  EXPECT_EQ(NoteLayerSprites(f), 1u) << "the block's sprites are gone";
  EXPECT_EQ(f.View().FindNoteSprite(0, 3, 0)->Frame(), 3) << "the note looks unselected again";
}

TEST(ViewCommands, RefreshAndSaveKeepTheSpritesOfUnchangedNotes) {
  TempDir dir;
  FrameFixture f;
  f.Click(f.PointOf(0, 3, 24));
  f.Click(f.PointOf(1, 5, 96));
  Sprite* first = Marked(f.View().FindNoteSprite(0, 3, 24));
  Sprite* second = Marked(f.View().FindNoteSprite(1, 5, 96));
  ASSERT_TRUE(first && second);

  f.Key(QKeySequence("Ctrl+R"));
  EXPECT_TRUE(StillMarked(f, first, 0, 3, 24)) << "Refresh made the sprite again";
  EXPECT_TRUE(StillMarked(f, second, 1, 5, 96)) << "Refresh made the sprite again";
  EXPECT_EQ(NoteLayerSprites(f), 2u);

  InfoForm& form = f.frame->Session().Pages().Form();
  form.title = "Kept";
  form.artist = "Artist";
  form.editor = "Editor";
  form.genre = 1;
  form.bpm = "120";
  form.StoreFields(f.Doc().m_header);
  f.dialogs.answers = {dir.File("kept.tvn")};
  f.Key(QKeySequence("Ctrl+S"));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(dir.File("kept.tvn"))));
  EXPECT_TRUE(StillMarked(f, first, 0, 3, 24)) << "Save made the sprite again";
  EXPECT_TRUE(StillMarked(f, second, 1, 5, 96)) << "Save made the sprite again";
  EXPECT_EQ(NoteLayerSprites(f), 2u);

  // A chart that cannot be read changes nothing on screen either.
  WriteWholeFile(dir.File("broken.tvn"), {'n', 'o', 't', ' ', 'a', ' ', 'c', 'h', 'a', 'r', 't'});
  const QString title = f.frame->windowTitle();
  f.dialogs.answers = {dir.File("broken.tvn")};
  f.Key(QKeySequence("Ctrl+O"));
  ASSERT_EQ(f.prompter.messages.size(), 1u);
  EXPECT_EQ(f.prompter.messages[0].caption, "Error");
  EXPECT_EQ(f.frame->windowTitle(), title);
  EXPECT_EQ(f.Doc().m_szChartPath, dir.File("kept.tvn"));
  EXPECT_TRUE(StillMarked(f, first, 0, 3, 24)) << "the failed open made the sprite again";
  EXPECT_EQ(f.Doc().NoteCount(), 2u);
}

}  // namespace
