// The command layer's modified state and its save questions: which commands ask, that each
// offers Cancel and that Cancel (or a Yes whose save does not happen) changes nothing, when the
// chart reads as unmodified, and which chart files the recent-file list hears of.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "FileBytes.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// A copy of the demo chart with its library, as NAME.tvn and NAME.tvm.
std::string WriteChart(const TempDir& dir, const std::string& name) {
  // The name must end in a four-character extension such as ".tvn": "song.tvn" loses its last four
  // characters to give the base "song", and both files of the demo are copied under that base.
  const std::string demo = BEATDESK_SOURCE_DIR "/data/demo/demo";
  const std::string base = dir.File(name.substr(0, name.size() - 4));
  fs::copy_file(demo + ".tvn", base + ".tvn");
  fs::copy_file(demo + ".tvm", base + ".tvm");
  return base + ".tvn";
}

// Written into the chart by EditedChart, and read back from the saved file in the Yes case to show
// the edit reached disk.
constexpr double EDITED_TEMPO = 151.5;

// A harness whose chart came from `path` and was then edited (one undo step).
struct EditedChart {
  ShellHarness h;
  std::vector<std::string> heard;  // chart files the listener heard of
  explicit EditedChart(const std::string& path) {
    // Registered before Open so the listener is already in place when the chart is opened; what it
    // hears during setup is cleared at the end of the constructor.
    h.Commands().SetChartFileListener([this](const std::string& p) { heard.push_back(p); });
    // Open takes its file from the front of this answer queue instead of showing a real dialog.
    h.dialogs.answers = {path};
    h.Commands().Open();
    EXPECT_EQ(h.Doc().m_szChartPath, path);
    EXPECT_FALSE(h.Commands().IsModified()) << "a chart just opened";
    h.values.tempo = EDITED_TEMPO;
    // Puts the tempo from h.values into cell 2, tick 0, which is the same record the Yes case
    // reads back as RecordIndex(2, CHANNEL_BPM), ticks[0].
    EXPECT_TRUE(h.Doc().EditTempo(2, 0));
    EXPECT_TRUE(h.Commands().IsModified());
    // Setup leaves no trace in the dialog and listener records, so a test sees only what the
    // command under test did.
    h.dialogs.opens.clear();
    heard.clear();
  }
};

// What a command must leave alone when the user calls it off.
struct Snapshot {
  Chart chart;
  std::string path, wavRow;
  uint64_t samples;
  size_t undoSteps;
  int level;
  bool withLibrary;
  // Takes everything a called-off command must not touch: the whole chart by value, its path, the
  // first W-page row, the sample revision, the undo depth, the level and the library flag.
  explicit Snapshot(ShellHarness& h)
      : chart(h.Doc().GetChart()),
        path(h.Doc().m_szChartPath),
        wavRow(h.session.Samples().Wav().Row(0)),
        samples(h.session.Samples().Revision()),
        undoSteps(h.Doc().UndoStepCount()),
        level(h.Doc().m_nLevel),
        withLibrary(h.Doc().m_bWithSoundLibrary) {}
  // `saveTried`: a save ran and failed; its refresh may have recounted the header's figures and
  // level numbers (one undo step), but every entry and picture is still there.
  void ExpectSame(ShellHarness& h, const std::string& what, bool saveTried = false) const {
    const Chart& now = h.Doc().GetChart();
    // After a failed save only the levels and the song image are compared, because the refresh may
    // have rewritten header figures.
    if (saveTried)
      EXPECT_TRUE(now.m_levels == chart.m_levels && now.m_pSongImage == chart.m_pSongImage) << what;
    else
      EXPECT_TRUE(now == chart) << what;
    EXPECT_EQ(h.Doc().m_szChartPath, path) << what;
    EXPECT_EQ(h.session.Samples().Wav().Row(0), wavRow) << what;
    EXPECT_EQ(h.session.Samples().Revision(), samples) << what;
    // A save that ran refreshed the chart first: that refresh is one undo step of its own.
    EXPECT_GE(h.Doc().UndoStepCount(), undoSteps) << what;
    EXPECT_LE(h.Doc().UndoStepCount(), undoSteps + (saveTried ? 1 : 0)) << what;
    EXPECT_EQ(h.Doc().m_nLevel, level) << what;
    EXPECT_EQ(h.Doc().m_bWithSoundLibrary, withLibrary) << what;
    EXPECT_TRUE(h.Commands().IsModified()) << what;
  }
  // The command did something: replaced the chart, emptied its history or loaded samples.
  bool WentOn(ShellHarness& h) const {
    // Any one of three signs is enough: a different path, a different undo depth, or a new sample
    // revision.
    return h.Doc().m_szChartPath != path || h.Doc().UndoStepCount() != undoSteps ||
           h.session.Samples().Revision() != samples;
  }
};

struct FileCommand {
  const char* name;
  const char* question;
  std::function<void(ShellHarness&, const std::string& otherChart)> run;
};

// Every command that replaces or drops the chart, with its own question.
std::vector<FileCommand> FileCommands() {
  // The question strings are compared character for character against what the prompter recorded,
  // both in the Cancel test and in the No case.
  return {
      {"New", "Would you like to save file?", [](ShellHarness& h, const std::string&) { h.Commands().New(); }},
      {"Open", "Would you like to save file?",
       [](ShellHarness& h, const std::string& other) {
         h.dialogs.answers.push_back(other);
         h.Commands().Open();
       }},
      {"Open chart only", "Would you like to save file?",
       [](ShellHarness& h, const std::string& other) {
         h.dialogs.answers.push_back(other);
         h.Commands().OpenChartOnly();
       }},
      {"drop a chart", "It saves a work?",
       [](ShellHarness& h, const std::string& other) { h.Commands().OpenByPath(other); }},
      {"drop a library", "It saves a work?",
       [](ShellHarness& h, const std::string& other) {
         // Swaps the last three characters of the chart path, so "other.tvn" becomes "other.tvm"
         // and the drop goes through the library file.
         h.Commands().OpenByPath(other.substr(0, other.size() - 3) + "tvm");
       }},
      {"close", " It saves a work?", [](ShellHarness& h, const std::string&) { h.Commands().Close(); }},
  };
}

TEST(ModifiedPrompt, EveryQuestionOffersCancelAndCancelChangesNothing) {
  TempDir dir;
  const std::string song = WriteChart(dir, "song.tvn");
  const std::string other = WriteChart(dir, "other.tvn");
  for (const FileCommand& c : FileCommands()) {
    EditedChart e(song);
    const Snapshot before(e.h);
    // The single queued answer is used by the one question the command should ask.
    e.h.prompter.answers = {PromptAnswer::Cancel};
    c.run(e.h, other);
    // The prompter logs only questions that offered Cancel; exactly one entry, equal to this
    // command's own question, must be there.
    EXPECT_EQ(e.h.prompter.cancellable, std::vector<std::string>{c.question}) << c.name;
    EXPECT_TRUE(e.h.dialogs.opens.empty()) << c.name << ": no file dialog after Cancel";
    EXPECT_TRUE(e.heard.empty()) << c.name;
    before.ExpectSame(e.h, c.name);
  }
}

TEST(ModifiedPrompt, AYesWhoseSaveDoesNotHappenStopsTheCommand) {
  TempDir dir;
  const std::string other = WriteChart(dir, "other.tvn");
  struct Case {
    const char* name;
    std::function<void(ShellHarness&)> arrange;  // the chart has no file yet
  };
  // Each case makes the save that Yes starts fail: the dialog returns nothing, returns a .txt
  // name, or names a file inside a folder that does not exist.
  const Case cases[] = {
      {"the Save As dialog is cancelled", [](ShellHarness& h) { h.dialogs.answers = {std::nullopt}; }},
      {"Save As names no chart file", [&](ShellHarness& h) { h.dialogs.answers = {dir.File("song.txt")}; }},
      {"the file cannot be written", [&](ShellHarness& h) { h.dialogs.answers = {dir.File("gone/song.tvn")}; }},
  };
  for (const FileCommand& command : FileCommands()) {
    for (const Case& c : cases) {
      const std::string what = std::string(command.name) + ", " + c.name;
      // Starts a fresh harness for each pair; its chart has no path, so Yes has to go through Save
      // As.
      ShellHarness h;
      h.FillForm();
      // The two notes make the chart modified, so the command asks its question.
      h.PutNote(0, 0);
      h.PutNote(4, 96);
      const Snapshot before(h);
      c.arrange(h);
      h.prompter.answers = {PromptAnswer::Yes};
      command.run(h, other);
      // Exactly one save dialog, the one Save As showed, and no open dialog, so the command
      // stopped before its own next step.
      EXPECT_EQ(h.dialogs.saves.size(), 1u) << what;
      EXPECT_EQ(h.dialogs.opens.size(), 0u) << what << ": the command went on";
      // Passes saveTried as true because a save was attempted, and its refresh may add one undo
      // step.
      before.ExpectSame(h, what, true);
    }
  }
}

TEST(ModifiedPrompt, YesSavesThenTheCommandGoesOnAndNoGoesOnWithoutSaving) {
  TempDir dir;
  const std::string song = WriteChart(dir, "song.tvn");
  const std::string other = WriteChart(dir, "other.tvn");
  for (const FileCommand& c : FileCommands()) {
    // work.tvn and work.tvm are overwritten on every pass because the previous Yes saved its edit
    // into them.
    fs::copy_file(song, dir.File("work.tvn"), fs::copy_options::overwrite_existing);
    fs::copy_file(dir.File("song.tvm"), dir.File("work.tvm"), fs::copy_options::overwrite_existing);
    EditedChart yes(dir.File("work.tvn"));
    const Snapshot edited(yes.h);
    yes.h.prompter.answers = {PromptAnswer::Yes};
    c.run(yes.h, other);
    ASSERT_FALSE(yes.heard.empty()) << c.name;
    // The first path the listener hears is the saved chart, before any file the command itself
    // opens.
    EXPECT_EQ(yes.heard.front(), dir.File("work.tvn")) << c.name << ": saved first";
    EXPECT_TRUE(edited.WentOn(yes.h)) << c.name;
    ShellHarness reopened;
    reopened.dialogs.answers = {dir.File("work.tvn")};
    // A separate harness reads the file back, so what is checked comes from disk and not from
    // memory.
    reopened.Commands().Open();
    EXPECT_EQ(WordToFloat(reopened.Doc().GetLevelRecord(0, RecordIndex(2, CHANNEL_BPM))->ticks[0]), EDITED_TEMPO)
        << c.name << ": the edit reached the file";

    EditedChart no(song);
    const Snapshot before(no.h);
    no.h.prompter.answers = {PromptAnswer::No};
    c.run(no.h, other);
    EXPECT_EQ(no.h.prompter.questions, std::vector<std::string>{c.question}) << c.name;
    // New and close report nothing; the other commands report the chart they opened, which is
    // never the unsaved song.
    EXPECT_TRUE(no.heard.empty() || no.heard.front() != song) << c.name << ": not saved";
    EXPECT_TRUE(before.WentOn(no.h)) << c.name;

    EditedChart undone(song);
    // Undoing the single edit brings the chart back to the file's state, so IsModified is false
    // and no question is asked.
    undone.h.Doc().Undo();
    c.run(undone.h, other);
    EXPECT_TRUE(undone.h.prompter.questions.empty()) << c.name << ": undone back to the file, nothing to save";
    // Reuses the snapshot from the No case, which came from an identically edited chart of the
    // same file.
    EXPECT_TRUE(before.WentOn(undone.h)) << c.name;
  }
}

TEST(ModifiedPrompt, ChartAndSamplesCountUntilOpenedOrSaved) {
  TempDir dir;
  const std::string song = WriteChart(dir, "song.tvn");
  WriteWholeFile(dir.File("snare.wav"), MakeWavFile(200));
  fs::create_directory(dir.File("sub"));
  WriteWholeFile(dir.File("sub/bad.tvn"), {1, 2, 3});
  ShellHarness h;
  EXPECT_FALSE(h.Commands().IsModified()) << "the empty chart of the start";

  // Opening a WAV registers it as a sample and does not replace the chart, yet it still counts as
  // a change.
  h.Commands().OpenByPath(dir.File("snare.wav"));
  EXPECT_TRUE(h.Commands().IsModified()) << "a sample registered";
  h.dialogs.answers = {song};
  // Open is expected to go ahead without saving; the check right after it confirms the modified
  // state was cleared.
  h.prompter.answers = {false};
  h.Commands().Open();
  EXPECT_FALSE(h.Commands().IsModified());

  h.session.Samples().DeleteWav(0);
  EXPECT_TRUE(h.Commands().IsModified()) << "a sample deleted";
  // sub/bad.tvn is three bytes long, so this Open fails after the question has been answered.
  h.dialogs.answers = {dir.File("sub/bad.tvn")};
  h.prompter.answers = {false};
  h.Commands().Open();
  EXPECT_TRUE(h.Commands().IsModified()) << "a failed open leaves the chart as modified as it was";
  // The last folder stays where the successful open left it and does not move to "sub".
  EXPECT_EQ(h.Doc().m_szLastDir, dir.Path() + "/") << "the folder of the chart that did open";

  // Save writes to the path taken from the successful Open, which clears the modified state.
  h.Commands().Save();
  EXPECT_FALSE(h.Commands().IsModified());
  h.Commands().MarkModified();
  EXPECT_TRUE(h.Commands().IsModified()) << "a restored copy counts as modified";
  h.Commands().Save();
  EXPECT_FALSE(h.Commands().IsModified()) << "until it is saved";
}

TEST(ModifiedPrompt, TheListenerHearsOfChartFilesOpenedOrSavedOnly) {
  TempDir dir;
  const std::string song = WriteChart(dir, "song.tvn");
  WriteWholeFile(dir.File("bad.tvn"), {1, 2, 3});
  ShellHarness h;
  std::vector<std::string> heard;
  h.Commands().SetChartFileListener([&](const std::string& p) { heard.push_back(p); });

  h.dialogs.answers = {dir.File("bad.tvn")};
  h.Commands().Open();
  // The three failed opens each go a different way: the dialog, a path to an unreadable file, and
  // a path to a missing file.
  EXPECT_FALSE(h.Commands().OpenByPath(dir.File("bad.tvn")));
  EXPECT_FALSE(h.Commands().OpenByPath(dir.File("missing.tvn")));
  EXPECT_TRUE(heard.empty()) << "failed opens are not remembered";

  h.Commands().OpenByPath(song);
  h.PutNote(7, 0);
  h.Commands().Save();
  h.dialogs.answers = {dir.File("copy.tvn")};
  h.Commands().SaveAs();
  h.dialogs.answers = {dir.File("gone/copy.tvn")};
  h.Commands().SaveAs();
  h.Commands().New();
  // Expected in order: the open of song, the Save to it, and the first Save As; the Save As into
  // the missing folder and New add nothing.
  EXPECT_EQ(heard, (std::vector<std::string>{song, song, dir.File("copy.tvn")}));
}

}  // namespace
