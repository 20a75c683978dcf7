/*
 * Checks the parsing of the tuning text, in which each line that is not a comment, blank or one
 * character long fills the next parameter in a fixed order, whatever its label. A value that
 * cannot be used refuses the whole text with a reason naming the line and the parameter, and
 * leaves the parameters as they were. The file tests then cover the path beside the working
 * folder, a missing or empty file, and the fallback to defaults when a file is refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "RateParams.h"
#include "TempDir.h"

namespace {

// Starts from the defaults, so an expected value differs from RateParams{} only in the fields that
// the change sets.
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
      {"TopCellCount reads the integer part", "a 1\nb 1\nc 1\nd 1\nN 7.9\n",
       With([](RateParams& p) { p.topCellCount = 7; })},
      {"a line of exactly the limit is read", "a " + std::string(MAX_RATE_LINE - 3, '0') + "3\n",
       With([](RateParams& p) { p.noteCountWeight = 3.0f; })},
  };
  // Each case parses into fresh defaults, and on failure the parser's reason is printed beside the
  // case name.
  for (const RateCase& c : cases) {
    RateParams got;
    std::string problem;
    EXPECT_TRUE(ParseRateText(c.text.data(), c.text.size(), got, problem)) << c.name << ": " << problem;
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// A value the analysis cannot use refuses the whole file, naming the line (counted with the
// comment and blank lines) and the reason; nothing of the file is taken.
TEST(RateText, RefusesWhatTheAnalysisCannotUseWithTheLine) {
  // The problem is matched as a prefix, so the parser may add text after the reason.
  const struct {
    std::string text;
    const char* problem;
  } cases[] = {
      {"a abc\nb -2\n", "line 1 (NoteCountWeight): \"abc\" is not a number"},
      {"// comment\n\na 1\nb nan\n", "line 4 (DensityWeight): \"nan\" is not a finite number"},
      {"a inf\n", "line 1 (NoteCountWeight): \"inf\" is not a finite number"},
      {"a 1\nb 1e308\n", "line 2 (DensityWeight): \"1e308\" is out of range"},
      {"a 1\nb 1\nc 1\nd 1\nN 0\n", "line 5 (TopCellCount): must be 1 or more"},
      {"a 1\nb 1\nc 1\nd 1\nN -3\n", "line 5 (TopCellCount): must be 1 or more"},
      {"a 1\nb 1\nc 1\nd 1\nN 99999999999\n", "line 5 (TopCellCount): \"99999999999\" is out of range"},
      {"a 1\nb 1\nc 1\nd 1\nN 20\nf 6\ng 0\n", "line 7 (RatingScale): must not be 0"},
      {"a 1\nb 1\nc 1\nd 1\nN 20\nf 6\ng 1\nh 0\ni -0.0\n", "line 9 (TempoBase): must not be 0"},
      {"Long " + std::string(MAX_RATE_LINE, '9') + "\n", "line 1 (NoteCountWeight): the line is longer than 255"},
      {std::string("a 1\n\x01\x9c\x00z 3\n", 10), "line 2 (DensityWeight): the line holds bytes that are not text"},
  };
  for (const auto& c : cases) {
    RateParams p;
    p.sdWeight = 9.0f;
    std::string problem;
    EXPECT_FALSE(ParseRateText(c.text.data(), c.text.size(), p, problem)) << c.problem;
    EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << problem;
    EXPECT_EQ(p.sdWeight, 9.0f);
    EXPECT_EQ(p.noteCountWeight, 1.0f);
  }
}

TEST(RateText, ZeroWeightsAreAllowed) {
  // Only the divisors are refused; a weight of 0 switches a measure off.
  const std::string text = "a 0\nb 0\nc 0\nd 0\n";
  // Only RatingScale and TempoBase are checked against 0; the four weights may be 0.
  RateParams p;
  std::string problem;
  ASSERT_TRUE(ParseRateText(text.data(), text.size(), p, problem));
  EXPECT_EQ(p.noteCountWeight, 0.0f);
  EXPECT_EQ(p.sdWeight, 0.0f);
}

TEST(RateFile, ReadFromTheWorkingFolder) {
  TempDir dir;
  RateParams p;
  // With no Rate.txt, reading fails and loading falls back to the defaults.
  EXPECT_FALSE(ReadRateFile(RateFilePath(dir.Path()), p));
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path())), RateParams{});

  WriteWholeFile(dir.File("Rate.txt"), {});
  // An empty file is read successfully and changes nothing.
  EXPECT_TRUE(ReadRateFile(RateFilePath(dir.Path()), p));
  EXPECT_EQ(p, RateParams{});

  // The labels do not matter: the second line sets the density weight, and the last line needs no
  // line feed.
  const std::string text = "w 2\nd 3";
  WriteWholeFile(dir.File("Rate.txt"), std::vector<uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(RateFilePath(dir.Path()), dir.File("Rate.txt"));
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path())).densityWeight, 3.0f);
  // A trailing slash on the folder leads to the same file.
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path() + "/")).densityWeight, 3.0f);

  // A refused file: the reason names the line, and the defaults stay.
  const std::string bad = "w 2\nd nan\n";
  WriteWholeFile(dir.File("Rate.txt"), std::vector<uint8_t>(bad.begin(), bad.end()));
  std::string problem;
  // The optional problem out-parameter receives the same line-numbered reason that ParseRateText
  // gives.
  EXPECT_FALSE(ReadRateFile(RateFilePath(dir.Path()), p, &problem));
  EXPECT_EQ(problem, "line 2 (DensityWeight): \"nan\" is not a finite number");
  EXPECT_EQ(LoadRateParams(RateFilePath(dir.Path())), RateParams{});
}

}  // namespace
