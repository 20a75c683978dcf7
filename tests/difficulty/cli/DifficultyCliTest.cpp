#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDir.h"
#include "TestChart.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }
std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// Runs the tool in `folder` with its standard output captured in a file of that folder and its
// standard error sent to `errFile`.
struct CliRun {
  CliRun(const std::string& folder, const std::string& args, const std::string& errFile = "/dev/null") {
    const std::string outFile = folder + "/.stdout";
    const std::string cmd =
        "cd '" + folder + "' && " BEATDESK_CLI " " + args + " >'" + outFile + "' 2>'" + errFile + "'";
    const int status = std::system(cmd.c_str());
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    out = Text(ReadWholeFile(outFile));
    fs::remove(outFile);
  }
  int exitCode;
  std::string out;
};

// One lane, one note per beat over three cells of Easy: measures 2, 4, 0.5, 0, 6.5 (worked out
// in the analysis tests); Normal and Hard are empty.
void WriteChart(const std::string& path) {
  TestChart chart;
  for (int cell = 0; cell <= 2; ++cell)
    for (int tick = 0; tick < 192; tick += 48) chart.Note(0, cell, 0, tick, PLAIN, 4);
  ASSERT_TRUE(SaveTestChart(chart, path, "Beats"));
}

const char* const EMPTY_LEVEL = "{\"measures\":[0,0,0,0,0,0],\"levelNumber\":0}";

TEST(DifficultyCli, RateReadsRateTxtOfTheCurrentFolderOrTheNamedFile) {
  TempDir dir;
  WriteChart(dir.File("beats.tvn"));
  CliRun defaults(dir.Path(), "rate beats.tvn");
  ASSERT_EQ(defaults.exitCode, 0);
  EXPECT_NE(defaults.out.find("{\"levels\":[{\"measures\":[2,4,0.5,0,6.5,0.20833333],\"levelNumber\":1}," +
                              std::string(EMPTY_LEVEL) + "," + EMPTY_LEVEL + "]}"),
            std::string::npos)
      << defaults.out;

  WriteWholeFile(dir.File("Rate.txt"), Bytes("a 1\nb 1\nc 1\nd 1\nN 20\nOffset 0\nScale 1\n"));
  EXPECT_NE(CliRun(dir.Path(), "rate beats.tvn").out.find("6.5,6.5],\"levelNumber\":6}"), std::string::npos);

  WriteWholeFile(dir.File("other.txt"), Bytes("a 1\nb 1\nc 1\nd 1\nN 20\nOffset 0\nScale 0.5\n"));
  EXPECT_NE(CliRun(dir.Path(), "rate beats.tvn --rate other.txt").out.find("6.5,13],\"levelNumber\":13}"),
            std::string::npos);

  EXPECT_EQ(CliRun(dir.Path(), "rate beats.tvn --rate missing.txt").exitCode, 1);
  EXPECT_EQ(CliRun(dir.Path(), "rate nothing.tvn").exitCode, 1);
  EXPECT_EQ(CliRun(dir.Path(), "rate").exitCode, 2);
}

TEST(DifficultyCli, LevelsWritesTheListAndRewritesTheCharts) {
  TempDir dir;
  fs::create_directory(dir.File("charts"));
  WriteChart(dir.File("charts/beats.tvn"));
  WriteWholeFile(dir.File("charts/broken.tvn"), Bytes("broken"));
  CliRun r(dir.Path(), "levels charts list.txt");
  ASSERT_EQ(r.exitCode, 0);
  EXPECT_EQ(Text(ReadWholeFile(dir.File("list.txt"))), std::string(28, ' ') + "Easy  Normal  Hard\r\n" +
                                                           std::string(20, ' ') +
                                                           "Beats :   1     0       0\r\n");
  EXPECT_NE(r.out.find("\"title\":\"Beats\",\"levelNumbers\":[1,0,0],\"saved\":true"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\"notLoaded\":[\"" + dir.File("charts/broken.tvn") + "\"]"), std::string::npos)
      << r.out;
  const std::vector<uint8_t> chart = ReadWholeFile(dir.File("charts/beats.tvn"));
  EXPECT_EQ(chart.at(20), 1);  // Easy's level number, saved back

  fs::create_directory(dir.File("empty"));
  EXPECT_EQ(CliRun(dir.Path(), "levels empty none.txt").exitCode, 1);
  EXPECT_FALSE(fs::exists(dir.File("none.txt")));
  EXPECT_EQ(CliRun(dir.Path(), "levels charts").exitCode, 2);
}

TEST(DifficultyCli, Abm2BmpConvertsTheFolder) {
  TempDir dir;
  WriteWholeFile(dir.File("pic.abm"), std::vector<uint8_t>(60, 0));
  WriteWholeFile(dir.File("tiny.abm"), std::vector<uint8_t>(10, 0));
  CliRun r(dir.Path(), "abm2bmp .");
  ASSERT_EQ(r.exitCode, 1);  // a skipped picture is a conversion that failed
  EXPECT_NE(r.out.find("\"bmp\":\"./pic.bmp\""), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\"tooShort\":[\"./tiny.abm\"]"), std::string::npos) << r.out;
  EXPECT_EQ(ReadWholeFile(dir.File("pic.bmp")).size(), 60u);
  EXPECT_EQ(CliRun(dir.Path(), "abm2bmp missing").exitCode, 1);
}

// A file of a batch that fails makes the exit status 1, and the JSON still lists what was done;
// with standard error not a terminal nothing but the warnings goes there (no progress lines).
TEST(DifficultyCli, BatchWithAFailedFileExitsOneAndStillReports) {
  TempDir dir;
  WriteWholeFile(dir.File("pic.abm"), std::vector<uint8_t>(60, 0));
  WriteWholeFile(dir.File("stuck.abm"), std::vector<uint8_t>(60, 0));
  fs::create_directory(dir.File("stuck.bmp"));  // its BMP cannot be written
  CliRun abm(dir.Path(), "abm2bmp .");
  EXPECT_EQ(abm.exitCode, 1);
  EXPECT_NE(abm.out.find("\"bmp\":\"./pic.bmp\""), std::string::npos) << abm.out;
  EXPECT_NE(abm.out.find("\"failed\":[\"./stuck.abm\"]"), std::string::npos) << abm.out;

  fs::create_directory(dir.File("charts"));
  WriteChart(dir.File("charts/beats.tvn"));
  // A chart without Easy notes is rated and listed, but the save check refuses it.
  TestChart noEasy;
  noEasy.Note(0, 0, 0, 0, PLAIN).Note(2, 0, 0, 0, PLAIN);
  ASSERT_TRUE(SaveTestChart(noEasy, dir.File("charts/noeasy.tvn"), "No Easy"));
  std::vector<uint8_t> bytes = ReadWholeFile(dir.File("charts/noeasy.tvn"));
  for (int i = 40; i < 44; ++i) bytes[i] = 0;  // Easy's note count
  WriteWholeFile(dir.File("charts/noeasy.tvn"), bytes);
  const std::string errFile = dir.File("err.txt");
  CliRun levels(dir.Path(), "levels charts list.txt", errFile);
  EXPECT_EQ(levels.exitCode, 1);
  EXPECT_NE(levels.out.find("\"title\":\"Beats\",\"levelNumbers\":[1,0,0],\"saved\":true"), std::string::npos)
      << levels.out;
  EXPECT_NE(levels.out.find("\"title\":\"No Easy\""), std::string::npos) << levels.out;
  EXPECT_TRUE(fs::exists(dir.File("list.txt")));
  const std::string err = Text(ReadWholeFile(errFile));
  EXPECT_EQ(err.find('\r'), std::string::npos) << err;
  EXPECT_NE(err.find("noeasy.tvn is listed but was not saved"), std::string::npos) << err;
}

}  // namespace
