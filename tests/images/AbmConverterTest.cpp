/*
 * Tests the conversion of .abm pictures to .bmp files. Abm lays out a picture whose four size
 * fields are XORed with the masks, and AbmToBmp is checked to unmask them, rebuild the fixed
 * header fields, compute the file size and copy every other byte. ConvertAbmFolder is checked to
 * turn each .abm file of a folder into a .bmp beside it. Its progress callback is asked before
 * each file, and a false answer cancels that file.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AbmConverter.h"
#include "TempDir.h"

namespace {

// The masks are part of the .abm format: pictures made with other values do not convert.
constexpr uint16_t MASK_OFFSET = 0x5A3C, MASK_WIDTH = 0x6B2D, MASK_HEIGHT = 0x3E91, MASK_BITS = 0x47C5;

// Writes v little-endian, low byte first, into four bytes that must already exist in b; Put16 does
// the same for two.
void Put32(std::vector<uint8_t>& b, size_t off, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[off + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t off, uint16_t v) {
  b[off] = static_cast<uint8_t>(v);
  b[off + 1] = static_cast<uint8_t>(v >> 8);
}
// The top byte is widened to unsigned before its 24-place shift, because a byte above 0x7F shifted
// as a promoted int would not fit in it.
uint32_t Get32(const std::vector<uint8_t>& b, size_t off) {
  return b[off] | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<uint32_t>(b[off + 3]) << 24;
}
uint16_t Get16(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<uint16_t>(b[off] | b[off + 1] << 8);
}

// An .abm picture laid out byte by byte: the masked fields, recognisable filler in every field
// the conversion copies, and `data` after the header.
std::vector<uint8_t> Abm(uint32_t offset, uint32_t width, uint32_t height, uint16_t bits,
                         const std::vector<uint8_t>& data = {1, 2, 3, 4, 5, 6}) {
  // The filler 0xA0 + i makes every header byte distinct, so a copied byte shows it came from the
  // same offset.
  std::vector<uint8_t> b(54);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xA0 + i);
  // The masks have 16 bits, so XOR changes only the low half of a 32-bit field; width 0x00012345
  // keeps its stored high half 0x0001.
  Put32(b, 10, offset ^ MASK_OFFSET);
  Put32(b, 18, width ^ MASK_WIDTH);
  Put32(b, 22, height ^ MASK_HEIGHT);
  Put16(b, 28, bits ^ MASK_BITS);
  b.insert(b.end(), data.begin(), data.end());
  return b;
}

std::vector<uint8_t> Convert(const std::vector<uint8_t>& abm) {
  std::vector<uint8_t> bmp;
  EXPECT_TRUE(AbmToBmp(abm.data(), abm.size(), bmp));
  return bmp;
}

TEST(AbmToBmp, RebuildsTheHeader) {
  EXPECT_EQ(ABM_MASK_DATA_OFFSET, MASK_OFFSET);
  EXPECT_EQ(ABM_MASK_WIDTH, MASK_WIDTH);
  EXPECT_EQ(ABM_MASK_HEIGHT, MASK_HEIGHT);
  EXPECT_EQ(ABM_MASK_BIT_COUNT, MASK_BITS);

  const std::vector<uint8_t> abm = Abm(54, 0x00012345, 2, 24);
  const std::vector<uint8_t> bmp = Convert(abm);
  ASSERT_EQ(bmp.size(), abm.size());
  EXPECT_EQ(bmp[0], 'B');
  EXPECT_EQ(bmp[1], 'M');
  EXPECT_EQ(Get32(bmp, 10), 54u);
  EXPECT_EQ(Get32(bmp, 14), 40u);
  EXPECT_EQ(Get32(bmp, 18), 0x00012345u);  // only the low half is masked
  EXPECT_EQ(Get32(bmp, 22), 2u);
  EXPECT_EQ(Get16(bmp, 26), 1u);
  EXPECT_EQ(Get16(bmp, 28), 24u);
  EXPECT_EQ(Get32(bmp, 30), 0u);
  EXPECT_EQ(Get32(bmp, 38), 3779u);
  EXPECT_EQ(Get32(bmp, 42), 3779u);
  // These bytes lie outside every rebuilt field, so they keep the .abm's filler.
  for (size_t copied : {6, 7, 8, 9, 34, 35, 36, 37, 46, 47, 48, 49, 50, 51, 52, 53})
    EXPECT_EQ(bmp[copied], abm[copied]) << copied;
  EXPECT_TRUE(std::equal(abm.begin() + 54, abm.end(), bmp.begin() + 54));
}

TEST(AbmToBmp, FileSizeArithmetic) {
  const struct {
    const char* name;
    uint32_t offset, width, height;
    uint16_t bits;
    uint32_t expected;
  } cases[] = {
      {"24-bit 4x2", 54, 4, 2, 24, 24 + 54 + 2},
      {"rows are not padded", 54, 3, 1, 24, 9 + 54 + 2},
      {"top-down picture", 54, 4, static_cast<uint32_t>(-2), 24, static_cast<uint32_t>(-24 + 54 + 2)},
      {"bits truncate toward zero", 1078, 3, 1, 1, 0 + 1078 + 2},
      {"negative bits truncate toward zero", 1078, 3, static_cast<uint32_t>(-1), 1, 0 + 1078 + 2},
      {"the product wraps at 32 bits", 54, 0x10000, 0x10000, 32, 0 + 54 + 2},
      {"a wrapped product turns negative", 54, 0x8000, 0x8000, 2, static_cast<uint32_t>(INT32_MIN / 8 + 56)},
  };
  // The expected size is width × height × bits as a signed 32-bit product, divided by 8 toward
  // zero, plus the offset and 2. For 4 × 2 at 24 bits: 192 / 8 = 24, and 24 + 54 + 2 = 80. For
  // 0x8000 × 0x8000 × 2 the product wraps to INT32_MIN, which gives INT32_MIN / 8 + 56.
  for (const auto& c : cases)
    EXPECT_EQ(Get32(Convert(Abm(c.offset, c.width, c.height, c.bits)), 2), c.expected) << c.name;
}

TEST(AbmToBmp, ShortInputIsRefused) {
  std::vector<uint8_t> bmp{9};
  const std::vector<uint8_t> abm = Abm(54, 1, 1, 8, {});
  // 53 bytes is one short of the 54-byte header, so the input is refused and the output that held
  // {9} is emptied.
  EXPECT_FALSE(AbmToBmp(abm.data(), 53, bmp));
  EXPECT_TRUE(bmp.empty());
  EXPECT_TRUE(AbmToBmp(abm.data(), 54, bmp));  // a header alone converts
  EXPECT_EQ(bmp.size(), 54u);
}

TEST(AbmFolder, ConvertsEveryAbmBesideIt) {
  TempDir dir;
  const std::vector<uint8_t> a = Abm(54, 4, 2, 24);
  WriteWholeFile(dir.File("a.abm"), a);
  WriteWholeFile(dir.File("a.bmp"), std::vector<uint8_t>(500, 0xEE));  // older and longer
  WriteWholeFile(dir.File("B.ABM"), Abm(54, 1, 1, 8));
  WriteWholeFile(dir.File("short.abm"), std::vector<uint8_t>(53, 1));
  WriteWholeFile(dir.File("other.txt"), {1, 2});
  std::filesystem::create_directory(dir.File("folder.abm"));

  // B.ABM shows the extension is matched regardless of case. short.abm is listed as too short, and
  // neither other.txt nor the directory folder.abm is converted.
  const AbmConversion r = ConvertAbmFolder(dir.Path());
  EXPECT_TRUE(r.folderRead);
  EXPECT_EQ(r.converted.size(), 2u);
  EXPECT_EQ(r.tooShort, std::vector<std::string>{dir.File("short.abm")});
  EXPECT_TRUE(r.failed.empty());

  // The whole older file is replaced: no tail of it remains.
  const std::vector<uint8_t> bmp = ReadWholeFile(dir.File("a.bmp"));
  EXPECT_EQ(bmp, Convert(a));
  // The 54-byte header plus Abm's six default data bytes.
  EXPECT_EQ(ReadWholeFile(dir.File("B.bmp")).size(), 60u);
  EXPECT_FALSE(std::filesystem::exists(dir.File("short.bmp")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("other.bmp")));
  EXPECT_EQ(ReadWholeFile(dir.File("a.abm")), a);
}

TEST(AbmFolder, CancelLeavesTheFilesDoneAndTouchesNoOther) {
  TempDir dir;
  for (const char* name : {"a.abm", "b.abm", "c.abm"}) WriteWholeFile(dir.File(name), std::vector<uint8_t>(60, 1));
  std::vector<std::string> told;
  const AbmConversion r = ConvertAbmFolder(dir.Path(), [&](size_t index, size_t total, const std::string& path) {
    EXPECT_EQ(total, 3u);
    EXPECT_EQ(index, told.size());
    told.push_back(path);
    // The callback answers true for the first two files and false for the third. That file is
    // counted in found but is not converted or written.
    return index < 2;
  });
  ASSERT_EQ(told.size(), 3u);
  EXPECT_TRUE(r.cancelled);
  EXPECT_EQ(r.found, 3u);
  EXPECT_EQ(r.converted, (std::vector<std::string>{told[0], told[1]}));
  EXPECT_TRUE(std::filesystem::exists(BmpPathFor(told[1])));
  EXPECT_FALSE(std::filesystem::exists(BmpPathFor(told[2])));
}

TEST(AbmFolder, MissingFolderIsReported) {
  TempDir dir;
  const AbmConversion r = ConvertAbmFolder(dir.File("none"));
  EXPECT_FALSE(r.folderRead);
  EXPECT_TRUE(r.converted.empty());
}

}  // namespace
