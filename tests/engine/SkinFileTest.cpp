// Skin files built byte by byte from the layout, read by the parser and by image sets.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "SkinFile.h"

namespace {

// Signature 0x0555, two frames of 2 x 1 pixels, no key: 8 + 40 + 4 + 4 bytes.
std::vector<uint8_t> TwoFrameFile() {
  return SkinBytes()
      .Header(0x0555, 2, 0)
      .Entry(-3, 5, 2, 1)
      .Entry(0, 0, 2, 1)
      .Pixels({0x7C00, 0x801F})  // red; blue with bit 15 set
      .Pixels({0x03E0, 0x7FFF})
      .bytes;
}

TEST(SkinFile, TwoFrameFileReadsEveryField) {
  const auto bytes = TwoFrameFile();
  // 8 header bytes, two 20-byte table entries, and two frames of two 16-bit pixels: 8 + 40 + 4 + 4
  // = 56.
  ASSERT_EQ(bytes.size(), 56u);
  SkinImage image;
  ASSERT_TRUE(ParseSkin(bytes.data(), bytes.size(), image));
  EXPECT_EQ(image.reserved, 0xBEEF);
  EXPECT_EQ(image.colourKey, 0);
  ASSERT_EQ(image.frames.size(), 2u);
  EXPECT_EQ(image.frames[0].offsetX, -3);
  EXPECT_EQ(image.frames[0].offsetY, 5);
  EXPECT_EQ(image.frames[0].pixels, (std::vector<uint16_t>{0x7C00, 0x801F}));
  EXPECT_EQ(image.frames[1].pixels, (std::vector<uint16_t>{0x03E0, 0x7FFF}));
  EXPECT_TRUE(image.frames[1].alpha.empty());
  // The writer lays the same bytes down (apart from the unused table bytes, written as 0).
  auto expected = bytes;
  // The 12 unused bytes of entry e start after the 8-byte header, the 20 bytes of each earlier
  // entry and the entry's own 8 field bytes. They were 0xEE on input, but the writer puts down 0.
  for (size_t e = 0; e < 2; ++e) std::fill_n(expected.begin() + 8 + 20 * e + 8, 12, 0);
  EXPECT_EQ(EncodeSkin(image), expected);
}

TEST(SkinFile, EveryTruncationAndMalformedHeaderIsRefused) {
  const auto bytes = TwoFrameFile();
  // Every prefix shorter than the whole file is refused, from 0 bytes to 55.
  for (size_t n = 0; n < bytes.size(); ++n) {
    SkinImage image;
    EXPECT_FALSE(ParseSkin(bytes.data(), n, image)) << n << " bytes";
  }
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"unknown signature", SkinBytes().Header(0x0556, 1, 0).Entry(0, 0, 1, 1).Pixels({1}).bytes},
      {"no frames", SkinBytes().Header(0x0555, 0, 0).bytes},
      {"table cut", SkinBytes().Header(0x0555, 3, 0).Entry(0, 0, 1, 1).Pixels({1}).bytes},
      {"frame larger than the file",
       SkinBytes().Header(0x0555, 1, 0).Entry(0, 0, 0xFFFF, 0xFFFF).Pixels({1}).bytes},
      {"alpha plane missing",
       SkinBytes().Header(0x555A, 1, 0).Entry(0, 0, 2, 1).Pixels({1, 2}).Bytes({9}).bytes},
  };
  for (const Case& c : cases) {
    SkinImage image;
    EXPECT_FALSE(ParseSkin(c.bytes.data(), c.bytes.size(), image)) << c.what;
  }
}

TEST(SkinFile, TrailingBytesAndEmptyFramesAreAccepted) {
  // The first frame is 0 pixels wide, so it takes no pixel data and the 0x1234 belongs to the
  // second frame.
  auto bytes = SkinBytes().Header(0x0555, 2, 0).Entry(0, 0, 0, 4).Entry(0, 0, 1, 1).Pixels({0x1234}).bytes;
  // One extra byte after the last frame is ignored rather than refused.
  bytes.push_back(0xAB);
  SkinImage image;
  ASSERT_TRUE(ParseSkin(bytes.data(), bytes.size(), image));
  EXPECT_TRUE(image.frames[0].pixels.empty());
  EXPECT_EQ(image.frames[1].pixels, std::vector<uint16_t>{0x1234});
}

class SkinLoad : public EngineTest {};

TEST_F(SkinLoad, FramesKeepFilePixelsAndDrawWithoutBit15) {
  ImageSet* set = Load(TwoFrameFile());
  ASSERT_EQ(set->FrameCount(), 2);
  EXPECT_TRUE(set->IsLoaded());
  EXPECT_EQ(set->DrawMode(), ImageSet::MODE_PLAIN);
  EXPECT_EQ(set->CurrentFrame(), 0);
  // FrameRect is the frame's own size; the offsets are kept apart from it.
  EXPECT_EQ(set->FrameRect(), (EngineRect{0, 0, 2, 1}));
  EXPECT_EQ(set->FrameOffsetX(0), -3);
  // The kept pixels keep bit 15 as in the file, while the surface drops it: 0x801F draws as
  // 0x001F.
  EXPECT_EQ(*set->KeptPixels(0), (std::vector<uint16_t>{0x7C00, 0x801F}));
  const Surface16* s = set->FrameSurface(0);
  // The surface is allocated at 4 x 4, larger than the 2 x 1 frame.
  EXPECT_EQ(s->AllocatedWidth(), 4);
  EXPECT_EQ(s->AllocatedHeight(), 4);
  EXPECT_EQ(s->Pixel(0, 0), 0x7C00);
  EXPECT_EQ(s->Pixel(1, 0), 0x001F);
}

TEST_F(SkinLoad, MalformedBytesLeaveTheSetEmpty) {
  ImageSet set(&display());
  ASSERT_TRUE(set.LoadFromMemory(TwoFrameFile().data(), 56, "a.tvs"));
  const auto cut = TwoFrameFile();
  // A failed load into a set that was loaded before empties it: no frames, not loaded.
  EXPECT_FALSE(set.LoadFromMemory(cut.data(), 50, "a.tvs"));
  EXPECT_EQ(set.FrameCount(), 0);
  EXPECT_FALSE(set.IsLoaded());
  // Blitting an empty set returns -1.
  EXPECT_EQ(set.BlitAtPoint(nullptr, 0, 0, nullptr), -1);
}

TEST_F(SkinLoad, AlphaPlanesAreKeptAndWrittenAsGrey) {
  ImageSet* set =
      Load(SkinBytes().Header(0x555A, 1, 0).Entry(0, 0, 3, 1).Pixels({1, 2, 3}).Bytes({0, 8, 255}).bytes);
  EXPECT_EQ(*set->KeptAlpha(0), (std::vector<uint8_t>{0, 8, 255}));
  const Surface16* a = set->AlphaSurface(0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Pixel(0, 0), 0);
  // Alpha is shifted down to 5 bits and written into all three 555 fields: 8 >> 3 = 1 gives
  // 0x0421, and 255 >> 3 = 31 gives 31 * 0x0421.
  EXPECT_EQ(a->Pixel(1, 0), 0x0421);
  EXPECT_EQ(a->Pixel(2, 0), 31 * 0x0421);
}

TEST_F(SkinLoad, TextureFlagFollowsTheExactExtension) {
  const auto bytes = TwoFrameFile();
  for (auto [name, texture] :
       {std::pair{"skin.tvt", true}, {"skin.TVT", false}, {"skin.tvs", false}, {"tvt", false}}) {
    ImageSet set(&display());
    ASSERT_TRUE(set.LoadFromMemory(bytes.data(), bytes.size(), name));
    EXPECT_EQ(set.IsTexture(), texture) << name;
    EXPECT_EQ(set.FrameCount(), 2) << name;  // textures load as plain frames
  }
}

TEST_F(SkinLoad, RestoreRefillsFramesFromTheKeptPixels) {
  ImageSet* set = Load(TwoFrameFile());
  // FillColour overwrites every frame surface. Restore copies the kept file pixels back in.
  set->FillColour(0x1111, nullptr);
  set->Restore();
  EXPECT_EQ(set->FrameSurface(0)->Pixel(0, 0), 0x7C00);
}

class SkinLoad565 : public EngineTest {
 protected:
  SkinLoad565() : EngineTest(PixelFormat::RGB565) {}
};

TEST_F(SkinLoad565, KeyAndPixelsAreWidened) {
  ImageSet* set =
      Load(SkinBytes().Header(0x0555, 1, 0x7C00).Entry(0, 0, 3, 1).Pixels({0x7FFF, 0x83E0, 0x001F}).bytes);
  // A non-zero header key makes the set keyed.
  EXPECT_EQ(set->DrawMode(), ImageSet::MODE_KEYED);
  // The key is widened like the pixels: red 31 from 555 becomes 31 << 11 = 0xF800 in 565. The
  // header keeps the file's value.
  EXPECT_EQ(set->ColourKey(), 0xF800);
  EXPECT_EQ(set->FrameSurface(0)->ColourKey(), 0xF800);
  EXPECT_EQ(set->Header().colourKey, 0x7C00);
  const Surface16* s = set->FrameSurface(0);
  // 0x7FFF has red, green and blue at 31 each. In 565 green is doubled into 6 bits: 0xF800 + (31
  // << 6) + 31 = 0xFFDF, so green's low bit stays 0.
  EXPECT_EQ(s->Pixel(0, 0), 0xFFDF);
  // Bit 15 is dropped, and green 31 becomes 31 << 6 = 0x07C0.
  EXPECT_EQ(s->Pixel(1, 0), 0x07C0);
  EXPECT_EQ(s->Pixel(2, 0), 0x001F);
}

TEST_F(SkinLoad565, AlphaGreyUsesTheWideLayout) {
  ImageSet* set =
      Load(SkinBytes().Header(0x555A, 1, 0).Entry(0, 0, 2, 1).Pixels({1, 2}).Bytes({255, 12}).bytes);
  // In 565 the grey takes alpha >> 2 for the 6-bit green field and alpha >> 3 for red and blue.
  // 255 gives 63 * 32 + 31 * 0x0801, and 12 gives 3 * 32 + 1 * 0x0801.
  EXPECT_EQ(set->AlphaSurface(0)->Pixel(0, 0), 63 * 32 + 31 * 0x0801);
  EXPECT_EQ(set->AlphaSurface(0)->Pixel(1, 0), 3 * 32 + 1 * 0x0801);
}

}  // namespace
