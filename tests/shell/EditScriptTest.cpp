// Scripts of editor commands run through the command layer and the chart view's mouse code.
// The undo/redo checks of volume, pan, insert/delete cell and overwrite hold once every edit is
// one history step.

#include <gtest/gtest.h>

#include <sstream>

#include "CliRun.h"
#include "EditScript.h"
#include "HeadlessView.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace {

struct ScriptFixture {
  ShellHarness h;
  HeadlessView view{h.session};
  EditScript script{h.session, view, &h.values};
  std::optional<EditScriptError> Run(const std::string& text) {
    std::istringstream in(text);
    return script.Run(in);
  }
  NoteWord At(int level, int cell, int channel, int tick) {
    return h.Doc().GetLevelRecord(level, RecordIndex(cell, channel))->ticks[tick];
  }
};

TEST(EditScript, EditsReachTheChartAsClicksDo) {
  ScriptFixture f;
  ASSERT_EQ(f.Run("# notes\n"
                  "level 1\n"
                  "put 2 3 24 5\n"
                  "put 3 20 0 7 m\n"
                  "put 4 4 48 2 start\n"
                  "put 4 4 144 2 end\n"
                  "value 1 1 96 150\n"
                  "value 5 0 0 0.5\n"
                  "field bpm 133.333\n"
                  "field title Two words\n"
                  "field genre 4\n"),
            std::nullopt);
  CBeatDeskDoc& doc = f.h.Doc();
  EXPECT_EQ(doc.m_nLevel, 1);
  EXPECT_EQ(NoteSample(f.At(1, 2, 3, 24)), 5u);
  EXPECT_NE(f.At(1, 3, 20, 0) & NOTE_FLAG_MSLOT, 0u);
  EXPECT_EQ(NoteKind(f.At(1, 4, 4, 48)), NOTE_KIND_LONG_START);
  EXPECT_EQ(NoteKind(f.At(1, 4, 4, 144)), NOTE_KIND_LONG_END);
  EXPECT_EQ(WordToFloat(f.At(1, 1, CHANNEL_BPM, 96)), 150.0f);
  EXPECT_EQ(WordToFloat(f.At(1, 5, CHANNEL_BEAT_FRACTION, 0)), 0.5f);
  EXPECT_EQ(doc.m_header.Bpm(), 133.333f);
  EXPECT_EQ(doc.m_header.Title(), "Two words");
  EXPECT_EQ(doc.m_header.Genre(), 4);
  EXPECT_EQ(f.At(0, 2, 3, 24), 0u) << "level 0 untouched";

  // A delete-mode click takes a long note's partner along; undo brings both back.
  ASSERT_EQ(f.Run("remove 4 4 144\n"), std::nullopt);
  EXPECT_EQ(f.At(1, 4, 4, 48), 0u);
  ASSERT_EQ(f.Run("undo\n"), std::nullopt);
  EXPECT_EQ(NoteKind(f.At(1, 4, 4, 48)), NOTE_KIND_LONG_START);
  ASSERT_EQ(f.Run("redo\n"), std::nullopt);
  EXPECT_EQ(f.At(1, 4, 4, 144), 0u);
}

TEST(EditScript, AFailingLineStopsTheRunWithItsNumber) {
  struct Case {
    const char* script;
    int line;
  } cases[] = {
      {"undo\n", 1},
      {"put 0 2 0 1\n\n# same note again\nput 0 2 0 1\n", 4},
      {"redo\n", 1},
      {"put 0 2 0 0\n", 1},         // no sample 0
      {"put 0 1 0 1\n", 1},         // notes go on channels 2..33
      {"value 0 0 0 0.3\n", 1},     // no such fraction
      {"remove 0 2 0\n", 1},        // nothing there
      {"frobnicate\n", 1},
      {"put 0 2 0 1 start\nlevel 1\n", 2},  // the start waits for its end
      {"put 0 2 0 1 end\n", 1},
      {"volume 0 2 0 5\n", 1},      // no note to change
      {"overwrite 0\n", 1},         // the current level onto itself
      {"field colour red\n", 1},
      {"field genre 11\n", 1},
      {"level 3\n", 1},
  };
  for (const Case& c : cases) {
    ScriptFixture f;
    const auto error = f.Run(c.script);
    ASSERT_TRUE(error) << c.script;
    EXPECT_EQ(error->line, c.line) << c.script << error->message;
  }
}

// Volume, pan, insert and delete cell and overwrite: each one step that undo takes back exactly.
TEST(EditScript, EveryKindOfEditIsOneStepThatUndoTakesBack) {
  ScriptFixture f;
  ASSERT_EQ(f.Run("put 9 2 0 2\nput 10 2 0 1\nput 10 3 0 3\n"), std::nullopt);
  const Chart written = f.h.Doc().GetChart();
  const char* edits[] = {"volume 10 3 0 5", "pan 10 3 0 2", "insert-cell 5", "delete-cell 9", "overwrite 1"};
  for (const char* edit : edits) {
    ASSERT_EQ(f.Run(std::string(edit) + "\n"), std::nullopt) << edit;
    const Chart after = f.h.Doc().GetChart();
    EXPECT_FALSE(after == written) << edit;
    ASSERT_EQ(f.Run("undo\n"), std::nullopt) << edit;
    EXPECT_TRUE(f.h.Doc().GetChart() == written) << edit << ": undo did not restore the chart";
    ASSERT_EQ(f.Run("redo\n"), std::nullopt) << edit;
    EXPECT_TRUE(f.h.Doc().GetChart() == after) << edit << ": redo did not repeat the edit";
    ASSERT_EQ(f.Run("undo\n"), std::nullopt) << edit;
  }
}

TEST(EditScript, TheCommandLineToolSavesWhatTheScriptMade) {
  TempDir dir;
  ShellHarness h;
  h.FillForm();
  h.PutNote(0, 0);
  h.Doc().m_bWithSoundLibrary = false;
  h.dialogs.answers = {dir.File("in.tvn")};
  ASSERT_TRUE(h.Commands().TrySaveAs());
  WriteWholeFile(dir.File("s.txt"), std::vector<uint8_t>{'p', 'u', 't', ' ', '1', ' ', '2', ' ', '0', ' ', '1', '\n'});
  const CliResult ok = RunCli("edit " + dir.File("in.tvn") + " " + dir.File("out.tvn") + " " + dir.File("s.txt"));
  ASSERT_EQ(ok.status, 0);
  // The put, and the refresh that Save As makes its own step (the play time grew).
  EXPECT_NE(ok.out.find("\"undoSteps\":2"), std::string::npos) << ok.out;
  EXPECT_NE(RunCli("info " + dir.File("out.tvn")).out.find("\"noteCount\":2"), std::string::npos);
  // A failing line writes nothing.
  WriteWholeFile(dir.File("bad.txt"), std::vector<uint8_t>{'#', '\n', 'u', 'n', 'd', 'o', '\n'});
  const CliResult bad =
      RunCli("edit " + dir.File("in.tvn") + " " + dir.File("none.tvn") + " < " + dir.File("bad.txt"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(ReadWholeFile(dir.File("none.tvn")).empty());
}

}  // namespace
