// What the drawing passes show: grid lines, columns, cell numbers, note sprites, their frames
// and labels, long-note bars, and a rendered frame of the default skin.

#include <set>

#include "TempDir.h"
#include "ViewFixture.h"

using DrawingTest = ViewTest;

namespace {
// The painter calls that drew `text` (the frame-rate read-out is drawn too).
std::vector<RecordingTextPainter::Call> CallsOf(const RecordingTextPainter& painter,
                                                const std::string& text) {
  // Gathers the painter's recorded calls whose text equals `text` exactly, in the order they were
  // made, so a test can count how often one label was laid out.
  std::vector<RecordingTextPainter::Call> out;
  for (const auto& c : painter.Calls())
    if (c.text == text) out.push_back(c);
  return out;
}

// Collects the y of each grid sprite that would be drawn, in pool order. Null sprites, hidden ones
// and sprites on frame 0 are skipped, so frame 0 counts as no line.
std::vector<int> VisibleLineYs(CBeatDeskView& view, bool aux) {
  std::vector<int> ys;
  for (int k = 0; k < CBeatDeskView::GRID_LINE_SPRITES; ++k) {
    Sprite* s = aux ? view.AuxGridSprite(k) : view.MainGridSprite(k);
    if (s && s->IsVisible() && s->Frame() != 0) ys.push_back(s->Y());
  }
  return ys;
}
}  // namespace

TEST_F(DrawingTest, TheDefaultSkinLoadsAndEveryPoolIsMade) {
  ASSERT_GE(view.GridSet()->FrameCount(), 16);
  ASSERT_GE(view.NoteSet()->FrameCount(), 29);
  ASSERT_GE(view.CellNumberSet()->FrameCount(), 11);
  // 34 column sprites, two grid pools of 384 each, 27 rows of 4 cell-number sprites and 4
  // selection edges make 914 background sprites.
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_BACKGROUND), 34u + 384u + 384u + 27u * 4u + 4u);
  // Creation order is drawing order: columns, main grid, aux grid, cell numbers (over the lines,
  // under the notes and their labels), edges.
  const auto order = scene.Sprites(SpriteScene::LAYER_BACKGROUND);
  // The start indices follow from those counts: columns at 0, main grid at 34, aux grid at 34 +
  // 384 = 418, cell numbers at 418 + 384 = 802, edges at 802 + 27 * 4 = 910.
  EXPECT_EQ(order[0], view.ColumnSprite(0));
  EXPECT_EQ(order[34], view.MainGridSprite(0));
  EXPECT_EQ(order[418], view.AuxGridSprite(0));
  EXPECT_EQ(order[802], view.CellNumberSprite(0, 0));
  EXPECT_FALSE(view.CellNumberSprite(0, 0)->IsRaised()) << "never over a label";
  EXPECT_EQ(order[910], view.SelectionEdge(0));
  EXPECT_EQ(view.ColumnSprite(1)->Frame(), 11);
  EXPECT_EQ(view.ColumnSprite(2)->Frame(), 15);
  EXPECT_EQ(view.ColumnSprite(9)->Frame(), 16);
  EXPECT_EQ(view.ColumnSprite(33)->Frame(), 9);
  // An empty list means the fallback folder supplied Grid, Note and CellNum.
  EXPECT_EQ(view.MissingSkinFiles(), "");
}

TEST(DrawingWithoutSkin, TheViewNamesTheSkinFilesItLacks) {
  TempDir empty;
  ImageSetCache cache;
  // The only fallback folder is empty, so none of the three image sets can load, and the names
  // come back joined by ", ".
  cache.SetFallbackFolders({empty.Path()});
  SpriteScene scene;
  FakeViewHost host;
  EditorState editor;
  CBeatDeskDoc doc;
  doc.CreateFirstDocument();
  doc.SetEditorState(&editor);
  CBeatDeskView view{doc, editor, scene, cache, host};
  view.OnInitialUpdate();
  EXPECT_EQ(view.MissingSkinFiles(), "Grid.tvs, Note.tvs, CellNum.tvs");
}

TEST_F(DrawingTest, MainGridShowsOneLinePerStepAndCellLinesAtBoundaries) {
  // At 1X a cell is 192 pixels, so a 1/16 step is 12 pixels.
  editor.m_nMainGrid = 0;  // 1/16: 12 px at 1X
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  const std::vector<int> ys = VisibleLineYs(view, false);
  // From the bottom edge at 600 up to 0 in 12-pixel steps is 600 / 12 + 1 = 51 lines. Frame 6
  // marks cell boundaries (k = 0, and k = 16 because 16 * 12 = 192), while frame 1 marks plain
  // steps.
  ASSERT_EQ(ys.size(), 51u);  // y = 600, 588, ..., 0
  EXPECT_EQ(view.MainGridSprite(0)->Frame(), 6);
  EXPECT_EQ(view.MainGridSprite(1)->Frame(), 1);
  EXPECT_EQ(view.MainGridSprite(16)->Frame(), 6);
  EXPECT_EQ(view.MainGridSprite(16)->Y(), 600 - 192);
  view.PlaceMainGrid(PLACE_HIDE, RENDER_NOW);  // cell lines only
  // Only boundaries 192 pixels apart remain: 600, 408, 216 and 24, the last one that still fits
  // above 0.
  EXPECT_EQ(VisibleLineYs(view, false), (std::vector<int>{600, 408, 216, 24}));
}

TEST_F(DrawingTest, LinesPastABeatFractionAreHiddenButTheCellKeepsItsHeight) {
  SetFraction(0, 0.5f);
  editor.m_nMainGrid = 0;
  editor.m_nAuxGrid = 1;  // 1/32
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  for (bool aux : {false, true}) {
    std::set<int> ys;
    for (int y : VisibleLineYs(view, aux)) ys.insert(y);
    EXPECT_TRUE(ys.count(600 - 96) || aux) << "the line at the fraction stays";
    // A fraction of 0.5 ends cell 0 at 96 pixels, so no line of either grid may appear between 97
    // and 191 pixels up. The boundary at 192 is still drawn, because the cell keeps its full
    // height.
    for (int above = 97; above < 192; ++above) EXPECT_FALSE(ys.count(600 - above)) << above << " aux " << aux;
    EXPECT_TRUE(aux || ys.count(600 - 192)) << "the next cell's boundary is where a whole cell ends";
    // 204 = 192 + 12 is a step of both the 1/16 and the 1/32 grid, so it shows that cell 1 is
    // drawn whole.
    EXPECT_TRUE(ys.count(600 - 204)) << "cell 1 is whole";
  }
}

TEST_F(DrawingTest, AuxiliaryOneHundredNinetySecondOnlyAtEightX) {
  editor.m_nAuxGrid = 9;
  for (int s : {1, 4, 8}) {
    SetSpacing(s);
    view.Refresh(PLACE_SHOW, RENDER_NOW);
    const size_t lines = VisibleLineYs(view, true).size();
    if (s == 8)
      EXPECT_EQ(lines, 75u) << "every tick except the cell boundaries, up to the top";
    else
      EXPECT_EQ(lines, 0u) << s << "X behaves like NONE";
  }
}

TEST_F(DrawingTest, NarrowWindowHidesColumnsBeyondItsRightEdgeAndCentresCellNumbers) {
  host.client = {0, 0, 500, 600};
  view.OnSize(500, 600);
  for (int j = 0; j < CHANNELS_PER_CELL; ++j)
    EXPECT_EQ(view.ColumnSprite(j)->IsVisible(), 48 * j <= 500) << j;
  // Row 0 shows cell 0 in the middle of its cell: "#000".
  EXPECT_EQ(view.CellNumberSprite(0, 0)->X(), 250 - 90);
  EXPECT_EQ(view.CellNumberSprite(0, 3)->X(), 250 - 90 + 180);
  // The row sits 96 pixels up, half of a 192-pixel cell.
  EXPECT_EQ(view.CellNumberSprite(0, 0)->Y(), 600 - 96);
  EXPECT_EQ(view.CellNumberSprite(0, 0)->Frame(), 11);
  ScrollToCell(73);
  // Cell 73 shows as "073", and each digit d takes frame d + 1, so the frames are 1, 8 and 4. Row
  // 1 shows cell 74, so its last digit takes frame 5.
  EXPECT_EQ(view.CellNumberSprite(0, 1)->Frame(), 1);
  EXPECT_EQ(view.CellNumberSprite(0, 2)->Frame(), 8);
  EXPECT_EQ(view.CellNumberSprite(0, 3)->Frame(), 4);
  EXPECT_EQ(view.CellNumberSprite(1, 3)->Frame(), 5) << "the row above shows the next cell";
}

TEST_F(DrawingTest, CellNumbersNeverRunIntoEachOtherBelowOneX) {
  // Shown cells by spacing step: every cell at 1X and 1/2, every second cell at 1/4 (48-pixel
  // cells under 96-pixel numbers).
  for (const auto& [step, every] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{-1, 2}}) {
    editor.SetSpacingStep(step);
    view.Refresh(PLACE_SHOW, RENDER_NOW);
    int shown = 0;
    for (int k = 0; k < CBeatDeskView::CELL_NUMBER_ROWS; ++k) {
      const Sprite* s = view.CellNumberSprite(k, 0);
      // Rows past the visible cells are not checked. The count below makes sure each step shows at
      // least one number.
      if (k >= view.VisibleCells()) break;
      EXPECT_EQ(s->IsVisible(), k % every == 0) << "step " << step << " row " << k;
      shown += s->IsVisible();
    }
    EXPECT_GT(shown, 0) << "step " << step;
  }
}

TEST_F(DrawingTest, CellNumbersStopAtCell299) {
  // A note in cell 299 makes the chart reach that cell, so the view can scroll there.
  Put(299, 2, 0, W(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  ScrollToCell(296);
  // Rows 0 to 3 show cells 296 to 299, and rows 4 to 6 would fall past 299, so they stay hidden.
  for (int row = 0; row < 7; ++row) EXPECT_EQ(view.CellNumberSprite(row, 0)->IsVisible(), row < 4) << row;
}

TEST_F(DrawingTest, NotesGetSpritesOnlyInTheSevenVisibleCells) {
  for (int cell = 0; cell <= 9; ++cell) Put(cell, 3, 0, W(0));
  ScrollToCell(1);
  for (int cell = 0; cell <= 9; ++cell) {
    Sprite* s = SpriteAt(cell, 3, 0);
    // With cell 1 at the bottom edge, cells 1 to 7 get sprites. Each sprite sits at x = 3 * 48 =
    // 144.
    const bool shown = cell >= 1 && cell <= 7;
    EXPECT_EQ(s != nullptr && s->IsVisible(), shown) << cell;
    if (shown) {
      EXPECT_EQ(s->X(), 3 * 48);
      EXPECT_EQ(s->Y(), Y(cell, 0));
    }
  }
  EXPECT_EQ(view.NoteSpriteCount(), 7u);
  // Scrolling on drops the sprites of what left the window and keeps the others.
  Sprite* second = SpriteAt(2, 3, 0);
  ScrollToCell(2);
  EXPECT_EQ(SpriteAt(1, 3, 0), nullptr);
  // Cell 2's sprite is the same object as before the scroll: it was kept and moved, not rebuilt.
  EXPECT_EQ(SpriteAt(2, 3, 0), second);
  EXPECT_TRUE(SpriteAt(8, 3, 0)->IsVisible());
  EXPECT_EQ(view.NoteSpriteCount(), 7u);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 7u) << "the scene holds no stale sprite";
  // With no notes past cell 9, every sprite is dropped.
  ScrollToCell(50);  // past the chart's last cell
  EXPECT_EQ(view.NoteSpriteCount(), 0u);
  EXPECT_EQ(scene.SpriteCount(SpriteScene::LAYER_NOTES), 0u);
}

TEST_F(DrawingTest, NoteFramesFollowChannelSlotKindAndSelection) {
  struct Case {
    NoteWord word;
    int channel, frame;
  } cases[] = {
      {W(0), 2, 2},
      {W(0), 8, 8},
      {W(0), 9, 9},
      {W(0), 33, 9},
      {M(0), 4, 10},
      {W(0, NOTE_KIND_LONG_START), 5, 14},
      {W(0, NOTE_KIND_LONG_END), 12, 18},
      {M(3, NOTE_KIND_LONG_START), 2, 19},
      {W(0), 0, 1},
      {W(0), 1, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(view.NoteFrame(c.word, c.channel, 0), c.frame) << c.channel;

  editor.m_nEditMode = EDIT_MODE_SELECT;
  Put(0, 4, 48, W(0));
  Put(0, 4, 96, W(0, NOTE_KIND_LONG_START));
  // Selects channels 3 to 5 from tick 0 to tick 120 of cell 0.
  Drag(0, 3, 0, 0, 5, 120);
  // Selected, a plain note in channel 4 takes frame 20 where it would take 4 unselected. A long
  // start in channel 5 takes 29 where it would take 14.
  EXPECT_EQ(view.NoteFrame(W(0), 4, 48), 20);
  EXPECT_EQ(view.NoteFrame(W(0, NOTE_KIND_LONG_START), 5, 120), 29);
  EXPECT_EQ(view.NoteFrame(W(0), 6, 48), 6) << "outside the channel range";
  EXPECT_EQ(view.NoteFrame(W(0), 4, 121), 4) << "past the corner";
  EXPECT_EQ(SpriteAt(0, 4, 48)->Frame(), 20);
}

TEST_F(DrawingTest, LabelModesSetTextAndOffset) {
  // W(41) holds sample number 42 with volume field 3 and pan field 0. The index and file-name
  // labels show the slot, 41, and a zero volume reads "16" while a zero pan reads "8".
  const NoteWord word = W(41) | (3u << NOTE_VOLUME_SHIFT);
  struct Case {
    LabelMode mode;
    NoteWord word;
    const char* text;
    int dx;
  } cases[] = {
      {LABEL_SAMPLE_INDEX, word, "W041", 9},
      {LABEL_SAMPLE_INDEX, M(7), "M007", 9},
      {LABEL_FILE_NAME, word, "w41.wav", 1},
      {LABEL_FILE_NAME, M(7), "m7.wav", 1},
      {LABEL_VOLUME, word, "3", 20},
      {LABEL_VOLUME, W(0), "16", 20},
      {LABEL_PAN, word, "8", 20},
      {LABEL_PAN, W(0) | (15u << NOTE_PAN_SHIFT), "15", 20},
  };
  const uint16_t white = PackRgb(PixelFormat::RGB555, 255, 255, 255);
  for (const Case& c : cases) {
    editor.m_nLabelMode = c.mode;
    Sprite* s = view.MakeNoteSprite(c.word, 5, 100);
    EXPECT_EQ(s->LabelText(), c.text) << "mode " << c.mode;
    // 5 * 48 = 240.
    EXPECT_EQ(s->X(), 240);
    EXPECT_EQ(s->LabelFont(), view.LabelFont());
    EXPECT_EQ(s->LabelColour(), COLOR_WHITE);
    scene.Render();
    EXPECT_EQ(CallsOf(host.painter, c.text).size(), 1u) << c.text;
    // The label lands at the sprite's position plus its offset, moved by the frame's offsets.
    const int x = 240 + c.dx + view.NoteSet()->FrameOffsetX(s->Frame() - 1);
    const int y = 100 + 1 + view.NoteSet()->FrameOffsetY(s->Frame() - 1);
    EXPECT_EQ(Back().Pixel(x, y), white) << "mode " << c.mode;
    // MarkingPainter fills a 3 x 2 block, so (x + 2, y + 1) is its far corner.
    EXPECT_EQ(Back().Pixel(x + 2, y + 1), white) << "mode " << c.mode;
    Sprite* slot = s;
    // The sprite is removed before the next case, so each render lays out only the current label.
    scene.RemoveSprite(slot, SpriteScene::LAYER_NOTES);
  }
  Sprite* value = view.MakeValueSprite(0.75f, 0, 10);
  EXPECT_EQ(value->LabelText(), "0.75");
  EXPECT_EQ(value->Frame(), 1);
  // A value sprite uses frame 1 (offset index 0) and the same 9-pixel label offset as the sample
  // index.
  const int vx = 9 + view.NoteSet()->FrameOffsetX(0), vy = 10 + 1 + view.NoteSet()->FrameOffsetY(0);
  scene.Render();
  EXPECT_EQ(Back().Pixel(vx, vy), white);
  // Labels are not drawn while note info is off.
  editor.m_bShowNoteInfo = false;
  scene.Render();
  EXPECT_NE(Back().Pixel(vx, vy), white);
}

TEST_F(DrawingTest, EachDistinctLabelIsLaidOutOnce) {
  editor.m_nLabelMode = LABEL_FILE_NAME;
  for (int cell = 0; cell < 3; ++cell)
    for (int ch = 2; ch <= 8; ++ch) Put(cell, ch, 0, W(ch % 2));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  scene.Render();
  // There are 21 notes but only two texts, and each text reaches the painter once. Every note
  // still shows its white mark below.
  EXPECT_EQ(CallsOf(host.painter, "w0.wav").size(), 1u);
  EXPECT_EQ(CallsOf(host.painter, "w1.wav").size(), 1u);
  const uint16_t white = PackRgb(PixelFormat::RGB555, 255, 255, 255);
  // Channels 2 to 8 are checked against the offsets of frame 3 (index 2) alone.
  const int ox = view.NoteSet()->FrameOffsetX(2), oy = view.NoteSet()->FrameOffsetY(2);
  for (int cell = 0; cell < 3; ++cell)
    for (int ch = 2; ch <= 8; ++ch)
      EXPECT_EQ(Back().Pixel(48 * ch + 1 + ox, Y(cell, 0) + 1 + oy), white) << ch;
}

TEST_F(DrawingTest, LongNoteStartIsStretchedToItsEnd) {
  Put(0, 5, 48, W(2, NOTE_KIND_LONG_START));
  Put(1, 5, 96, W(2, NOTE_KIND_LONG_END));
  Put(0, 6, 24, W(3, NOTE_KIND_LONG_START));  // no end
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  Sprite* start = SpriteAt(0, 5, 48);
  ASSERT_TRUE(start && start->DestRect());
  // The bar runs from the end's y up top down to the start's y plus 12 at the bottom.
  EXPECT_EQ(start->DestRect()->top, Y(1, 96));
  EXPECT_EQ(start->DestRect()->bottom, Y(0, 48) + 12);
  EXPECT_EQ(SpriteAt(1, 5, 96), nullptr) << "an end has no sprite of its own";
  Sprite* lone = SpriteAt(0, 6, 24);
  ASSERT_TRUE(lone && lone->DestRect());
  // A start with no end keeps the height of a single frame.
  EXPECT_EQ(lone->DestRect()->Height(), view.NoteSet()->FrameRect().Height()) << "a single mark";
  EXPECT_TRUE(lone->IsVisible());
}

TEST_F(DrawingTest, WithBarsOffLongNoteMarksShowAloneAndLeaveWithTheWindow) {
  editor.m_bShowLongNoteBars = false;
  Put(0, 5, 48, W(2, NOTE_KIND_LONG_START));
  Put(0, 5, 96, W(2, NOTE_KIND_LONG_END));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  Sprite* start = SpriteAt(0, 5, 48);
  ASSERT_TRUE(start);
  // With bars off, no stretched rectangle is set, so the start draws as a plain mark.
  EXPECT_FALSE(start->DestRect());
  EXPECT_TRUE(start->IsVisible());
  ScrollToCell(50);
  EXPECT_EQ(SpriteAt(0, 5, 48), nullptr);
  EXPECT_EQ(VisibleNoteSprites(), 0u) << "a mark scrolled out of the window must not stay on screen";
}

// A rendered frame with the default skin: pixels where the geometry puts them.
TEST_F(DrawingTest, RenderedPixelsMatchTheSkinAtTheirPlaces) {
  // Labels are off so that they cannot cover the pixels checked below. At 1/4 the main grid draws
  // lines every 48 pixels, and aux 8 draws none.
  editor.m_bShowNoteInfo = false;
  editor.m_nMainGrid = 3;  // 1/4
  editor.m_nAuxGrid = 8;   // none
  Put(0, 3, 96, W(0));
  view.Refresh(PLACE_SHOW, RENDER_NOW);
  const Surface16& back = Back();

  // A frame pixel as drawn: colour-keyed pixels let the background through.
  auto skin = [](ImageSet* set, int frame, int x, int y) {
    return set->FrameSurface(frame - 1)->Pixel(x, y);
  };
  ImageSet* grid = view.GridSet();
  ImageSet* note = view.NoteSet();
  const uint16_t key = grid->ColourKey();

  // Column backgrounds between grid lines: the channel's frame from the top of the view, its
  // colour-keyed pixels letting the black background through.
  const int yBetween = 600 - 30;
  // Each pair is a channel and its column frame, as checked in the skin-loading test.
  for (auto [channel, frame] : {std::pair{2, 15}, {12, 9}, {1, 11}, {9, 16}}) {
    for (int dx : {0, 1, 10}) {
      const uint16_t expected = skin(grid, frame, dx, yBetween);
      // A colour-keyed pixel lets the cleared back buffer, black (0), show through.
      EXPECT_EQ(back.Pixel(48 * channel + dx, yBetween), expected == key ? 0 : expected)
          << channel << "+" << dx;
    }
  }
  EXPECT_NE(back.Pixel(48 * 2, yBetween), 0);
  // 48 * 20 = 960 is past the client's 800-pixel width.
  EXPECT_EQ(back.Pixel(48 * 20, yBetween), 0) << "column 20 lies right of the 800-pixel client area";
  // The cell-boundary line of cell 1 is frame 6, drawn at its y, over the columns.
  const int yCell = 600 - 192;
  const uint16_t line = skin(grid, 6, 100, 0);
  ASSERT_NE(line, key);
  EXPECT_EQ(back.Pixel(100, yCell), line);
  // A pixel 5 below the line belongs to the column art, so it must differ from the line.
  EXPECT_NE(back.Pixel(100, yCell), back.Pixel(100, yCell + 5));
  // The lane note of channel 3 (frame 3) at tick 96: its frame's middle pixel lands at
  // (144 + w/2, y + h/2) moved by the frame offsets.
  const int ox = note->FrameOffsetX(2), oy = note->FrameOffsetY(2);
  const Surface16* noteFrame = note->FrameSurface(2);
  const int cx = noteFrame->Width() / 2, cy = noteFrame->Height() / 2;
  const uint16_t notePixel = noteFrame->Pixel(cx, cy);
  ASSERT_NE(notePixel, note->ColourKey());
  EXPECT_EQ(back.Pixel(144 + ox + cx, Y(0, 96) + oy + cy), notePixel);
  // Nothing of that note in channel 4's column.
  EXPECT_NE(back.Pixel(192 + ox + cx, Y(0, 96) + oy + cy), notePixel);
}
