#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RateParams.h"
#include "TempDir.h"

namespace {

RateParams With(const std::function<void(RateParams&)>& change) {
  RateParams p;
  change(p);
  return p;
}

struct RateCase {
  const char* name;
  std::string text;
  RateParams expected;
};

TEST(RateText, ParsesAsTheTuningFileIsWritten) {
  const std::string longLine = "Long " + std::string(MAX_RATE_LINE, '9');
  const RateCase cases[] = {
      {"empty text keeps every default", "", RateParams{}},
      {"three lines set the first three", "NoteCount 2\nDensity 3.5\nChange 0.25\n", With([](RateParams& p) {
         p.noteCountWeight = 2.0f;
         p.densityWeight = 3.5f;
         p.changeWeight = 0.25f;
       })},
      {"all eleven in order", "a 1.5\nb 2\nc 3\nd 4\nN 30\nf 5\ng 1.2\nh 0.5\ni 120\nj 0.25\nk 3\n",
       With([](RateParams& p) {
         p = RateParams{1.5f, 2.0f, 3.0f, 4.0f, 30, 5.0f, 1.2f, 0.5f, 120.0f, 0.25f, 3.0f};
       })},
      {"comment lines and trailing comments", "// tuning for the spring charts\nWeight 3 // heavier\n",
       With([](RateParams& p) { p.noteCountWeight = 3.0f; })},
      {"the second lone slash eats the character before it", "X/ 7/\nD 2\n",
       With([](RateParams& p) { p.densityWeight = 2.0f; })},
      {"blank, tab, CR-only and one-character lines are skipped", "\n  \t\r\n5\nW 4\n",
       With([](RateParams& p) { p.noteCountWeight = 4.0f; })},
      {"last line without a line feed", "a 1\nb 2", With([](RateParams& p) { p.densityWeight = 2.0f; })},
      {"CRLF line ends", "a 1.5\r\nb 2\r\n", With([](RateParams& p) {
         p.noteCountWeight = 1.5f;
         p.densityWeight = 2.0f;
       })},
      {"quoted label and quoted value", "\"Note count\" 3\nd \"4.5\"\n", With([](RateParams& p) {
         p.noteCountWeight = 3.0f;
         p.densityWeight = 4.5f;
       })},
      {"tab separates, leading plus and trailing text", "a\t+2.5x\n",
       With([](RateParams& p) { p.noteCountWeight = 2.5f; })},
      {"a line without a value uses up its parameter", "OnlyLabel\nb 2\n",
       With([](RateParams& p) { p.densityWeight = 2.0f; })},
      {"a value that is not a number is ignored", "a abc\nb -2\n",
       With([](RateParams& p) { p.densityWeight = -2.0f; })},
      {"TopCellCount reads the integer part", "a 1\nb 1\nc 1\nd 1\nN 7.9\n",
       With([](RateParams& p) { p.topCellCount = 7; })},
      {"TopCellCount below 1 is refused", "a 1\nb 1\nc 1\nd 1\nN 0\n", RateParams{}},
      {"negative TopCellCount is refused", "a 1\nb 1\nc 1\nd 1\nN -3\n", RateParams{}},
      {"TopCellCount beyond int is refused", "a 1\nb 1\nc 1\nd 1\nN 99999999999\n", RateParams{}},
      {"zero RatingScale and TempoBase are refused",
       "a 1\nb 1\nc 1\nd 1\nN 20\nf 6\ng 0\nh 0\ni -0.0\nj 0.5\n", RateParams{}},
      {"infinite and NaN values are refused", "a inf\nb nan\nc 1e99\n", RateParams{}},
      {"an over-long line keeps its default and uses up its parameter", longLine + "\nb 2\n",
       With([](RateParams& p) { p.densityWeight = 2.0f; })},
      {"a line of exactly the limit is read", "a " + std::string(MAX_RATE_LINE - 3, '0') + "3\n",
       With([](RateParams& p) { p.noteCountWeight = 3.0f; })},
  };
  for (const RateCase& c : cases) {
    const RateParams got = ParseRateText(c.text);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(RateText, ZeroWeightsAreAllowed) {
  // Only the divisors are refused; a weight of 0 switches a measure off.
  const RateParams p = ParseRateText("a 0\nb 0\nc 0\nd 0\n");
  EXPECT_EQ(p.noteCountWeight, 0.0f);
  EXPECT_EQ(p.sdWeight, 0.0f);
}

TEST(RateFile, ReadFromTheWorkingFolder) {
  TempDir dir;
  RateParams p;
  EXPECT_FALSE(ReadRateFile(RateFilePath(dir.Path()), p));
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path())), RateParams{});

  WriteWholeFile(dir.File("Rate.txt"), {});
  EXPECT_TRUE(ReadRateFile(RateFilePath(dir.Path()), p));
  EXPECT_EQ(p, RateParams{});

  const std::string text = "w 2\nd 3";
  WriteWholeFile(dir.File("Rate.txt"), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(RateFilePath(dir.Path()), dir.File("Rate.txt"));
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path())).densityWeight, 3.0f);
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path() + "/")).densityWeight, 3.0f);
}

}  // namespace
