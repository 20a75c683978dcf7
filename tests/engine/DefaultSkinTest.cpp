// The default skin that comes with the editor: every frame the chart view draws is there, in a
// shape the view's placement relies on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "TempDir.h"

namespace {

class DefaultSkin : public EngineTest {
 protected:
  DefaultSkin() : m_previous(std::filesystem::current_path()) {
    std::filesystem::current_path(empty.Path());  // no skin here: the default skin is found
    cache.FindOrLoad(grid, "Grid.tvs", 0);
    cache.FindOrLoad(note, "Note.tvs", 0);
    cache.FindOrLoad(cellNum, "CellNum.tvs", 0);
  }
  ~DefaultSkin() override { std::filesystem::current_path(m_previous); }

  // Frame f (from 1) of set: size and whether any pixel is the key.
  static EngineRect Size(ImageSet* set, int f) {
    set->SetFrame(f - 1);
    return set->FrameRect();
  }
  static int KeyPixels(ImageSet* set, int f) {
    const Surface16* s = set->FrameSurface(f - 1);
    int n = 0;
    for (int y = 0; y < s->Height(); ++y)
      for (int x = 0; x < s->Width(); ++x) n += s->Pixel(x, y) == set->ColourKey();
    return n;
  }
  // The colour of a note frame's timing edge (its bottom row, middle).
  static uint16_t EdgeColour(ImageSet* set, int f) { return set->FrameSurface(f - 1)->Pixel(22, 11); }

  TempDir empty;
  ImageSet *grid = nullptr, *note = nullptr, *cellNum = nullptr;

 private:
  std::filesystem::path m_previous;
};

TEST_F(DefaultSkin, GridHasLinesColumnsAndSelectionEdgesOfTheViewsSize) {
  ASSERT_GE(grid->FrameCount(), 16);
  for (int f : {1, 5, 6}) EXPECT_GE(Size(grid, f).Width(), 34 * 48) << "grid line " << f;
  for (int f : {9, 11, 15, 16}) {
    EXPECT_EQ(Size(grid, f).Width(), 48) << "column " << f;
    EXPECT_GE(Size(grid, f).Height(), 1200) << "column " << f;
    EXPECT_GT(KeyPixels(grid, f), 0) << "cell numbers show through column " << f;
  }
  EXPECT_GE(Size(grid, 2).Width(), 34 * 48);
  EXPECT_GE(Size(grid, 10).Height(), 1200);
  EXPECT_NE(grid->FrameSurface(0)->Pixel(0, 0), grid->FrameSurface(5)->Pixel(0, 0)) << "cell lines stand out";
}

TEST_F(DefaultSkin, NotesAreTwelvePixelsWithLaneColoursInTheSevenKeyPattern) {
  ASSERT_GE(note->FrameCount(), 29);
  EXPECT_EQ(note->DrawMode(), ImageSet::MODE_KEYED);
  for (int f = 1; f <= 29; ++f) {
    EXPECT_EQ(Size(note, f).Height(), 12) << "note frame " << f;
    EXPECT_EQ(note->FrameOffsetY(f - 1), -11) << "the bottom row lies on the tick line, frame " << f;
    EXPECT_LE(note->FrameOffsetX(f - 1) + Size(note, f).Width(), 48) << "inside the column, frame " << f;
  }
  // Long-note marks are stretched without the key: no key pixel may show as a colour.
  for (int f : {11, 12, 13, 14, 15, 16, 17, 18, 19, 29}) EXPECT_EQ(KeyPixels(note, f), 0) << "mark " << f;
  // Lanes 1-7 (frames 2-8): mirrored around the middle lane, neighbours always differ.
  for (int lane = 1; lane <= 7; ++lane) {
    EXPECT_EQ(EdgeColour(note, lane + 1), EdgeColour(note, 9 - lane)) << "lane " << lane;
    if (lane < 7) {
      EXPECT_NE(EdgeColour(note, lane + 1), EdgeColour(note, lane + 2)) << "lane " << lane;
    }
  }
  EXPECT_NE(EdgeColour(note, 5), EdgeColour(note, 2)) << "the middle lane has its own colour";
  std::set<uint16_t> kinds{EdgeColour(note, 2), EdgeColour(note, 3), EdgeColour(note, 5)};
  for (int f : {1, 9, 10, 20})
    EXPECT_TRUE(kinds.insert(EdgeColour(note, f)).second) << "frame " << f << " stands apart";
}

TEST_F(DefaultSkin, CellNumbersHaveTenDigitsAndTheLeadingGlyph) {
  ASSERT_GE(cellNum->FrameCount(), 11);
  const EngineRect digit = Size(cellNum, 1);
  std::set<std::vector<uint16_t>> shapes;
  for (int f = 1; f <= 11; ++f) {
    EXPECT_EQ(Size(cellNum, f), digit);
    EXPECT_LE(Size(cellNum, f).Width(), 60) << "digits stand 60 pixels apart";
    EXPECT_LT(KeyPixels(cellNum, f), digit.Width() * digit.Height()) << "frame " << f << " shows something";
    shapes.insert(*cellNum->KeptPixels(f - 1));
  }
  EXPECT_EQ(shapes.size(), 11u) << "every glyph differs";
}

}  // namespace
