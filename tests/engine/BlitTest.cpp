// Blits compared pixel for pixel on small surfaces.
#include <gtest/gtest.h>

#include "Blit.h"
#include "EngineFixture.h"

namespace {

// Pixels are filled row by row from the list. When the list is shorter, the remaining pixels are
// left as Create made them, and the tests expect those to read 0.
Surface16 Make(int w, int h, std::initializer_list<uint16_t> pixels, PixelFormat f = PixelFormat::RGB555) {
  Surface16 s;
  s.Create(w, h, f);
  auto it = pixels.begin();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w && it != pixels.end(); ++x) s.Row(y)[x] = *it++;
  return s;
}

// Flattens the surface row by row, taking only Width() pixels of each row.
std::vector<uint16_t> All(const Surface16& s) {
  std::vector<uint16_t> out;
  for (int y = 0; y < s.Height(); ++y) out.insert(out.end(), s.Row(y), s.Row(y) + s.Width());
  return out;
}

// A 2 x 2 source placed at (x, y) on a 4 x 3 target. The part that is clipped away is dropped, and
// the rest stays where it falls. For example, at x = −1 source column 1 (pixels 2 and 4) lands in
// target column 0. Offsets near the int limits also draw nothing.
TEST(Blit, PointBlitClipsAtEveryEdgeWithoutSliding) {
  const Surface16 src = Make(2, 2, {1, 2, 3, 4});
  struct Case {
    const char* edge;
    int x, y;
    std::vector<uint16_t> target;  // 4 x 3
  } cases[] = {
      {"inside", 1, 1, {0, 0, 0, 0, 0, 1, 2, 0, 0, 3, 4, 0}},
      {"left", -1, 0, {2, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0}},
      {"top", 0, -1, {3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"right", 3, 0, {0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 0}},
      {"bottom", 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
      {"outside left", -2, 0, std::vector<uint16_t>(12, 0)},
      {"outside below", 0, 3, std::vector<uint16_t>(12, 0)},
      {"far away", 2'000'000'000, -2'000'000'000, std::vector<uint16_t>(12, 0)},
  };
  for (const Case& c : cases) {
    Surface16 dst = Make(4, 3, {});
    BlitAt(dst, c.x, c.y, src, src.Bounds(), BlitKind::Copy);
    EXPECT_EQ(All(dst), c.target) << c.edge;
  }
}

// The clip {1,1,2,2} leaves only source pixel (1,1). It lands at target (1,1), offset by the clip,
// not at (0,0).
TEST(Blit, SourceClipMovesTheDestinationWithIt) {
  Surface16 src = Make(2, 2, {1, 2, 3, 4});
  src.SetClipRect({1, 1, 2, 2});  // only pixel 4 may be read
  Surface16 dst = Make(4, 3, {});
  BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Copy);
  EXPECT_EQ(All(dst), (std::vector<uint16_t>{0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0}));
  // A source rectangle beyond the frame (a clip set larger than the frame) reads nothing outside.
  src.SetClipRect({0, 0, 100, 100});
  Surface16 dst2 = Make(4, 3, {});
  // Even with a clip and a source rectangle far larger than the frame, only the 2 x 2 frame is
  // read.
  BlitAt(dst2, 0, 0, src, {0, 0, 100, 100}, BlitKind::Copy);
  EXPECT_EQ(All(dst2), (std::vector<uint16_t>{1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 0, 0}));
}

// The destination clip {1,0,3,1} lets the copy write only column 1. The blend ignores the clip, so
// column 0 gets 0 blended with 0x7FFF, which is 0x3DEF. Column 1 gets 0x7FFF with 0x7FFF, which is
// 0x3DEF + 0x3DEF = 0x7BDE, because each channel's low bit is lost.
TEST(Blit, DestinationClipRectLimitsCopiesButNotBlends) {
  const Surface16 src = Make(2, 1, {0x7FFF, 0x7FFF});
  Surface16 dst = Make(3, 1, {});
  dst.SetClipRect({1, 0, 3, 1});
  BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Copy);
  EXPECT_EQ(All(dst), (std::vector<uint16_t>{0, 0x7FFF, 0}));
  BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Blend);  // clipped to the bounds only
  EXPECT_EQ(All(dst), (std::vector<uint16_t>{0x3DEF, 0x7BDE, 0}));
}

// Only source pixels equal to the key 5 are skipped. A key of 0 means there is no key, so every
// pixel is copied.
TEST(Blit, KeyedBlitSkipsOnlyTheKey) {
  Surface16 src = Make(11, 1, {5, 9, 5, 5, 9, 9, 9, 5, 9, 5, 9});  // longer than one vector step
  src.SetColourKey(5);
  Surface16 dst = Make(11, 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
  BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Keyed);
  EXPECT_EQ(All(dst), (std::vector<uint16_t>{1, 9, 1, 1, 9, 9, 9, 1, 9, 1, 9}));
  src.SetColourKey(0);  // no key: every pixel
  BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Keyed);
  EXPECT_EQ(All(dst), All(src));
}

// Each channel of both pixels is halved on its own and the halves are added, so no bit carries
// into the next channel. For example, 0x7C00 with 0x001F gives 0x3C00 + 0x000F = 0x3C0F. 0x0421
// with itself has 1 in every channel, which halves to 0.
TEST(Blit, BlendHalvesEachChannelWithoutCarry) {
  struct Case {
    PixelFormat format;
    uint16_t dst, src, expected;
  } cases[] = {
      {PixelFormat::RGB555, 0x7FFF, 0x0000, 0x3DEF}, {PixelFormat::RGB555, 0x7C00, 0x001F, 0x3C0F},
      {PixelFormat::RGB555, 0x0421, 0x0421, 0x0000}, {PixelFormat::RGB555, 0x3DEF, 0x7BDE, 0x5AD6},
      {PixelFormat::RGB565, 0xFFFF, 0x0000, 0x7BEF}, {PixelFormat::RGB565, 0xF800, 0x001F, 0x780F},
      {PixelFormat::RGB565, 0x07E0, 0x0000, 0x03E0}, {PixelFormat::RGB565, 0x0821, 0x0821, 0x0000},
  };
  for (const Case& c : cases) {
    // Nine pixels so that both the vector loop and the tail run.
    Surface16 src = Make(9, 1, {}, c.format), dst = Make(9, 1, {}, c.format);
    src.Fill(c.src, src.Bounds());
    dst.Fill(c.dst, dst.Bounds());
    BlitAt(dst, 0, 0, src, src.Bounds(), BlitKind::Blend);
    EXPECT_EQ(All(dst), std::vector<uint16_t>(9, c.expected)) << std::hex << c.dst << " " << c.src;
  }
}

// Doubling 2 pixels to 4 repeats each one. The output clip cuts away pixels but does not change
// the mapping, so target column 1 still gets source 1. Shrinking 4 to 2 takes every other pixel, 1
// and 3. An inverted rectangle or one off the surface draws nothing.
TEST(Blit, StretchMapsWholeRectAndClipsOnlyTheOutput) {
  const Surface16 src = Make(2, 1, {1, 2});
  Surface16 dst = Make(4, 2, {});
  BlitStretch(dst, {0, 0, 4, 2}, dst.Bounds(), src, src.Bounds());
  EXPECT_EQ(All(dst), (std::vector<uint16_t>{1, 1, 2, 2, 1, 1, 2, 2}));

  Surface16 clipped = Make(4, 2, {});
  BlitStretch(clipped, {0, 0, 4, 2}, {1, 0, 100, 1}, src, src.Bounds());
  EXPECT_EQ(All(clipped), (std::vector<uint16_t>{0, 1, 2, 2, 0, 0, 0, 0}));

  const Surface16 wide = Make(4, 1, {1, 2, 3, 4});
  Surface16 shrunk = Make(2, 1, {});
  BlitStretch(shrunk, {0, 0, 2, 1}, shrunk.Bounds(), wide, wide.Bounds());
  EXPECT_EQ(All(shrunk), (std::vector<uint16_t>{1, 3}));

  Surface16 untouched = Make(2, 1, {});
  BlitStretch(untouched, {2, 0, 0, 1}, untouched.Bounds(), src, src.Bounds());  // inverted
  BlitStretch(untouched, {-10, -10, -5, -5}, untouched.Bounds(), src, src.Bounds());
  EXPECT_EQ(All(untouched), (std::vector<uint16_t>{0, 0}));
}

// The fill rectangle is cut to the surface, so {-5,1,2,50} fills only columns 0 and 1 of row 1.
// Create refuses a negative side or one above MAX_SIDE.
TEST(Blit, FillStaysInsideTheSurface) {
  Surface16 s = Make(3, 2, {});
  s.Fill(0x1234, {-5, 1, 2, 50});
  EXPECT_EQ(All(s), (std::vector<uint16_t>{0, 0, 0, 0x1234, 0x1234, 0}));
  EXPECT_FALSE(Surface16().Create(-1, 4, PixelFormat::RGB555));
  EXPECT_FALSE(Surface16().Create(4, Surface16::MAX_SIDE + 1, PixelFormat::RGB555));
}

// The draw modes of an image set onto the back buffer.
class SetBlit : public EngineTest {
 protected:
  // 3 x 1 frame red, key colour, blue; the file's key 0x03E0 (green).
  ImageSet* Keyed() {
    return Load(
        SkinBytes().Header(0x0555, 1, 0x03E0).Entry(0, 0, 3, 1).Pixels({0x7C00, 0x03E0, 0x001F}).bytes);
  }
};

// In the default mode the key pixel is skipped and the 0x1111 beneath it shows through. MODE_PLAIN
// copies the key colour too.
TEST_F(SetBlit, ModeTwoSkipsTheKeyAndModeOneCopiesIt) {
  ImageSet* set = Keyed();
  back().Fill(0x1111, back().Bounds());
  ASSERT_EQ(set->Draw(nullptr, 2, 0, nullptr), 0);
  EXPECT_EQ(Row(0, 2, 3), (std::vector<uint16_t>{0x7C00, 0x1111, 0x001F}));
  set->SetDrawMode(ImageSet::MODE_PLAIN);
  set->Draw(nullptr, 2, 0, nullptr);
  EXPECT_EQ(Row(0, 2, 3), (std::vector<uint16_t>{0x7C00, 0x03E0, 0x001F}));
}

// Blending onto white adds half of each pixel to 0x3DEF; red, for example, adds 0x3C00. The fourth
// pixel lies outside the frame and stays 0x7FFF. Mode 7 is none of the modes, so BlitKeyed returns
// 0 and draws nothing.
TEST_F(SetBlit, ModeThreeBlendsAndOtherModesDrawNothing) {
  ImageSet* set = Keyed();
  back().Fill(0x7FFF, back().Bounds());
  set->SetDrawMode(ImageSet::MODE_BLEND);
  set->Draw(nullptr, 0, 0, nullptr);
  EXPECT_EQ(Row(0, 0, 4), (std::vector<uint16_t>{0x3DEF + 0x3C00, 0x3DEF + 0x01E0, 0x3DEF + 0x000F, 0x7FFF}));
  set->SetDrawMode(7);
  back().Fill(0, back().Bounds());
  EXPECT_EQ(set->BlitKeyed(nullptr, 0, 0, nullptr), 0);
  EXPECT_EQ(Row(0, 0, 3), (std::vector<uint16_t>{0, 0, 0}));
}

// The 3-pixel frame is stretched to 6 x 2 but clipped by the set's own rectangle {0,0,5,1}. That
// drops column 5 and all of row 1. The key colour is drawn here like any other pixel.
TEST_F(SetBlit, StretchIsClippedToTheSetsClipRectNotTheTargets) {
  ImageSet* set = Keyed();
  set->SetClipRect({-4, -4, 5, 1});  // negative left/top become 0
  EXPECT_EQ(set->ClipRect(), (EngineRect{0, 0, 5, 1}));
  set->BlitToRect(nullptr, {0, 0, 6, 2}, nullptr);
  EXPECT_EQ(Row(0, 0, 7), (std::vector<uint16_t>{0x7C00, 0x7C00, 0x03E0, 0x03E0, 0x001F, 0, 0}));
  EXPECT_EQ(Row(1, 0, 6), std::vector<uint16_t>(6, 0));
}

}  // namespace

namespace {

class SetAccess : public EngineTest {};

// The first Draw records where the key runs of the frame lie. The test then checks that nested
// locks share one pointer, that an extra Unlock leaves the depth at 0, and that a pixel written
// through the lock reaches the next keyed draw.
TEST_F(SetAccess, LocksAndTextContextsNestAndWritesReachKeyedBlits) {
  ImageSet* set = Load(SkinBytes().Header(0x0555, 1, 0x0005).Entry(0, 0, 2, 1).Pixels({5, 9}).bytes);
  set->Draw(nullptr, 0, 0, nullptr);  // the key runs of the frame are now known
  EXPECT_EQ(Row(0, 0, 2), (std::vector<uint16_t>{0, 9}));
  LockedPixels outer = set->Lock();
  LockedPixels inner = set->Lock();
  EXPECT_EQ(outer.bits, inner.bits);
  EXPECT_EQ(outer.pitch, 8);
  EXPECT_EQ(set->LockDepth(), 2);
  outer.bits[0] = 7;  // written through the lock: no longer the key
  set->Unlock();
  set->Unlock();
  // This third Unlock comes with no lock open, and the depth stays at 0 rather than going below
  // it.
  set->Unlock();
  EXPECT_EQ(set->LockDepth(), 0);
  set->Draw(nullptr, 0, 0, nullptr);
  EXPECT_EQ(Row(0, 0, 2), (std::vector<uint16_t>{7, 9}));

  ImageSet& backSet = display().BackBuffer();
  ASSERT_EQ(backSet.GetDC(), &painter);
  // Both DrawText calls between GetDC and ReleaseDC use the one open context, so the painter sees
  // one begin and one end around two calls.
  backSet.DrawText("a", 1, 2, COLOR_WHITE, nullptr);
  backSet.DrawText("b", 3, 4, COLOR_WHITE, nullptr);
  backSet.ReleaseDC();
  EXPECT_EQ(painter.BeginCount(), 1) << "nested requests share one context";
  EXPECT_EQ(painter.EndCount(), 1);
  EXPECT_EQ(painter.Calls().size(), 2u);
}

}  // namespace
