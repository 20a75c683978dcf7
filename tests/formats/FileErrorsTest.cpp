// The file layer under failure: every refused open, write or replace says why in the system's
// words, and a failed or abandoned replace leaves the folder as it found it.

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AtomicFile.h"
#include "RawFile.h"
#include "TempDir.h"

namespace {

const std::vector<uint8_t> OLD = {'o', 'l', 'd'};
const std::string NEW = "new contents";

std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Opens, writes NEW and commits; the reason when any step fails, else "".
std::string Replace(const std::string& target) {
  AtomicFile out;
  if (!out.Open(target)) return out.Error().empty() ? "(no reason)" : out.Error();
  if (out.File().Write(NEW.data(), NEW.size()) != NEW.size() || !out.Commit())
    return out.Error().empty() ? "(no reason)" : out.Error();
  return out.Error();
}

// Runs fn without root's power over permissions (as user and group 65534 in a child process
// when the test runs as root) and returns its result; "" means the switch was impossible.
std::string RunUnprivileged(const std::function<std::string()>& fn) {
  if (::geteuid() != 0) return fn();
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return "";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    std::string result;
    if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) result = fn();
    if (::write(pipeFds[1], result.data(), result.size()) < 0) _exit(1);
    _exit(0);
  }
  ::close(pipeFds[1]);
  std::string result;
  char buf[256];
  ssize_t n;
  while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) result.append(buf, static_cast<size_t>(n));
  ::close(pipeFds[0]);
  int status = 0;
  if (child > 0) ::waitpid(child, &status, 0);
  return result;
}

TEST(FileErrors, NameLengthUpToTheFolderLimitIsSaved) {
  TempDir dir;
  const std::string longest(255, 'n');
  ASSERT_EQ(Replace(dir.File(longest)), "");
  EXPECT_EQ(Text(ReadWholeFile(dir.File(longest))), NEW);
  // Replacing it again goes through a second temporary file of its own.
  WriteWholeFile(dir.File(longest), OLD);
  ASSERT_EQ(Replace(dir.File(longest)), "");
  EXPECT_EQ(Text(ReadWholeFile(dir.File(longest))), NEW);
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{longest});

  // One byte more is refused by Open, before the caller prepares anything or a file is created.
  AtomicFile tooLong;
  EXPECT_FALSE(tooLong.Open(dir.File(longest + "n")));
  EXPECT_EQ(tooLong.Error(), "File name too long");
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{longest});
}

TEST(FileErrors, FolderTargetIsRefusedAndLeftAlone) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("charts"));
  WriteWholeFile(dir.File("charts/a.tvn"), OLD);
  for (const std::string& target : {dir.File("charts"), dir.File("charts/")}) {
    SCOPED_TRACE(target);
    EXPECT_EQ(Replace(target), "Is a directory");
    EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"charts"});
    EXPECT_EQ(Entries(dir.File("charts")), std::vector<std::string>{"a.tvn"});
    EXPECT_EQ(ReadWholeFile(dir.File("charts/a.tvn")), OLD);
  }
  RawFile f;
  EXPECT_FALSE(f.OpenRead(dir.File("charts")));
  EXPECT_EQ(f.Error(), "Is a directory");
  EXPECT_FALSE(f.OpenWrite(dir.File("charts"), RawFile::OPEN_EXISTING_OR_CREATE));
  EXPECT_EQ(f.Error(), "Is a directory");

  // A folder that takes the target's place while the new file is written: the rename fails,
  // the folder stays and the temporary file goes.
  AtomicFile out;
  ASSERT_TRUE(out.Open(dir.File("late.tvn")));
  ASSERT_EQ(out.File().Write(NEW.data(), NEW.size()), NEW.size());
  std::filesystem::create_directory(dir.File("late.tvn"));
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.Error(), "Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("late.tvn")));
  EXPECT_EQ(Entries(dir.Path()), (std::vector<std::string>{"charts", "late.tvn"}));
}

TEST(FileErrors, ReadOnlyFolderRefusesWithPermissionReason) {
  TempDir dir;
  const std::string folder = dir.File("ro");
  std::filesystem::create_directory(folder);
  WriteWholeFile(folder + "/a.tvn", OLD);
  // Readable by everyone (the unprivileged child must reach it), writable by no one.
  ::chmod(dir.Path().c_str(), 0755);
  ::chmod(folder.c_str(), 0555);
  const std::string reason = RunUnprivileged([&] { return Replace(folder + "/a.tvn") + "|" + Replace(folder + "/b.tvn"); });
  ::chmod(folder.c_str(), 0755);
  if (reason.empty()) GTEST_SKIP() << "cannot run without root's permissions here";
  EXPECT_EQ(reason, "Permission denied|Permission denied");
  EXPECT_EQ(Entries(folder), std::vector<std::string>{"a.tvn"});
  EXPECT_EQ(ReadWholeFile(folder + "/a.tvn"), OLD);
}

TEST(FileErrors, FailedWriteNeverReplacesTheOldFile) {
  TempDir dir;
  WriteWholeFile(dir.File("a.tvn"), OLD);
  AtomicFile out;
  ASSERT_TRUE(out.Open(dir.File("a.tvn")));
  const std::vector<char> big(5000, 'x');
  size_t written;
  {
    // Files may grow to 1000 bytes only: the write stops short there, and the rest fails.
    rlimit saved {};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 1000;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    written = out.File().Write(big.data(), big.size());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
  }
  EXPECT_EQ(written, 0u);
  EXPECT_EQ(out.Error(), "File too large");
  // Whatever follows, the incomplete file is not committed.
  EXPECT_EQ(out.File().Write(NEW.data(), NEW.size()), NEW.size());
  EXPECT_FALSE(out.Commit());
  EXPECT_EQ(out.Error(), "File too large");
  EXPECT_EQ(ReadWholeFile(dir.File("a.tvn")), OLD);
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"a.tvn"});
}

TEST(FileErrors, AbandonedWriterRemovesItsTemporaryFile) {
  TempDir dir;
  WriteWholeFile(dir.File("a.tvn"), OLD);
  {
    AtomicFile out;
    ASSERT_TRUE(out.Open(dir.File("a.tvn")));
    ASSERT_EQ(out.File().Write(NEW.data(), NEW.size()), NEW.size());
    EXPECT_EQ(Entries(dir.Path()).size(), 2u);  // the temporary file sits beside the target
    EXPECT_EQ(out.Error(), "");
  }
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"a.tvn"});
  EXPECT_EQ(ReadWholeFile(dir.File("a.tvn")), OLD);
}

TEST(FileErrors, ReasonsInTheSystemsWords) {
  TempDir dir;
  WriteWholeFile(dir.File("file"), OLD);
  struct Case {
    const char* what;
    std::string target;
    const char* reason;
  };
  const Case replaces[] = {
      {"missing folder", dir.File("none/a.tvn"), "No such file or directory"},
      {"path through a file", dir.File("file/a.tvn"), "Not a directory"},
      {"empty name", "", "No such file or directory"},
  };
  for (const Case& c : replaces) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Replace(c.target), c.reason);
  }
  EXPECT_EQ(Entries(dir.Path()), std::vector<std::string>{"file"});

  RawFile f;
  EXPECT_FALSE(f.OpenRead(dir.File("missing.tvn")));
  EXPECT_EQ(f.Error(), "No such file or directory");
  // A successful open forgets the last failure.
  ASSERT_TRUE(f.OpenRead(dir.File("file")));
  EXPECT_EQ(f.Error(), "");
  f.Close();

  if (!f.OpenWrite("/dev/full", RawFile::OPEN_EXISTING_OR_CREATE)) GTEST_SKIP() << "no /dev/full: " << f.Error();
  // Small and large writes alike: the large one is retried in pieces, which fail the same way.
  for (size_t n : {size_t(10), size_t(200000)}) {
    const std::vector<char> bytes(n, 'x');
    EXPECT_EQ(f.Write(bytes.data(), n), 0u) << n;
    EXPECT_EQ(f.Error(), "No space left on device") << n;
  }
  f.Close();
}

}  // namespace
