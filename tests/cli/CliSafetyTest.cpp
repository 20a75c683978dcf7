// beatdesk-cli against its own inputs, special files, odd options and endless work: nothing read
// is ever written over, nothing blocks or grows without bound, and every refusal says why.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "CliRun.h"
#include "TempDir.h"

namespace {
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The tests copy from this folder and never write into it.
const std::string DEMO_DIR = std::string(BEATDESK_SOURCE_DIR) + "/data/demo";

// A copy of the demo chart and its library in a folder of their own.
struct DemoCopy {
  // `dir` has to stay declared before `chart` and `library`, because members are initialised in
  // declaration order and their initialisers call dir.File.
  TempDir dir;
  std::string chart = dir.File("song/demo.tvn"), library = dir.File("song/demo.tvm");
  DemoCopy() {
    fs::create_directories(dir.File("song"));
    fs::copy_file(DEMO_DIR + "/demo.tvn", chart);
    fs::copy_file(DEMO_DIR + "/demo.tvm", library);
  }
  // The chart with another header BPM (stored at byte 16 as a 32-bit float).
  void SetBpm(float bpm) {
    // Patches the raw float bytes in host byte order, so the chart must be at least 20 bytes long.
    Bytes b = ReadWholeFile(chart);
    std::memcpy(b.data() + 16, &bpm, sizeof bpm);
    WriteWholeFile(chart, b);
  }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Every writing command is pointed at one of its own inputs: directly, through a hard link,
// through a symlink, or through a path with "..". Each must exit 1, name the input it refused, and
// leave every input byte-for-byte unchanged.
TEST(CliSafety, NoWritingCommandReplacesAnInput) {
  DemoCopy d;
  const std::string song = d.dir.File("song");
  WriteWholeFile(d.dir.File("Rate.txt"), {'x', '\n'});
  WriteWholeFile(d.dir.File("script.txt"), {'u', 'n', 'd', 'o', '\n'});
  // The hard link gives the chart a second name for the same file, so a refusal based only on
  // comparing path strings would miss this case.
  ASSERT_EQ(::link(d.chart.c_str(), d.dir.File("hard.tvn").c_str()), 0);
  // soft.wav resolves to the library, so the output name and extension give no hint that it is an
  // input.
  ASSERT_EQ(::symlink(d.library.c_str(), d.dir.File("soft.wav").c_str()), 0);
  const Bytes chart = ReadWholeFile(d.chart), library = ReadWholeFile(d.library);
  const struct {
    std::string args;
    const char* input;  // what the refusal names
  } cases[] = {
      {"render " + d.chart + " " + d.chart, "is the chart"},
      {"render " + d.chart + " " + d.library, "is the chart's sound library"},
      {"render " + d.chart + " " + d.dir.File("soft.wav"), "is the chart's sound library"},
      {"graph " + d.chart + " " + d.chart, "is the chart"},
      {"graph " + d.chart + " " + song + "/../song/demo.tvm", "is the chart's sound library"},
      {"resave " + d.chart + " " + d.dir.File("hard.tvn"), "is the chart"},
      {"resave " + d.chart + " " + d.library + " --with-library", "is the chart's sound library"},
      {"edit " + d.chart + " " + d.chart + " " + d.dir.File("script.txt"), "is the chart"},
      {"edit " + d.chart + " " + d.dir.File("script.txt") + " " + d.dir.File("script.txt"), "is the script"},
      {"levels " + song + " " + song + "/demo.tvn", "is the chart"},
      {"levels " + song + " " + d.dir.File("hard.tvn"), "is the chart"},
      {"levels " + song + " " + song + "/demo.tvm", "is the chart's sound library"},
      {"levels " + song + " " + d.dir.File("Rate.txt") + " --rate " + d.dir.File("Rate.txt"), "is the tuning file"},
  };
  for (const auto& c : cases) {
    // The refusal text goes to standard error, because failures leave standard output empty, so it
    // is merged with "&1" to be read.
    const CliResult r = RunCli(c.args, "&1");
    EXPECT_EQ(r.status, 1) << c.args << "\n" << r.out;
    EXPECT_TRUE(Has(r.out, c.input)) << c.args << "\n" << r.out;
    EXPECT_TRUE(Has(r.out, "nothing written")) << c.args << "\n" << r.out;
    ASSERT_EQ(ReadWholeFile(d.chart), chart) << c.args;
    ASSERT_EQ(ReadWholeFile(d.library), library) << c.args;
    // The sizes 5 and 2 match the bytes written to script.txt and Rate.txt above, so any
    // truncation or overwrite changes them.
    ASSERT_EQ(ReadWholeFile(d.dir.File("script.txt")).size(), 5u) << c.args;
    ASSERT_EQ(ReadWholeFile(d.dir.File("Rate.txt")).size(), 2u) << c.args;
  }
  // Another file is still written.
  EXPECT_EQ(RunCli("resave " + d.chart + " " + d.dir.File("copy.tvn") + " --with-library").status, 0);
}

// Opening a FIFO for reading waits for a writer, so a tool that opened it first would hang the
// test instead of failing it.
TEST(CliSafety, SpecialFilesAreRefusedWithoutBlocking) {
  DemoCopy d;
  const std::string fifo = d.dir.File("song/pipe.tvn");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const CliResult info = RunCli("info " + fifo, "&1");
  EXPECT_EQ(info.status, 1);
  EXPECT_TRUE(Has(info.out, "Not a regular file")) << info.out;
  // Outputs too: a device or FIFO is never replaced by a plain file.
  for (const std::string& out : {fifo, std::string("/dev/null")}) {
    const CliResult r = RunCli("render " + d.chart + " " + out, "&1");
    EXPECT_EQ(r.status, 1) << out;
    EXPECT_TRUE(Has(r.out, "Not a regular file")) << r.out;
  }
  // After the refused renders the FIFO must still be a FIFO and not a regular file moved into its
  // place.
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  // A FIFO where the sound library should be: the check runs and says the library is unreadable.
  fs::remove(d.library);
  ASSERT_EQ(::mkfifo(d.library.c_str(), 0644), 0);
  const CliResult check = RunCli("check " + d.chart);
  EXPECT_EQ(check.status, 0);
  EXPECT_TRUE(Has(check.out, "\"code\":\"library-missing\"")) << check.out;
}

TEST(CliSafety, ALibraryNameWithAFolderPartIsNotFollowed) {
  DemoCopy d;
  // The name field of the header holds "demo.tvm"; it becomes "../o/demo.tvm" pointing at a
  // real library elsewhere, which must not be opened.
  fs::create_directories(d.dir.File("o"));
  fs::copy_file(d.library, d.dir.File("o/demo.tvm"));
  Bytes b = ReadWholeFile(d.chart);
  const std::string name = "demo.tvm";
  // std::search finds the first copy of the name in the header; the assert stops the test before
  // std::copy is given an end iterator.
  auto at = std::search(b.begin(), b.end(), name.begin(), name.end());
  ASSERT_NE(at, b.end());
  const std::string longer = "../o/demo.tvm";
  std::copy(longer.begin(), longer.end(), at);
  WriteWholeFile(d.chart, b);

  const CliResult check = RunCli("check " + d.chart);
  EXPECT_EQ(check.status, 0);
  EXPECT_TRUE(Has(check.out, "\"code\":\"library-missing\"")) << check.out;
  EXPECT_TRUE(Has(check.out, "has a folder part")) << check.out;
  // Render treats the same header as a failure with the reason, and it creates no output file.
  const CliResult render = RunCli("render " + d.chart + " " + d.dir.File("o.wav"), "&1");
  EXPECT_EQ(render.status, 1);
  EXPECT_TRUE(Has(render.out, "has a folder part")) << render.out;
  EXPECT_FALSE(fs::exists(d.dir.File("o.wav")));
}

TEST(CliSafety, RenderIsBoundedAndSaysWhy) {
  DemoCopy d;
  const std::string out = d.dir.File("out.wav");
  // A very slow tempo stretches the same chart past the default limit. The refusal comes before
  // any output file is created, which the exists check confirms.
  for (float bpm : {0.5f, 1e-30f}) {
    d.SetBpm(bpm);
    const CliResult r = RunCli("render " + d.chart + " " + out, "&1");
    EXPECT_EQ(r.status, 1) << bpm;
    EXPECT_TRUE(Has(r.out, "more than the render's limit of 60 minutes")) << r.out;
    EXPECT_FALSE(fs::exists(out));
  }
  // At 2 BPM until the demo's first tempo entry the render lasts about 16 minutes.
  d.SetBpm(2.0f);
  // About 16 minutes passes the default 60-minute limit but not --max-minutes 10, so the message
  // must name the chosen limit.
  const CliResult capped = RunCli("render " + d.chart + " " + out + " --max-minutes 10", "&1");
  EXPECT_EQ(capped.status, 1);
  EXPECT_TRUE(Has(capped.out, "limit of 10 minutes")) << capped.out;
  // A damaged library is no silent success.
  d.SetBpm(136.0f);
  Bytes lib = ReadWholeFile(d.library);
  lib.resize(lib.size() / 2);
  WriteWholeFile(d.library, lib);
  const CliResult damaged = RunCli("render " + d.chart + " " + out, "&1");
  EXPECT_EQ(damaged.status, 1) << damaged.out;
  EXPECT_TRUE(Has(damaged.out, "did not load whole")) << damaged.out;
}

// Each case pairs a status with the message it must contain: 2 for bad usage, 1 when valid
// arguments fail.
TEST(CliSafety, OptionsFollowTheUsualConventions) {
  DemoCopy d;
  const struct {
    std::string args;
    int status;
    const char* says;
  } cases[] = {
      {"render " + d.chart + " --x", 2, "unknown option --x; try --help"},
      {"--x", 2, "unknown option --x; try --help"},
      {"frob", 2, "unknown command frob; try --help"},
      {"render " + d.chart, 2, "missing OUT.wav"},
      {"info a b", 2, "one argument too many: b"},
      {"render " + d.chart + " o.wav --level", 2, "option --level needs a value"},
      {"render " + d.chart + " o.wav --level 7", 2, "--level must be a whole number from 0 to 2, not '7'"},
      {"check " + d.chart + " --strict=yes", 2, "option --strict takes no value"},
      {"info -- -odd.tvn", 1, "-odd.tvn"},
      {"resave " + d.chart + " " + d.dir.File("out.kmn"), 1, "can only be read"},
  };
  for (const auto& c : cases) {
    const CliResult r = RunCli(c.args, "&1");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.out;
    EXPECT_TRUE(Has(r.out, c.says)) << c.args << "\n" << r.out;
  }
  // The resave refused for a read-only format must not leave a partly written file.
  EXPECT_FALSE(fs::exists(d.dir.File("out.kmn")));
  // Options before the operands, and --name=value.
  EXPECT_EQ(RunCli("render --level=1 --from 1 --to=1 " + d.chart + " " + d.dir.File("o.wav")).status, 0);
}

TEST(CliSafety, HelpFitsEightyColumns) {
  // Collects the general help and the help of each command, so every line the tool can show for
  // --help is measured.
  std::string all = RunCli("--help").out;
  for (const char* command : {"abm2bmp", "check", "edit", "graph", "info", "levels", "library", "notes", "rate",
                              "recount", "render", "resave"})
    all += RunCli(std::string(command) + " --help").out;
  std::istringstream lines(all);
  std::string line;
  int count = 0;
  while (std::getline(lines, line)) {
    ++count;
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_GT(count, 50);
}

TEST(CliSafety, AFailedWriteToStandardOutputIsAnError) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  // Redirections apply from left to right, so standard error goes to the pipe RunCli reads and
  // only standard output goes to /dev/full. The "" argument stops RunCli from adding its own
  // redirect.
  const CliResult r = RunCli("notes " + DEMO_DIR + "/demo.tvn 2>&1 >/dev/full", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.out, "cannot write to standard output: No space left on device")) << r.out;
}

TEST(CliSafety, LevelsListsChartsByName) {
  TempDir dir;
  // The files are created in the order c, a, b, so a listing in creation order would fail the
  // order checks below.
  for (const char* name : {"c.tvn", "a.tvn", "b.tvn"}) fs::copy_file(DEMO_DIR + "/demo.tvn", dir.File(name));
  const CliResult r = RunCli("levels " + dir.Path() + " " + dir.File("list.txt"));
  ASSERT_EQ(r.status, 0) << r.out;
  const size_t a = r.out.find("a.tvn"), b = r.out.find("b.tvn"), c = r.out.find("c.tvn");
  ASSERT_NE(c, std::string::npos) << r.out;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
}

}  // namespace
