// check, render and graph as scripts see them: one JSON object last on standard output, exit 0
// when the work was done, 4 for `check --strict` with errors, 1 for failures, 2 for usage.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "../ChecksFixture.h"
#include "CliRun.h"
#include "TempDir.h"

namespace {

// Built from the compile-time BEATDESK_SOURCE_DIR, so the tests read the demo chart from the
// source tree wherever the build runs.
const std::string DEMO = std::string(BEATDESK_SOURCE_DIR) + "/data/demo/demo.tvn";

// Gives -1 when stat fails, so a file that was never written can be told apart from an empty one
// of size 0.
int64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

// A clean chart still prints a full report: an empty findings array and all three severity counts
// at zero.
TEST(ChecksCli, CheckOfTheDemoFindsNothing) {
  const CliResult r = RunCli("check " + DEMO);
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\"findings\":[]"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"counts\":{\"error\":0,\"warning\":0,\"info\":0}"), std::string::npos) << r.out;
}

// A chart whose library is missing yields an error finding, yet plain `check` still exits 0
// because the report was made; only `--strict` turns errors into status 4.
TEST(ChecksCli, StrictCheckExitsFourOnErrors) {
  TempDir dir;
  const std::string chart = WriteChartWithoutLibrary(dir);
  const CliResult plain = RunCli("check " + chart);
  EXPECT_EQ(plain.status, 0);
  EXPECT_NE(plain.out.find("\"code\":\"library-missing\""), std::string::npos) << plain.out;
  EXPECT_NE(plain.out.find("\"code\":\"silent-note\",\"severity\":\"error\""), std::string::npos) << plain.out;
  // Together with the next check this means the output ends in its only newline, so everything
  // printed is on one line.
  EXPECT_EQ(plain.out.back(), '\n');
  EXPECT_EQ(plain.out.find('\n'), plain.out.size() - 1);  // one JSON object, last
  // The same chart with `--strict` exits 4, while the demo, which has no errors, still exits 0
  // under `--strict`.
  EXPECT_EQ(RunCli("check " + chart + " --strict").status, 4);
  EXPECT_EQ(RunCli("check " + DEMO + " --strict").status, 0);
}

TEST(ChecksCli, RenderWritesTheWavItDescribes) {
  TempDir dir;
  const std::string out = dir.File("demo.wav");
  const CliResult r = RunCli("render " + DEMO + " " + out + " --level 1 --from 1 --to 2");
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t at = r.out.find("\"frames\":");
  ASSERT_NE(at, std::string::npos) << r.out;
  // The offset 9 is the length of "\"frames\":", so stoll starts at the first digit and stops at
  // the comma or brace after the number.
  const int64_t frames = std::stoll(r.out.substr(at + 9));
  EXPECT_GT(frames, 0);
  // The file must be a 44-byte header plus 4 bytes per reported frame; for example, 1000 frames
  // gives 4044 bytes.
  EXPECT_EQ(FileSize(out), 44 + frames * 4);
  for (const char* key : {"\"seconds\":", "\"notes\":", "\"peak\":", "\"clipped\":", "\"undecoded\":"})
    EXPECT_NE(r.out.find(key), std::string::npos) << key;
}

TEST(ChecksCli, GraphWritesAPicture) {
  TempDir dir;
  const std::string out = dir.File("demo.png");
  // The requested width has to come back in the JSON, and a file of more than 100 bytes shows that
  // a picture was really written.
  const CliResult r = RunCli("graph " + DEMO + " " + out + " --width 420");
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_NE(r.out.find("\"width\":420"), std::string::npos) << r.out;
  EXPECT_GT(FileSize(out), 100);
}

// Usage errors exit 2 and failures exit 1; in both cases standard output stays empty, so the JSON
// object appears only after work was done.
TEST(ChecksCli, UsageErrorsAndFailures) {
  TempDir dir;
  const struct {
    std::string args;
    int status;
  } cases[] = {
      {"check", 2},
      {"check " + DEMO + " --rate", 2},
      {"render " + DEMO, 2},
      {"render " + DEMO + " " + dir.File("x.wav") + " --level 3", 2},
      {"render " + DEMO + " " + dir.File("x.wav") + " --from 5 --to 2", 2},
      {"render " + DEMO + " " + dir.File("x.wav") + " --to x", 2},
      {"graph " + DEMO + " " + dir.File("x.png") + " --width 10", 2},
      {"check " + dir.File("missing.tvn"), 1},
      {"check " + DEMO + " --rate " + dir.File("missing.txt"), 1},
      {"render " + dir.File("missing.tvn") + " " + dir.File("x.wav"), 1},
      {"render " + DEMO + " " + dir.File("no/such/folder/x.wav"), 1},
      {"graph " + dir.File("missing.tvn") + " " + dir.File("x.png"), 1},
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.args);
    EXPECT_EQ(r.status, c.status) << c.args;
    EXPECT_TRUE(r.out.empty()) << c.args << ": " << r.out;
  }
  // None of the refused renders may leave x.wav behind, not even the ones that failed only after
  // their arguments were accepted.
  EXPECT_EQ(FileSize(dir.File("x.wav")), -1);
}

}  // namespace
