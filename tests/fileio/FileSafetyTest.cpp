// The file layer against special files, other names for the same file, and a pair save cut off
// between its links.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "AtomicFile.h"
#include "FolderFiles.h"
#include "InputFiles.h"
#include "RawFile.h"
#include "TempDir.h"

namespace {
namespace fs = std::filesystem;

TEST(RawFile, OpensOnlyRegularFilesAndNeverWaitsOnAFifo) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  // Nothing writes to the FIFO and nothing reads it: a blocking open would never return.
  const struct {
    std::string path;
    bool write;
    std::string reason;
  } cases[] = {
      {fifo, false, NOT_REGULAR_FILE_TEXT},
      {fifo, true, NOT_REGULAR_FILE_TEXT},
      {"/dev/null", false, NOT_REGULAR_FILE_TEXT},
      {"/dev/zero", true, NOT_REGULAR_FILE_TEXT},
      {dir.Path(), false, "Is a directory"},
      {dir.File("missing"), false, "No such file or directory"},
  };
  for (const auto& c : cases) {
    RawFile f;
    EXPECT_FALSE(c.write ? f.OpenWrite(c.path, RawFile::OPEN_EXISTING_OR_CREATE) : f.OpenRead(c.path)) << c.path;
    EXPECT_EQ(f.Error(), c.reason) << c.path;
    EXPECT_FALSE(f.IsOpen());
  }
  // A regular file still reads and writes as before, blocking as usual.
  RawFile f;
  ASSERT_TRUE(f.OpenWrite(dir.File("plain"), RawFile::CREATE_TRUNCATE));
  EXPECT_EQ(f.Write("abc", 3), 3u);
  f.Close();
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(ReadFileBytes(dir.File("plain"), bytes));
  EXPECT_EQ(bytes.size(), 3u);
  EXPECT_EQ(::fcntl(::open(dir.File("plain").c_str(), O_RDONLY), F_GETFL) & O_NONBLOCK, 0);
}

TEST(AtomicFile, NeverReplacesADeviceOrFifo) {
  TempDir dir;
  const std::string fifo = dir.File("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  AtomicFile out;
  EXPECT_FALSE(out.Open(fifo));
  EXPECT_EQ(out.Error(), NOT_REGULAR_FILE_TEXT);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);  // no temporary
}

TEST(InputFiles, KnowAFileByItsIdentityNotItsName) {
  TempDir dir;
  fs::create_directories(dir.File("sub"));
  WriteWholeFile(dir.File("c.tvn"), {1});
  WriteWholeFile(dir.File("other.tvn"), {1});
  ASSERT_EQ(::link(dir.File("c.tvn").c_str(), dir.File("hard.tvn").c_str()), 0);
  ASSERT_EQ(::symlink(dir.File("c.tvn").c_str(), dir.File("soft.tvn").c_str()), 0);
  InputFiles inputs;
  inputs.Add(dir.File("c.tvn"), "the chart");
  inputs.Add(dir.File("missing.tvm"), "its library");  // does not exist: nothing to protect
  EXPECT_EQ(inputs.All().size(), 1u);
  for (const char* same : {"c.tvn", "sub/../c.tvn", "hard.tvn", "soft.tvn"}) {
    ASSERT_NE(inputs.Find(dir.File(same)), nullptr) << same;
    EXPECT_EQ(inputs.Find(dir.File(same))->role, "the chart");
  }
  EXPECT_EQ(inputs.Refusal(dir.File("hard.tvn")),
            dir.File("hard.tvn") + " is the chart (" + dir.File("c.tvn") + "); writing it would replace an input");
  for (const char* other : {"other.tvn", "missing.tvm", "new.wav"}) EXPECT_EQ(inputs.Find(dir.File(other)), nullptr);
}

// A pair save killed after the backup link was made but before anything was replaced leaves the
// library under two names and its temporaries; the repair leaves only the library.
TEST(PairRepair, RemovesTheBackupLinkAndTemporariesAtOnce) {
  TempDir dir;
  const std::string library = dir.File("song.tvm"), chart = dir.File("song.tvn");
  WriteWholeFile(library, {1, 2, 3});
  WriteWholeFile(chart, {4, 5});
  const std::string prefix = AtomicFile::TempPrefix(library);
  ASSERT_EQ(::link(library.c_str(), (prefix + ".old").c_str()), 0);
  WriteWholeFile(AtomicFile::TempPrefix(chart) + ".ready", {9});
  WriteWholeFile(prefix + "-abc123", {7, 7});  // the library's unfinished temporary
  EXPECT_TRUE(RepairPair(library, chart));
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"song.tvm", "song.tvn"}));
  EXPECT_EQ(ReadWholeFile(library), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(ReadWholeFile(chart), (std::vector<uint8_t>{4, 5}));

  // Killed while still writing, before any journal file: the temporaries go at the repair too
  // (an open of the chart), not only at its next save.
  WriteWholeFile(prefix + "-def456", {7});
  WriteWholeFile(AtomicFile::TempPrefix(chart) + "-ghi789", {8});
  EXPECT_FALSE(RepairPair(library, chart));  // no file was put back
  names.clear();
  for (const auto& e : fs::directory_iterator(dir.Path())) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"song.tvm", "song.tvn"}));
}

TEST(FolderFiles, ListsByName) {
  TempDir dir;
  for (const char* name : {"b.tvn", "C.TVN", "a.tvn", "a.txt"}) WriteWholeFile(dir.File(name), {1});
  std::vector<std::string> paths;
  ASSERT_TRUE(FilesWithExtension(dir.Path(), "tvn", paths));
  EXPECT_EQ(paths, (std::vector<std::string>{dir.File("C.TVN"), dir.File("a.tvn"), dir.File("b.tvn")}));
}

}  // namespace
