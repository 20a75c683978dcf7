// Autosave in the running editor: a pass writes a new recovery copy only when the work changed
// since the last copy (an idle editor with a modified chart does not rewrite it at every
// interval); the quitting signals' copy is written whatever the last one holds, and a clean
// close removes the copy.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "CBeatDeskDoc.h"
#include "FrameFixture.h"
#include "FrameRecovery.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {
// The editor's data folder (where the recovery folder lies) in a folder of the test's own.
struct DataHome {
  TempDir dir;
  std::optional<std::string> saved;
  DataHome() {
    if (const char* old = std::getenv("XDG_DATA_HOME")) saved = old;
    ::setenv("XDG_DATA_HOME", dir.Path().c_str(), 1);
  }
  ~DataHome() {
    if (saved)
      ::setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
      ::unsetenv("XDG_DATA_HOME");
  }
  // The copies in the recovery folder (the session's lock aside).
  std::vector<std::string> Copies() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.File("BeatDesk/recovery")))
      if (e.is_directory()) names.push_back(e.path().filename().string());
    return names;
  }
};

TEST(RecoveryAutosave, APassWritesOnlyWhenTheWorkChangedSinceTheLastCopy) {
  DataHome home;
  FrameFixture f;
  FrameRecovery& recovery = *f.frame->Recovery();
  auto pass = [&] {
    const bool started = recovery.AutosaveNow();
    recovery.WaitForWorker();
    EXPECT_EQ(recovery.LastError(), "");
    return started;
  };
  EXPECT_FALSE(pass());  // an unmodified chart has nothing to keep
  EXPECT_TRUE(home.Copies().empty());

  f.Doc().PutNote(RecordIndex(1, FIRST_LANE_CHANNEL), 0, 1);
  ASSERT_TRUE(pass());
  const std::string first = recovery.Store().OwnCopy();
  ASSERT_FALSE(first.empty());
  // Intervals go by with no edit: the copy stays the one written.
  EXPECT_FALSE(pass());
  EXPECT_FALSE(pass());
  EXPECT_EQ(recovery.Store().OwnCopy(), first);

  // A further edit: the next pass writes again, and once only.
  f.Doc().PutNote(RecordIndex(2, FIRST_LANE_CHANNEL), 0, 1);
  ASSERT_TRUE(pass());
  const std::string second = recovery.Store().OwnCopy();
  EXPECT_NE(second, first);
  EXPECT_FALSE(pass());
  EXPECT_EQ(home.Copies(), std::vector<std::string>{fs::path(second).filename().string()});

  // What a quitting signal writes does not wait for a change.
  EXPECT_TRUE(recovery.WriteCopyAndWait());
  EXPECT_NE(recovery.Store().OwnCopy(), second);

  // The user closes without saving: the copy goes.
  f.prompter.answers.push_back(PromptAnswer::No);
  f.Quit();
  EXPECT_TRUE(home.Copies().empty());
}
}  // namespace
