// beatdesk-cli import and export: what they write, what they print, their exit codes, and the
// round trip import -> export -> import.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "BmsWavKit.h"
#include "TempDir.h"

namespace {

// Exit code and standard output of one run; status stays -1 when the pipe can't open or the
// process doesn't exit normally.
struct CliRun {
  int status = -1;
  std::string out;
};

CliRun Cli(const std::string& arguments) {
  CliRun r;
  // Standard error is sent to /dev/null, so out holds only what the tool prints on standard
  // output, the JSON the tests search.
  const std::string command = std::string(BEATDESK_CLI) + " " + arguments + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, so WIFEXITED and WEXITSTATUS pull out the exit code; a run ended
  // by a signal reports -1.
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Single quotes keep the shell from splitting or expanding the temporary paths that are passed
// through popen.
std::string Quote(const std::string& s) { return "'" + s + "'"; }

void Write(const std::string& path, const std::string& text) {
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

class BmsCli : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(dir.File("a.wav"), TestWav(10));
    WriteWholeFile(dir.File("b.wav"), TestWav(20));
    // The 14-digit measure-2 line divides the measure into seven parts, which the import is
    // expected to report as off-grid; the channel-16 note in measure 1 is expected as
    // scratch-to-background.
    Write(dir.File("easy.bme"),
          "#TITLE Cli [NORMAL]\n#ARTIST A\n#MAKER M\n#BPM 128\n#DIFFICULTY 2\n#WAV01 a.wav\n#WAV02 b.wav\n"
          "#00111:0102\n#00116:01\n#00101:0200\n#00215:00000000000001\n");
    // hard.bme names none.wav, which is never written, so importing it is expected to report
    // sample-missing.
    Write(dir.File("hard.bme"),
          "#TITLE Cli [ANOTHER]\n#ARTIST A\n#MAKER M\n#BPM 128\n#DIFFICULTY 4\n#WAV01 a.wav\n#WAV09 none.wav\n"
          "#00111:01010101\n#00112:09\n");
  }
  TempDir dir;
};

TEST_F(BmsCli, ImportWritesTheChartWithItsLibraryAndPrintsTheChanges) {
  const std::string out = dir.File("song.tvn");
  const CliRun r = Cli(Quote(dir.File("hard.bme")) + " " + Quote(dir.File("easy.bme")) + " " + Quote(out));
  ASSERT_EQ(r.status, 2);  // no command name: usage
  // The inputs are given hard then easy, yet the JSON must list easy as level 0 and hard as level
  // 1, so level order doesn't follow argument order.
  const CliRun imported = Cli("import " + Quote(dir.File("hard.bme")) + " " + Quote(dir.File("easy.bme")) + " " + Quote(out));
  ASSERT_EQ(imported.status, 0) << imported.out;
  EXPECT_TRUE(Exists(out));
  // Beside song.tvn the import writes files named from the output's stem: a .tvm, a .tsp and a
  // _silence.wav.
  EXPECT_TRUE(Exists(dir.File("song.tvm")));
  EXPECT_TRUE(Exists(dir.File("song.tsp")));
  EXPECT_TRUE(Exists(dir.File("song_silence.wav")));
  const std::string& json = imported.out;
  EXPECT_NE(json.find("\"chart\":"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"level\":0,\"source\":\"" + dir.File("easy.bme") + "\",\"notes\":3}"), std::string::npos) << json;
  EXPECT_NE(json.find("{\"level\":1,\"source\":\"" + dir.File("hard.bme") + "\",\"notes\":5}"), std::string::npos) << json;
  EXPECT_NE(json.find("\"samples\":{\"wav\":3,\"compressed\":0}"), std::string::npos) << json;
  for (const char* code : {"scratch-to-background", "off-grid", "sample-missing"})
    EXPECT_NE(json.find(std::string("\"code\":\"") + code + "\""), std::string::npos) << code;
  EXPECT_NE(json.find("\"measure\":1,\"channel\":\"16\""), std::string::npos) << json;

  // info reads the written chart back; the title must be exactly Cli, without the bracketed
  // difficulty of either input.
  const CliRun info = Cli("info " + Quote(out));
  ASSERT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("\"title\":\"Cli\""), std::string::npos) << info.out;
}

TEST_F(BmsCli, ImportRefusesWithTheReasonAndNeverWritesOverAnInput) {
  // Exit code 1 marks inputs that are refused (missing, or not readable as a chart), 2 a usage
  // error: a .bme output, no output path, or --random 0.
  EXPECT_EQ(Cli("import " + Quote(dir.File("missing.bme")) + " " + Quote(dir.File("x.tvn"))).status, 1);
  Write(dir.File("nine.pms"), "#00111:01\n");
  EXPECT_EQ(Cli("import " + Quote(dir.File("nine.pms")) + " " + Quote(dir.File("x.tvn"))).status, 1);
  EXPECT_EQ(Cli("import " + Quote(dir.File("easy.bme")) + " " + Quote(dir.File("x.bme"))).status, 2);
  EXPECT_EQ(Cli("import " + Quote(dir.File("easy.bme"))).status, 2);
  EXPECT_EQ(Cli("import --random 0 " + Quote(dir.File("easy.bme")) + " " + Quote(dir.File("x.tvn"))).status, 2);
  Write(dir.File("in.tvn"), "not a chart");
  const std::vector<uint8_t> before = ReadWholeFile(dir.File("in.tvn"));
  // Using the input as the output is refused and the input's bytes are compared unchanged; x.tvn
  // must not exist after any of these refusals.
  EXPECT_EQ(Cli("import " + Quote(dir.File("in.tvn")) + " " + Quote(dir.File("in.tvn"))).status, 1);
  EXPECT_EQ(ReadWholeFile(dir.File("in.tvn")), before);
  EXPECT_FALSE(Exists(dir.File("x.tvn")));
}

TEST_F(BmsCli, ExportThenImportGivesTheSameNotes) {
  const std::string first = dir.File("first.tvn"), second = dir.File("second.tvn");
  ASSERT_EQ(Cli("import " + Quote(dir.File("easy.bme")) + " " + Quote(dir.File("hard.bme")) + " " + Quote(first)).status, 0);
  // Export writes one .bme per level into the folder, named from the chart's stem with a level
  // suffix, and is expected to report no losses for this chart.
  const CliRun exported = Cli("export " + Quote(first) + " " + Quote(dir.File("out")));
  ASSERT_EQ(exported.status, 0) << exported.out;
  EXPECT_NE(exported.out.find(dir.File("out/first_EZ.bme")), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find(dir.File("out/first_NM.bme")), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("\"losses\":[]"), std::string::npos) << exported.out;
  // Importing the exports again and comparing the notes output of both charts checks that the
  // round trip keeps every note.
  ASSERT_EQ(Cli("import " + Quote(dir.File("out/first_EZ.bme")) + " " + Quote(dir.File("out/first_NM.bme")) + " " +
                Quote(second))
                .status,
            0);
  const CliRun a = Cli("notes " + Quote(first)), b = Cli("notes " + Quote(second));
  ASSERT_EQ(a.status, 0);
  EXPECT_EQ(a.out, b.out);
  // With --level 1 only that level is exported, so the level-0 file first_EZ.bme must not be
  // printed; --level 3 exits with the usage code 2.
  const CliRun one = Cli("export " + Quote(first) + " " + Quote(dir.File("one")) + " --level 1");
  ASSERT_EQ(one.status, 0) << one.out;
  EXPECT_EQ(one.out.find("first_EZ.bme"), std::string::npos) << one.out;
  EXPECT_EQ(Cli("export " + Quote(first) + " " + Quote(dir.File("one")) + " --level 3").status, 2);
}

}  // namespace
