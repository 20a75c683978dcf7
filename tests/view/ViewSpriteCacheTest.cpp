// The view's own note sprites: one per shown entry, kept across redraws while the entry shows
// the same word, made again when the word changes, dropped when the entry or its cell leaves
// the window.

#include "ViewFixture.h"

using SpriteCacheTest = ViewTest;

TEST_F(SpriteCacheTest, RedrawsKeepTheSpritesOfUnchangedEntries) {
  Put(0, 3, 0, W(0));
  Put(1, 4, 96, M(1));
  Put(2, 5, 48, W(2, NOTE_KIND_LONG_START));
  Put(3, 5, 0, W(2, NOTE_KIND_LONG_END));
  SetFraction(4, 0.5f);
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  struct Shown {
    int cell, channel, tick;
    Sprite* sprite;
  } shown[] = {{0, 3, 0, nullptr}, {1, 4, 96, nullptr}, {2, 5, 48, nullptr}, {4, 0, 0, nullptr}};
  for (Shown& s : shown) {
    s.sprite = SpriteAt(s.cell, s.channel, s.tick);
    ASSERT_NE(s.sprite, nullptr) << s.cell << "/" << s.channel;
    // A mark only this sprite object carries: a sprite made again, even at the same address,
    // would show its entry's label.
    s.sprite->SetLabel("kept", 0, 0, COLOR_WHITE, nullptr);
  }
  const size_t count = view.NoteSpriteCount();
  const size_t inScene = scene.SpriteCount(SpriteScene::LAYER_NOTES);

  view.Refresh(PLACE_SHOW, RENDER_NOW);
  view.OnEraseBackground();  // what an exposed window does
  view.PlaceNotes(PLACE_HIDE, RENDER_NOW);     // a hiding pass, then a showing one
  view.PlaceNotes(PLACE_SHOW, RENDER_NOW);
  for (const Shown& s : shown) {
    Sprite* now = SpriteAt(s.cell, s.channel, s.tick);
    ASSERT_EQ(now, s.sprite) << s.cell << "/" << s.channel << " was made again";
    EXPECT_EQ(now->LabelText(), "kept") << s.cell << "/" << s.channel << " was made again";
  }
  EXPECT_EQ(view.NoteSpriteCount(), count);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), inScene) << "no sprite was left behind";
}

TEST_F(SpriteCacheTest, AChangedWordGetsASpriteThatShowsItAndTheOthersStay) {
  editor.m_nLabelMode = LABEL_VOLUME;
  Put(0, 3, 0, W(0));
  Put(0, 4, 48, W(1));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  Sprite* other = SpriteAt(0, 4, 48);
  other->SetLabel("kept", 0, 0, COLOR_WHITE, nullptr);  // only this sprite object carries it
  ASSERT_EQ(SpriteAt(0, 3, 0)->LabelText(), "16");
  view.OnRButtonDown(X(3), Y(0, 0));
  dialogs.volumes.push_back(8);  // "8"
  ASSERT_TRUE(view.OnCommand(Cmd::NOTE_VOLUME));
  ASSERT_NE(SpriteAt(0, 3, 0), nullptr);
  EXPECT_EQ(SpriteAt(0, 3, 0)->LabelText(), "8");
  ASSERT_EQ(SpriteAt(0, 4, 48), other);
  EXPECT_EQ(other->LabelText(), "kept");
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 2u);
}

TEST_F(SpriteCacheTest, UndoAndRedoOfAWriteDropAndRemakeItsSprite) {
  selection.slot = 2;
  Click(0, 3, 0);
  ASSERT_NE(SpriteAt(0, 3, 0), nullptr);
  ASSERT_TRUE(doc.Undo());
  EXPECT_EQ(SpriteAt(0, 3, 0), nullptr);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 0u);
  ASSERT_TRUE(doc.Redo());
  ASSERT_NE(SpriteAt(0, 3, 0), nullptr);
  EXPECT_EQ(SpriteAt(0, 3, 0)->LabelText(), "W002");
}

TEST_F(SpriteCacheTest, AnotherLevelShowsItsOwnEntriesAtTheSamePlaces) {
  Put(0, 3, 0, W(1));
  Put(0, 5, 0, W(4));  // Easy only
  ASSERT_TRUE(doc.MakeLevelCurrent(1));
  Put(0, 3, 0, M(2));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ASSERT_NE(SpriteAt(0, 3, 0), nullptr);
  EXPECT_EQ(SpriteAt(0, 3, 0)->LabelText(), "M002");
  EXPECT_EQ(SpriteAt(0, 3, 0)->Frame(), CBeatDeskView::FRAME_MSLOT_NOTE);
  EXPECT_EQ(SpriteAt(0, 5, 0), nullptr);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 1u);

  ASSERT_TRUE(doc.MakeLevelCurrent(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  EXPECT_EQ(SpriteAt(0, 3, 0)->LabelText(), "W001");
  EXPECT_EQ(SpriteAt(0, 3, 0)->Frame(), 3);
  EXPECT_NE(SpriteAt(0, 5, 0), nullptr);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 2u);
}

TEST_F(SpriteCacheTest, ReleasedSpritesAreMadeAgainByTheNextPlacement) {
  Put(0, 3, 0, W(0));
  Put(2, 9, 96, W(1));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  view.ReleaseNoteSprites();
  EXPECT_EQ(view.NoteSpriteCount(), 0u);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 0u);
  view.PlaceNotes(PLACE_SHOW, RENDER_NOW);
  ASSERT_NE(SpriteAt(2, 9, 96), nullptr);
  EXPECT_TRUE(SpriteAt(2, 9, 96)->IsVisible());
  EXPECT_EQ(SpriteAt(2, 9, 96)->Y(), Y(2, 96));
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 2u);
}
