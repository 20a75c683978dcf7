// Labels copied from stamps: placement, clipping at the target's edges, and text of any colour.

#include "LabelStampPainter.h"
#include "ViewFixture.h"

namespace {
// A 20 by 10 RGB555 target; the stamp painter lays text out through the MarkingPainter, and the
// tests count its recorded calls to see how often that happened.
struct StampCase : ::testing::Test {
  StampCase() {
    target.Create(20, 10, PixelFormat::RGB555);
    stamps.SetInner(&inner);
  }
  // Each draw is a full Begin, DrawText, End round on the target.
  void Draw(int x, int y, const char* text, ColorRef colour = COLOR_WHITE) {
    stamps.Begin(target);
    stamps.DrawText(x, y, text, colour, nullptr);
    stamps.End();
  }
  // Counts the target pixels that exactly equal the given value.
  int Marked(uint16_t pixel) const {
    int n = 0;
    for (int y = 0; y < target.Height(); ++y)
      for (int x = 0; x < target.Width(); ++x) n += target.Pixel(x, y) == pixel;
    return n;
  }
  Surface16 target;
  MarkingPainter inner;
  LabelStampPainter stamps;
  const uint16_t white = PackRgb(PixelFormat::RGB555, 255, 255, 255);
};
}  // namespace

TEST_F(StampCase, CopiesTheTextWhereItIsDrawnAndLaysItOutOnce) {
  Draw(4, 3, "a");
  Draw(10, 6, "a");
  EXPECT_EQ(inner.Calls().size(), 1u);
  EXPECT_EQ(stamps.StampCount(), 1u);
  EXPECT_EQ(target.Pixel(4, 3), white);
  EXPECT_EQ(target.Pixel(6, 4), white);
  EXPECT_EQ(target.Pixel(10, 6), white);
  // Two copies of one stamp give 12 white pixels, so each copy of "a" puts 6 pixels on the target.
  EXPECT_EQ(Marked(white), 12);
  EXPECT_EQ(target.Pixel(7, 3), 0) << "the stamp's background is not copied";
}

TEST_F(StampCase, ClipsAtEveryEdge) {
  // The cases at (-100, 4) and (5, 50) fall wholly outside the target and must add no pixels.
  for (auto [x, y] : {std::pair{-2, -1}, {18, 9}, {-100, 4}, {5, 50}, {19, -1}}) Draw(x, y, "a");
  // Visible parts: (0,0) of the first, (18..19, 9) of the second, (19, 0) of the last.
  EXPECT_EQ(Marked(white), 1 + 2 + 1);
  EXPECT_EQ(target.Pixel(0, 0), white);
  EXPECT_EQ(target.Pixel(19, 9), white);
}

TEST_F(StampCase, DarkTextAndColoursKeepTheirOwnStamps) {
  Draw(0, 0, "a", 0x000000);
  Draw(5, 0, "a", COLOR_RED);
  EXPECT_EQ(stamps.StampCount(), 2u);
  // Fills the lower half with a colour, so dark text shows against it and the pixels the text
  // leaves uncovered keep 0x1234.
  target.Fill(0x1234, EngineRect{0, 5, 20, 10});
  Draw(0, 5, "a", 0x000000);
  EXPECT_EQ(target.Pixel(1, 6), 0) << "black text on a coloured target";
  EXPECT_EQ(target.Pixel(3, 6), 0x1234);
  EXPECT_EQ(target.Pixel(5, 0), PackRgb(PixelFormat::RGB555, 255, 0, 0));
}

TEST_F(StampCase, AMemoFindsTheStampOnlyForItsOwnPainterAndStyle) {
  TextMemo memo;
  auto drawMemo = [&](LabelStampPainter& painter, int x, ColorRef colour) {
    painter.Begin(target);
    painter.DrawMemoText(x, 0, "a", colour, nullptr, memo);
    painter.End();
  };
  // The second draw reuses the memo, so the inner painter lays the text out only once.
  drawMemo(stamps, 0, COLOR_WHITE);
  drawMemo(stamps, 4, COLOR_WHITE);
  EXPECT_EQ(inner.Calls().size(), 1u);
  EXPECT_EQ(target.Pixel(5, 1), white);
  drawMemo(stamps, 12, COLOR_RED);
  EXPECT_EQ(target.Pixel(12, 0), PackRgb(PixelFormat::RGB555, 255, 0, 0)) << "a memo of another colour";

  // A second painter given the same memo must still lay the text out through its own inner
  // painter.
  MarkingPainter otherInner;
  LabelStampPainter other(&otherInner);
  drawMemo(other, 8, COLOR_WHITE);
  EXPECT_EQ(otherInner.Calls().size(), 1u) << "another painter's memo is not taken for its own";

  drawMemo(stamps, 16, COLOR_RED);  // the memo is this painter's again
  MarkingPainter newInner;
  // Replacing the inner painter must void the remembered stamps, so the next draw lays the text
  // out again through newInner.
  stamps.SetInner(&newInner);
  drawMemo(stamps, 16, COLOR_RED);
  EXPECT_EQ(newInner.Calls().size(), 1u) << "a new inner painter voids every memo";
}
