// beatdesk-cli judge as scripts see it: the JSON of the judgements, exit 1 for files it cannot
// read (the line named), 2 for usage.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "ChartFormats.h"
#include "CliRun.h"
#include "FileBytes.h"
#include "PlayChart.h"
#include "TempDir.h"

namespace {

// A chart file at 120 BPM: lane 1 a note at 2.0 s, lane 2 a long note from 2.5 s to 3.5 s.
std::string WriteChart(TempDir& dir) {
  // Cell 1, tick 0 is 2.0 s. The long note on lane 2 runs from tick 48 (2.5 s) to tick 144 (3.5
  // s), with sample 3.
  PlayChart play;
  play.chart.m_header.SetSignature("tvn");
  play.chart.m_header.SetFormatVersion(2.9f);
  play.Note(1, 1, 0).Long(1, 2, 48, 1, 144, 3);
  std::vector<uint8_t> bytes;
  FormatError error;
  // The failure is non-fatal, so a path is still returned and written even if encoding failed.
  EXPECT_TRUE(TvnFormat().Write(play.chart, bytes, error)) << error.Text();
  const std::string path = dir.File("play.tvn");
  WriteWholeFile(path, bytes);
  return path;
}

std::string WriteEvents(TempDir& dir, const std::string& text) {
  const std::string path = dir.File("events.csv");
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
  return path;
}

// Standard error of a run (the tool's reasons).
std::string ErrorText(const std::string& args) {
  // The order of the redirections matters. 2>&1 first points standard error at the pipe, then
  // >/dev/null drops standard output. Swapped, both would be dropped.
  FILE* p = popen((std::string(BEATDESK_CLI) + " " + args + " 2>&1 >/dev/null").c_str(), "r");
  std::string out;
  char buf[512];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  pclose(p);
  return out;
}

// -1.5 s presses lane 3, which has no notes. 2.01 s is +10 on the note. The start is hit exactly,
// and 3.4 s releases 100 ms early (good). Accuracy is (100 + 100 + 40) / 3 = 80.
TEST(JudgeCli, PrintsTheJudgementsInTheOrderTheyHappen) {
  TempDir dir;
  const std::string chart = WriteChart(dir);
  const std::string events = WriteEvents(dir, "# lead-in\n-1.5,3,down\n\n2.01,1,down\n2.5,2,down\n3.4,2,up\n");
  const CliResult r = RunCli("judge " + chart + " " + events);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out,
            "{\"counts\":{\"perfect\":2,\"great\":0,\"good\":1,\"bad\":0,\"miss\":0},\"judged\":3,\"maxCombo\":3,"
            "\"accuracy\":80,\"judgements\":["
            "{\"cell\":1,\"channel\":2,\"tick\":0,\"part\":\"note\",\"time\":2,\"offset\":10,\"judgement\":\"perfect\"},"
            "{\"cell\":1,\"channel\":3,\"tick\":48,\"part\":\"start\",\"time\":2.5,\"offset\":0,"
            "\"judgement\":\"perfect\"},"
            "{\"cell\":1,\"channel\":3,\"tick\":144,\"part\":\"end\",\"time\":3.5,\"offset\":-100,"
            "\"judgement\":\"good\"}]}\n");

  // From cell 1 the times count from its start; nothing pressed: every part a miss. (Options
  // may come first, in either form.)
  const CliResult from = RunCli("judge --from=1 --level 0 " + chart + " " + WriteEvents(dir, ""));
  // Counting from cell 1, which starts at 2.0 s, the end at 3.5 s reads as 1.5 s. A miss carries a
  // null offset.
  ASSERT_EQ(from.status, 0);
  EXPECT_NE(from.out.find("\"counts\":{\"perfect\":0,\"great\":0,\"good\":0,\"bad\":0,\"miss\":3},\"judged\":3,"
                          "\"maxCombo\":0,\"accuracy\":0"),
            std::string::npos)
      << from.out;
  EXPECT_NE(from.out.find("{\"cell\":1,\"channel\":3,\"tick\":144,\"part\":\"end\",\"time\":1.5,\"offset\":null,"
                          "\"judgement\":\"miss\"}"),
            std::string::npos)
      << from.out;
}

TEST(JudgeCli, UnreadableFilesAndUsage) {
  TempDir dir;
  const std::string chart = WriteChart(dir);
  const std::string good = WriteEvents(dir, "1,1,down\n");
  WriteWholeFile(dir.File("bad.csv"), std::vector<uint8_t>{'1', ',', '1', ',', 'd', '\n', '2', ',', '9'});
  WriteWholeFile(dir.File("junk.tvn"), std::vector<uint8_t>(10, 1));
  EXPECT_EQ(RunCli("judge " + chart + " " + dir.File("bad.csv")).status, 1);
  EXPECT_NE(ErrorText("judge " + chart + " " + dir.File("bad.csv")).find("line 1: \"d\" is neither down nor up"),
            std::string::npos);
  EXPECT_EQ(RunCli("judge " + chart + " " + dir.File("none.csv")).status, 1);
  EXPECT_EQ(RunCli("judge " + dir.File("junk.tvn") + " " + good).status, 1);
  EXPECT_EQ(RunCli("judge " + dir.File("none.tvn") + " " + good).status, 1);
  // Usage errors, all exit 2: no files, one file, level 3, a start cell of 300, --from without a
  // value, and an extra argument.
  for (const std::string& args : std::vector<std::string>{"judge", "judge " + chart, "judge " + chart + " " + good + " --level 3",
                                 "judge " + chart + " " + good + " --from 300", "judge " + chart + " " + good + " --from",
                                 "judge " + chart + " " + good + " extra"})
    EXPECT_EQ(RunCli(args).status, 2) << args;
}

}  // namespace
