// The little-endian helpers, ByteWriter and ByteReader against bytes written out by hand, and
// the format version in tenths.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ByteReader.h"
#include "ByteWriter.h"
#include "FormatVersion.h"
#include "LittleEndian.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Usable where a constant is needed (chunk ids, fixed headers).
constexpr uint8_t LE_1234[] = {0x34, 0x12};
static_assert(LoadLE16(LE_1234) == 0x1234);
static_assert(FourCC("RIFF") == 0x46464952u);

TEST(LittleEndian, FieldsReadAndWriteLowByteFirst) {
  const uint8_t u16[] = {0xCD, 0xAB};
  const uint8_t u32[] = {0x78, 0x56, 0x34, 0x12};
  const uint8_t minusTwo[] = {0xFE, 0xFF};
  const uint8_t onePointFive[] = {0x00, 0x00, 0xC0, 0x3F};
  const uint8_t minusQuarter[] = {0x00, 0x00, 0x80, 0xBE};
  EXPECT_EQ(LoadLE16(u16), 0xABCD);
  EXPECT_EQ(LoadLE32(u32), 0x12345678u);
  EXPECT_EQ(LoadLE<int16_t>(minusTwo), -2);
  EXPECT_EQ(LoadLE<int32_t>(Bytes{0xFF, 0xFF, 0xFF, 0x7F}.data()), INT32_MAX);
  EXPECT_EQ(LoadLEFloat(onePointFive), 1.5f);
  EXPECT_EQ(LoadLEFloat(minusQuarter), -0.25f);
  EXPECT_EQ(LoadLE<uint64_t>(Bytes{1, 2, 3, 4, 5, 6, 7, 8}.data()), 0x0807060504030201ull);

  uint8_t out[8] = {};
  StoreLE16(out, 0xABCD);
  EXPECT_EQ(Bytes(out, out + 2), Bytes(u16, u16 + 2));
  StoreLE32(out, 0x12345678u);
  EXPECT_EQ(Bytes(out, out + 4), Bytes(u32, u32 + 4));
  StoreLE<int16_t>(out, -2);
  EXPECT_EQ(Bytes(out, out + 2), Bytes(minusTwo, minusTwo + 2));
  StoreLEFloat(out, -0.25f);
  EXPECT_EQ(Bytes(out, out + 4), Bytes(minusQuarter, minusQuarter + 4));
}

// A record as a file would hold it: u16 7, u32 0x01020304, float 1.5, a name in an 8-byte field,
// a text without NUL, two zero bytes, then a u32 patched in afterwards.
const Bytes RECORD = {0x07, 0x00,                          // u16
                      0x04, 0x03, 0x02, 0x01,              // u32
                      0x00, 0x00, 0xC0, 0x3F,              // float
                      'k',  'i',  'c',  'k',  0, 0, 0, 0,  // name[8]
                      'T',  'S',  'P',                     // text
                      0x00, 0x00,                          // zeros
                      0xEF, 0xBE, 0xAD, 0xDE};             // patched u32

TEST(ByteWriter, LaysDownEachKindOfField) {
  ByteWriter w;
  w.Value<uint16_t>(7).Value<uint32_t>(0x01020304u).Value(1.5f).FixedText("kick", 8).Text("TSP").Zeros(2);
  const size_t patchAt = w.Position();
  w.Value<uint32_t>(0);
  EXPECT_TRUE(w.ValueAt<uint32_t>(patchAt, 0xDEADBEEFu));
  EXPECT_EQ(w.Data(), RECORD);
  // A patch that would reach past what was written changes nothing.
  EXPECT_FALSE(w.ValueAt<uint32_t>(patchAt + 1, 1));
  EXPECT_FALSE(w.ValueAt<uint16_t>(RECORD.size() + 5, 1));
  EXPECT_EQ(w.Take(), RECORD);
  EXPECT_EQ(w.Position(), 0u);

  ByteWriter appended(Bytes{9});
  appended.Value<uint8_t>(8);
  EXPECT_EQ(appended.Data(), (Bytes{9, 8}));
}

TEST(ByteWriter, FixedTextIsPaddedOrCutToItsWidth) {
  const struct {
    const char* text;
    size_t width;
    Bytes field;
  } cases[] = {
      {"ab", 4, {'a', 'b', 0, 0}},
      {"abcd", 4, {'a', 'b', 'c', 'd'}},  // exactly the width: no NUL
      {"abcdef", 4, {'a', 'b', 'c', 'd'}},
      {"", 3, {0, 0, 0}},
      {"x", 0, {}},
  };
  for (const auto& c : cases) {
    ByteWriter w;
    w.FixedText(c.text, c.width);
    EXPECT_EQ(w.Data(), c.field) << c.text << " in " << c.width;
    Bytes field(c.width, 0xEE);
    StoreFixedText(field.data(), c.width, c.text);
    EXPECT_EQ(field, c.field) << c.text << " in " << c.width;
    // Read back: up to the first NUL, or the whole field.
    EXPECT_EQ(FixedText(c.field.data(), c.width), std::string(c.text).substr(0, c.width));
  }
}

TEST(ByteReader, ReadsWhatTheWriterWroteAndRefusesToReadPastTheEnd) {
  ByteReader in(RECORD.data(), RECORD.size());
  uint16_t a = 0;
  uint32_t b = 0;
  float c = 0;
  std::string name, text;
  ASSERT_TRUE(in.Value(a) && in.Value(b) && in.Value(c) && in.FixedText(8, name) && in.Text(3, text));
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 0x01020304u);
  EXPECT_EQ(c, 1.5f);
  EXPECT_EQ(name, "kick");
  EXPECT_EQ(text, "TSP");
  ASSERT_TRUE(in.Skip(2));
  // Three bytes short of a u64: nothing is read, the value and position stay.
  uint64_t tooWide = 42;
  const size_t before = in.Position();
  EXPECT_FALSE(in.Value(tooWide));
  EXPECT_EQ(tooWide, 42u);
  EXPECT_EQ(in.Position(), before);
  EXPECT_FALSE(in.FixedText(5, name));
  EXPECT_EQ(name, "kick");
  uint32_t last = 0;
  EXPECT_TRUE(in.Value(last));
  EXPECT_EQ(last, 0xDEADBEEFu);
  EXPECT_EQ(in.Remaining(), 0u);
}

TEST(FormatVersion, TenthsRoundUpAfterTakingOffNineTenths) {
  const struct {
    float version;
    uint16_t tenths;
  } cases[] = {
      {0.0f, 0},
      {1.5f, 15},
      {2.0f, 20},
      {2.1f, 21},
      {2.5f, 25},
      {2.6f, 26},
      {2.7f, 27},
      {2.8f, 28},
      {2.9f, 29},
      {3.0f, 30},
      {2.95f, 29},
      // ceil(-5.9) = -5 and 65537, as unsigned 16-bit numbers
      {-0.5f, 65531},
      {6553.7f, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionTenths(c.version), c.tenths) << c.version;
  for (float odd : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                    -std::numeric_limits<float>::infinity(), 1e30f, -1e30f})
    EXPECT_EQ(VersionTenths(odd), 0) << odd;
}

}  // namespace
