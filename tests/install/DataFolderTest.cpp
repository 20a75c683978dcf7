// Where the programs find the data that comes with them (default skin, demo): from their own
// location, installed or in a build tree, never from a path fixed when they were built.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ImageSetCache.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

struct Layout {
  const char* what;
  const char* program;       // relative to the temporary root
  const char* installed;     // a data folder made relative to the program's folder, or nullptr
  const char* markerAt;      // the folder holding the build tree's marker file, or nullptr
  const char* markerNames;   // the data folder the marker names (relative to the root)
  const char* expected;      // relative to the root; "installed"; "" for none
};

const Layout LAYOUTS[] = {
    {"installed under a prefix", "usr/bin/beatdesk", "yes", nullptr, nullptr, "installed"},
    {"the editor in its build tree", "build/src/shell/beatdesk", nullptr, "build", "checkout/data", "checkout/data"},
    {"a test four folders down", "build/a/b/c/d/test", nullptr, "build", "checkout/data", "checkout/data"},
    {"too deep below the marker", "build/a/b/c/d/e/test", nullptr, "build", "checkout/data", ""},
    {"a marker naming a removed checkout", "build/tools/cli/beatdesk-cli", nullptr, "build", "gone/data", ""},
    {"installed into a prefix inside the build tree", "build/stage/bin/beatdesk", "yes", "build", "checkout/data",
     "installed"},
    {"neither", "opt/bin/beatdesk", nullptr, nullptr, nullptr, ""},
};

// "installed" stands for the data folder relative to the program's folder.
fs::path Expected(const fs::path& root, const fs::path& program, const std::string& expected) {
  if (expected.empty()) return {};
  if (expected == "installed") return program.parent_path() / DATA_FOLDER_FROM_PROGRAM;
  return root / expected;
}

TEST(DataFolder, FoundFromTheProgramsOwnLocation) {
  for (const Layout& l : LAYOUTS) {
    TempDir dir;
    const fs::path root = dir.Path();
    const fs::path program = root / l.program;
    fs::create_directories(program.parent_path());
    std::ofstream(program) << "#!/bin/sh\n";
    fs::create_directories(root / "checkout/data/skin");
    if (l.installed) fs::create_directories(program.parent_path() / DATA_FOLDER_FROM_PROGRAM / "skin");
    if (l.markerAt) std::ofstream(root / l.markerAt / BUILD_TREE_DATA_FILE) << (root / l.markerNames).string() << "\n";

    const fs::path expected = Expected(root, program, l.expected);
    const std::string found = DataFolderFor(program.string());
    if (expected.empty()) {
      EXPECT_EQ(found, "") << l.what;
    } else {
      ASSERT_FALSE(found.empty()) << l.what;
      EXPECT_TRUE(fs::equivalent(found, expected)) << l.what << ": " << found;
    }
  }
}

TEST(DataFolder, ARelativeDataFolderIsCompiledInNotAnAbsoluteOne) {
  EXPECT_FALSE(fs::path(DATA_FOLDER_FROM_PROGRAM).is_absolute()) << DATA_FOLDER_FROM_PROGRAM;
  EXPECT_EQ(DataFolderFor(""), "");
}

// This test runs in the build tree: the build's marker leads it to the checkout's data, where
// the default skin is.
TEST(DataFolder, TheBuildTreeLeadsToTheCheckoutsDataAndItsSkin) {
  const std::string data = DataFolder();
  ASSERT_FALSE(data.empty());
  EXPECT_TRUE(fs::equivalent(data, BEATDESK_SOURCE_DIR "/data")) << data;
  const auto skins = DefaultSkinFolders();
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_TRUE(fs::is_regular_file(fs::path(skins[0]) / "Grid.tvs")) << skins[0];
}

}  // namespace
