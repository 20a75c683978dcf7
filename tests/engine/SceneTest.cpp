// The scene: layers, order, removal, labels, the frame-rate read-out and the hand-off to the host.
#include <gtest/gtest.h>

#include "EngineFixture.h"

namespace {

class Scene : public EngineTest {
 protected:
  // One frame of 2 x 2 pixels of colour c, frame offsets (dx, dy).
  ImageSet* Solid(uint16_t c, int16_t dx = 0, int16_t dy = 0) {
    // Four pixels fill the 2 x 2 frame. The offsets move where the frame is drawn relative to the
    // sprite's position.
    return Load(SkinBytes().Header(0x0555, 1, 0).Entry(dx, dy, 2, 2).Pixels({c, c, c, c}).bytes);
  }
};

TEST_F(Scene, LayerZeroFirstThenInsertionOrderOverAClearedClientArea) {
  // A 6 x 4 client area inside the 32 x 16 back buffer: only that area is cleared before drawing.
  host.client = {0, 0, 6, 4};
  back().Fill(0x7777, back().Bounds());  // stale pixels: inside the client area they go
  // The notes sprite is attached first but drawn after the background layer. Its 2 x 2 block
  // covers column 1, which sprite 2 also covers, and rows 1 and 2 of column 0 and 1, which sprite
  // 3 also covers.
  Attach(Solid(1), 0, 0, SpriteScene::LAYER_NOTES);
  Attach(Solid(2), 1, 0, SpriteScene::LAYER_BACKGROUND);
  Attach(Solid(3), 0, 1, SpriteScene::LAYER_BACKGROUND);
  scene.Render();
  // Columns 3-5 were cleared to 0. Columns 6 and 7 lie outside the client width of 6 and keep the
  // stale fill.
  EXPECT_EQ(Row(0, 0, 8), (std::vector<uint16_t>{1, 1, 2, 0, 0, 0, 0x7777, 0x7777}));
  EXPECT_EQ(Row(1, 0, 4), (std::vector<uint16_t>{1, 1, 2, 0}));
  EXPECT_EQ(Row(2, 0, 4), (std::vector<uint16_t>{3, 3, 0, 0}));
  EXPECT_EQ(Row(5, 0, 1), std::vector<uint16_t>{0x7777});
  EXPECT_EQ(host.presents, 1);
  EXPECT_EQ(host.lastBuffer, &back());
  EXPECT_EQ(host.lastArea, (EngineRect{0, 0, 6, 4}));
  // The present area is clipped to the back buffer's bounds.
  host.client = {0, 0, 5000, 5000};  // a window larger than the back buffer gets all of it
  scene.Render();
  EXPECT_EQ(host.lastArea, back().Bounds());
}

TEST_F(Scene, NothingRendersWithoutDisplayOrHost) {
  // Render on a scene with no display returns without drawing anything.
  SpriteScene bare;  // never set up
  bare.Render();
  // With the host removed, the set-up scene renders but presents nothing, so the count stays 0.
  display().SetHost(nullptr);
  scene.Render();
  EXPECT_EQ(host.presents, 0);
  // SetUp returns 0 when a display already exists, and the 32-pixel-wide back buffer is kept
  // rather than resized to 8.
  EXPECT_EQ(scene.SetUp(&host, 1, 8, 8), 0) << "a second set-up keeps the display";
  EXPECT_EQ(back().Width(), 32);
}

TEST_F(Scene, RemoveNullsTheSlotAndKeepsTheOrderOfTheRest) {
  ImageSet* set = Solid(4);
  std::vector<Sprite*> slots;
  // Sprite i sits at x = i, so the X values of the survivors show their order.
  for (int i = 0; i < 300; ++i) slots.push_back(Attach(set, i, 0, SpriteScene::LAYER_NOTES));
  Sprite* absent = slots[0];
  // RemoveSprite takes the pointer by reference. A sprite not found in the given layer is left
  // alone and the pointer is not nulled.
  scene.RemoveSprite(absent, SpriteScene::LAYER_BACKGROUND);  // wrong layer: untouched
  EXPECT_EQ(absent, slots[0]);
  for (int i = 0; i < 300; ++i)
    if (i % 3 != 0) {
      // Removing every index not divisible by 3 leaves 100 sprites, at x = 0, 3, 6, ... in the
      // same order.
      scene.RemoveSprite(slots[size_t(i)], SpriteScene::LAYER_NOTES);
      EXPECT_EQ(slots[size_t(i)], nullptr);
    }
  Sprite* gone = nullptr;
  // A null pointer is accepted and removes nothing.
  scene.RemoveSprite(gone, SpriteScene::LAYER_NOTES);
  const auto left = scene.Sprites(SpriteScene::LAYER_NOTES);
  ASSERT_EQ(left.size(), 100u);
  for (size_t k = 0; k < left.size(); ++k) EXPECT_EQ(left[k]->X(), int(k) * 3);
  scene.ClearLayer(SpriteScene::LAYER_NOTES);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 0u);
  auto* loose = new Sprite;
  // Layer 2 is refused. The sprite never joined a scene, so the test deletes it itself.
  EXPECT_FALSE(loose->Attach(scene, set, 0, 0, 2, 1)) << "only layers 0 and 1";
  delete loose;
}

TEST_F(Scene, LabelsFollowTheGateAndTheFrameOffsets) {
  // Frame offsets (-2, 3): a sprite at (10, 5) draws its frame at (8, 8).
  ImageSet* set = Solid(6, -2, 3);
  SpriteFont* font = set->CreateFont("MS Serif", 3, 6, 700);
  Sprite* s = Attach(set, 10, 5, SpriteScene::LAYER_NOTES);
  s->SetLabel("W001", 9, 1, COLOR_WHITE, font);
  // A sprite in layer 0 with a label but made invisible, so its label must never reach the
  // painter.
  Attach(set, 20, 5)->SetLabel("hidden", 0, 0, COLOR_WHITE, nullptr);
  scene.Sprites(0).back()->SetVisible(false);
  bool showLabels = false;
  scene.SetLabelGate([&] { return showLabels; });
  display().SetFrameRateShown(true);  // the read-out is off unless asked for

  scene.Render();
  EXPECT_EQ(Row(8, 8, 2), (std::vector<uint16_t>{6, 6})) << "the frame moves by its offsets";
  // While the gate returns false, no label is painted; the frame-rate text is the one call.
  ASSERT_EQ(painter.Calls().size(), 1u) << "only the read-out";
  showLabels = true;
  painter.ClearCalls();
  scene.Render();
  ASSERT_EQ(painter.Calls().size(), 2u);
  const auto& label = painter.Calls()[0];
  EXPECT_EQ(label.text, "W001");
  // The label position adds the sprite position, the label offset and the frame offset: x = 10 + 9
  // - 2 = 17, y = 5 + 1 + 3 = 9.
  EXPECT_EQ(label.x, 10 + 9 - 2);
  EXPECT_EQ(label.y, 5 + 1 + 3);
  EXPECT_EQ(label.colour, COLOR_WHITE);
  EXPECT_EQ(label.font, font);
  EXPECT_EQ(label.target, &back());
  EXPECT_FALSE(label.memoKept);
  EXPECT_EQ(painter.BeginCount(), painter.EndCount());

  // The painter's memo stays with the label until the label changes.
  painter.ClearCalls();
  scene.Render();
  // Rendering the same label again hands the painter the memo kept from the last frame.
  EXPECT_TRUE(painter.Calls()[0].memoKept);
  s->SetLabel("W002", 9, 1, COLOR_WHITE, font);
  painter.ClearCalls();
  scene.Render();
  EXPECT_EQ(painter.Calls()[0].text, "W002");
  EXPECT_FALSE(painter.Calls()[0].memoKept) << "a new label starts without the old one's memo";
}

TEST_F(Scene, FrameRateReadOutOnEveryFrame) {
  display().SetFrameRateShown(true);
  auto readOut = [&] {
    const auto& c = painter.Calls().back();
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 20);
    EXPECT_EQ(c.colour, COLOR_RED);
    EXPECT_EQ(c.font, nullptr);
    return c.text;
  };
  scene.Render();
  // The rate stays 0.000 until the rate timer has run for more than a second.
  EXPECT_EQ(readOut(), "FPS = 0.000");
  Step(500);
  scene.Render();
  EXPECT_EQ(readOut(), "FPS = 0.000");
  Step(501);
  scene.Render();  // third frame, 1001 ms after the rate timer started
  // Three frames in 1001 ms: 3 / 1.001 = 2.997, printed to three decimals.
  EXPECT_EQ(readOut(), "FPS = 2.997");
  Step(10);
  scene.Render();
  // The rate is not recomputed 10 ms later, so the text stays the same.
  EXPECT_EQ(readOut(), "FPS = 2.997");
  // Four renders give four read-outs: one call per frame, whether or not the value changed.
  EXPECT_EQ(painter.Calls().size(), 4u);
}

TEST_F(Scene, DestinationRectangleStretchesAndFollowsMoves) {
  ImageSet* set = Load(SkinBytes().Header(0x0555, 1, 0).Entry(1, 0, 1, 2).Pixels({7, 8}).bytes);
  Sprite* s = Attach(set, 0, 0);
  // The 1 x 2 frame is stretched to 2 x 4, so each source row fills two destination rows.
  s->SetDestRect(0, 0, 2, 4);
  scene.Render();
  EXPECT_EQ(Row(0, 0, 4), (std::vector<uint16_t>{0, 0, 0, 0})) << "bounded by the frame's clip rectangle";
  set->SetClipRect({0, 0, 32, 16});  // as the view does before it stretches long notes
  scene.Render();
  // The frame offset of 1 puts the stretched pixels in columns 1 and 2; rows 0-1 come from source
  // row 0, which has pixel 7.
  EXPECT_EQ(Row(0, 0, 4), (std::vector<uint16_t>{0, 7, 7, 0})) << "moved by the frame offset";
  EXPECT_EQ(Row(3, 0, 4), (std::vector<uint16_t>{0, 8, 8, 0}));
  s->MoveTo(5, 1);  // back to the frame's own size, at the new place
  // MoveTo sets the rectangle back to the frame's 1 x 2 size at the new place: from (5, 1) to (6,
  // 3).
  EXPECT_EQ(*s->DestRect(), (EngineRect{5, 1, 6, 3}));
  // The source rectangle (0, 1)-(1, 2) picks only the second row, pixel 8. It lands at x = 5 + 1
  // on row 1, and row 2 stays empty.
  s->SetSourceRect(0, 1, 1, 2);
  s->ClearDestRect();
  scene.Render();
  EXPECT_EQ(Row(1, 5, 3), (std::vector<uint16_t>{0, 8, 0}));
  EXPECT_EQ(Row(2, 5, 3), (std::vector<uint16_t>{0, 0, 0}));
}

TEST_F(Scene, FramesOutsideTheSetAndCustomRoutines) {
  ImageSet* two = Load(
      SkinBytes().Header(0x0555, 2, 0).Entry(0, 0, 1, 1).Entry(0, 0, 1, 1).Pixels({1}).Pixels({2}).bytes);
  Sprite* s = Attach(two, 0, 0);
  // -1 selects the last frame. Sprite frames count from 1, so the two-frame set gives 2.
  s->SetFrame(-1);
  EXPECT_EQ(s->Frame(), 2);
  s->SetFrame(9);
  EXPECT_EQ(s->Frame(), 2) << "clamped to the count";
  s->SetFrame(5, 5);  // a count beyond the set's frames: nothing is drawn for those
  scene.Render();
  EXPECT_EQ(Row(0, 0, 1), std::vector<uint16_t>{0});
  // Frame 0 is none, so nothing is drawn.
  s->SetFrame(0);
  scene.Render();
  EXPECT_EQ(Row(0, 0, 1), std::vector<uint16_t>{0});

  int calls = 0;
  s->SetFrame(1);
  // The routine replaces the default drawing. It selects the set's frame index 1, the second frame
  // with pixel 2, and blits it at (3, 0) itself.
  s->SetDrawRoutine([&](Sprite& me) {
    ++calls;
    me.Set()->SetFrame(1);
    me.Set()->BlitAtPoint(nullptr, 3, 0, nullptr);
  });
  scene.Render();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Row(0, 0, 4), (std::vector<uint16_t>{0, 0, 0, 2}));
}

TEST_F(Scene, AttachKeepsAKeyedSetKeyedAndLetsOthersTakeTheMode) {
  // A non-zero key in the header makes the set keyed.
  ImageSet* keyed = Load(SkinBytes().Header(0x0555, 1, 0x0001).Entry(0, 0, 1, 1).Pixels({2}).bytes);
  ImageSet* plain = Solid(3);
  // The requested plain mode is ignored, and the set stays keyed.
  EXPECT_EQ(Attach(keyed, 0, 0, 0, ImageSet::MODE_PLAIN)->DrawMode(), ImageSet::MODE_KEYED);
  EXPECT_EQ(keyed->DrawMode(), ImageSet::MODE_KEYED);
  // A set without a key takes the requested mode, and the set itself switches to it too.
  EXPECT_EQ(Attach(plain, 0, 0, 0, ImageSet::MODE_BLEND)->DrawMode(), ImageSet::MODE_BLEND);
  EXPECT_EQ(plain->DrawMode(), ImageSet::MODE_BLEND);
}

}  // namespace
