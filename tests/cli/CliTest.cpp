// beatdesk-cli end to end on a chart built byte by byte.

#include <gtest/gtest.h>

#include <string>

#include "CliRun.h"
#include "TempDir.h"
#include "TvnFixture.h"

namespace {

TEST(Cli, InfoReportsTheHeaderAsLoaded) {
  TempDir dir;
  WriteWholeFile(dir.File("c_5.tvn"), BuildChart().b);
  CliResult r = RunCli("info " + dir.File("c_5.tvn"));
  ASSERT_EQ(r.status, 0);
  for (const char* part : {"\"songId\":7", "\"signature\":\"tvn\"", "\"formatVersion\":2.9", "\"genre\":4",
                           "\"bpm\":128", "\"title\":\"Title\"", "\"soundLibraryName\":\"lib.tvm\"",
                           "\"songImageSize\":4", "\"smallImageSize\":3",
                           "{\"levelNumber\":3,\"eventCount\":3,\"noteCount\":2,\"lastCell\":2,\"recordCount\":3,"
                           "\"playTime\":61,\"noteDataOffset\":300}"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part << "\n" << r.out;
}

TEST(Cli, ResaveKeepsEveryNote) {
  TempDir dir;
  WriteWholeFile(dir.File("in.tvn"), BuildChart().b);
  CliResult before = RunCli("notes " + dir.File("in.tvn"));
  ASSERT_EQ(before.status, 0);
  EXPECT_NE(before.out.find("{\"cell\":0,\"channel\":2,\"tick\":128,\"division\":3,\"value\":33554437}"),
            std::string::npos);
  EXPECT_NE(before.out.find("{\"cell\":1,\"channel\":1,\"tick\":96,\"division\":4,\"value\":140}"), std::string::npos);
  ASSERT_EQ(RunCli("resave " + dir.File("in.tvn") + " " + dir.File("out.tvn")).status, 0);
  CliResult after = RunCli("notes " + dir.File("out.tvn"));
  EXPECT_EQ(before.out, after.out);
  // The re-saved header keeps the fields the information page carried over.
  CliResult info = RunCli("info " + dir.File("out.tvn"));
  EXPECT_NE(info.out.find("\"title\":\"Title\""), std::string::npos);
  EXPECT_NE(info.out.find("\"bpm\":128"), std::string::npos);
}

TEST(Cli, ErrorsAndUsage) {
  TempDir dir;
  WriteWholeFile(dir.File("junk.tvn"), std::vector<uint8_t>(10, 1));
  EXPECT_EQ(RunCli("info " + dir.File("junk.tvn")).status, 1);
  EXPECT_EQ(RunCli("info " + dir.File("none.tvn")).status, 1);
  EXPECT_EQ(RunCli("info").status, 2);
  EXPECT_EQ(RunCli("frobnicate").status, 2);
  // A chart without a BPM is refused by the pre-save check: nothing is written.
  FileBytes f = BuildChart();
  f.PutU32(16, 0);
  WriteWholeFile(dir.File("empty.tvn"), f.b);
  EXPECT_EQ(RunCli("resave " + dir.File("empty.tvn") + " " + dir.File("o.tvn")).status, 1);
  EXPECT_TRUE(ReadWholeFile(dir.File("o.tvn")).empty());
}

// The editor's refusals reach the tool in the editor's English, not in the system's own texts.
TEST(Cli, RefusalsReadAsTheEditorsEnglish) {
  TempDir dir;
  FileBytes f = BuildChart();
  f.b[12] = f.b[13] = 0xFF;  // no genre chosen
  WriteWholeFile(dir.File("nogenre.tvn"), f.b);
  const CliResult r = RunCli("resave " + dir.File("nogenre.tvn") + " " + dir.File("o.tvn"), "&1");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Warning: Please choose a genre before saving."), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("category"), std::string::npos) << r.out;
}

}  // namespace
