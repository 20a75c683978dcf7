// The document's command layer driven headless: prompts and when they come, the
// extension dispatch of Open and of dropped files, Save and Save As, Close, playback, level
// overwrite, the level and spacing keys and the status text.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "CommandIds.h"
#include "FileBytes.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

// Writes a chart with one Easy note and a two-sample library through Save As, as a user would.
std::string SaveChartFile(const TempDir& dir, const std::string& name) {
  // Runs in a harness of its own, so the caller's harness is untouched. Both notes go into level
  // 0, which callers read back as NoteCount(0) == 2, and Save As also writes the library beside
  // the chart under the same stem: the .tvm that later tests open or drop.
  ShellHarness h;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(100));
  h.session.Samples().RegisterWav(0, dir.File("kick.wav"));
  h.FillForm();
  h.PutNote(0, 0);
  h.PutNote(1, 48);
  // The scripted answer is the path the Save As dialog returns.
  h.dialogs.answers = {dir.File(name)};
  h.Commands().SaveAs();
  EXPECT_TRUE(fs::exists(dir.File(name))) << h.prompter.messages.size();
  return dir.File(name);
}

// One edit that the history keeps (a tempo change through its dialog).
void MakeHistory(ShellHarness& h) {
  // The value the tempo dialog returns; EditTempo must then leave at least one undo step. A
  // failing ASSERT here ends only this helper, not the calling test.
  h.values.tempo = 150.0;
  ASSERT_TRUE(h.Doc().EditTempo(0, 0));
  ASSERT_GT(h.Doc().UndoStepCount(), 0u);
}

// The question depends on changes since the last save. New and Close on an empty chart ask
// nothing, and a note in Hard alone marks the chart changed. Save with no path goes to Save As,
// after which Close asks nothing; a new note in Hard makes New ask once, and answering No lets New
// go on.
TEST(CommandLayer, SavePromptComesOnlyWhenTheChartChangedSinceTheLastSave) {
  TempDir dir;
  ShellHarness h;
  h.Commands().New();
  h.Commands().Close();
  EXPECT_TRUE(h.prompter.questions.empty()) << "an empty chart never asks";

  h.Doc().m_nLevel = 2;  // work in Hard alone counts too
  h.PutNote(0, 0);
  h.Doc().m_nLevel = 0;
  h.FillForm();
  h.PutNote(0, 0);
  h.dialogs.answers = {dir.File("a.tvn")};
  h.Commands().Save();  // no path yet: Save As
  ASSERT_TRUE(fs::exists(dir.File("a.tvn")));
  EXPECT_FALSE(h.Commands().IsModified());
  h.Commands().Close();
  EXPECT_TRUE(h.prompter.questions.empty()) << "a chart just saved has nothing to lose";

  h.Doc().m_nLevel = 2;
  h.PutNote(1, 0);
  h.prompter.answers = {false};
  h.Commands().New();
  EXPECT_EQ(h.prompter.questions, std::vector<std::string>{"Would you like to save file?"});
  // New clears the level the note went into, after the question was answered.
  EXPECT_EQ(h.Doc().m_header.EventCount(2), 0u) << "New empties the chart after the answer";
  EXPECT_TRUE(h.Doc().m_bWithSoundLibrary);
  EXPECT_FALSE(h.Commands().IsModified()) << "the new chart is what the user has";
}

TEST(CommandLayer, NewResetsPagesCataloguesAndStatus) {
  TempDir dir;
  ShellHarness h;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(1000));
  h.session.Samples().RegisterWav(3, dir.File("kick.wav"));
  h.session.Pages().MarkSongImagePresent();
  h.session.Pages().ChooseLevel(Cmd::PAGE_LEVEL_EASY + 2);
  // New empties the sample catalogues (capacity 0, and slot 3's row left without a name), the song
  // image label, the current level and the status line.
  h.Commands().New();
  EXPECT_EQ(h.session.Samples().CapacityTotal(), 0u);
  EXPECT_EQ(h.session.Samples().Wav().Row(3), "W003 : ");
  EXPECT_EQ(h.session.Pages().SongImageText(), "Song Image");
  EXPECT_EQ(h.Doc().m_nLevel, 0);
  EXPECT_EQ(h.status.text, "Mode EZ, Level 0, Note 0, Capacity 0.0M");
  // The form's reset shows the version it sets with one decimal; the switch back to Easy only
  // refreshes the figures (the header's fields are the chart's, whatever the level).
  EXPECT_EQ(h.Doc().m_header.FormatVersion(), 2.9f);
  // The header keeps 2.9 as a float, while the form shows the text "2.9".
  EXPECT_EQ(h.session.Pages().Form().formatVersion, "2.9");
}

TEST(CommandLayer, OpenShowsTheChartDialogAndDispatchesOnTheExtension) {
  TempDir dir;
  const std::string chart = SaveChartFile(dir, "song.tvn");
  fs::copy_file(chart, dir.File("SONG.TVN"));

  {  // An upper-case extension opens the chart like a lower-case one.
    ShellHarness h;
    MakeHistory(h);
    h.dialogs.answers = {dir.File("SONG.TVN")};
    h.Commands().Open();
    ASSERT_EQ(h.dialogs.opens.size(), 1u);
    const FileDialogRequest& r = h.dialogs.opens[0];
    // The open dialog lists the three readable kinds, with .tvn as the default extension and
    // "*.tvn" as the proposed name.
    EXPECT_EQ(r.filter, "Music Files ( *.tvn )|*.tvn|Old Mudic Files ( *.kmn )|*.kmn|TVM Files(*.tvm)|*.tvm|");
    EXPECT_EQ(r.defaultExtension, "tvn");
    EXPECT_EQ(r.initialName, "*.tvn");
    EXPECT_EQ(h.Doc().m_header.NoteCount(0), 2u);
    EXPECT_EQ(h.Doc().UndoStepCount(), 0u) << "a loaded chart starts a new history";
    // The folder of the opened file is remembered with a trailing slash.
    EXPECT_EQ(h.Doc().m_szLastDir, dir.Path() + "/");
    EXPECT_EQ(h.session.Samples().Wav().Row(0), "W000 : kick") << "the library came with the chart";
  }
  {  // A library alone leaves the chart and its history as they were.
    ShellHarness h;
    h.PutNote(5, 0);
    MakeHistory(h);
    const size_t steps = h.Doc().UndoStepCount();
    // song.tvm was written by Save As beside song.tvn.
    h.dialogs.answers = {dir.File("song.tvm")};
    h.Commands().Open();
    EXPECT_EQ(h.Doc().m_header.NoteCount(0), 1u);
    EXPECT_EQ(h.Doc().UndoStepCount(), steps);
    EXPECT_EQ(h.session.Samples().Wav().Row(0), "W000 : kick");
  }
  {  // Any other extension reads nothing and leaves the chart and its history alone.
    ShellHarness h;
    h.PutNote(5, 0);
    MakeHistory(h);
    const size_t steps = h.Doc().UndoStepCount();
    WriteWholeFile(dir.File("notes.txt"), {1, 2, 3});
    h.dialogs.answers = {dir.File("notes.txt")};
    h.Commands().Open();
    EXPECT_EQ(h.Doc().m_header.NoteCount(0), 1u);
    EXPECT_EQ(h.Doc().UndoStepCount(), steps);
  }
  {  // Cancel ends the command.
    ShellHarness h;
    h.PutNote(5, 0);
    MakeHistory(h);
    const size_t steps = h.Doc().UndoStepCount();
    // The chart has work, so the question comes and is answered No. The file dialog, with no
    // scripted answer, comes back cancelled, and nothing is opened.
    h.prompter.answers = {false};
    h.Commands().Open();
    EXPECT_EQ(h.prompter.questions, std::vector<std::string>{"Would you like to save file?"});
    EXPECT_EQ(h.Doc().UndoStepCount(), steps);
    EXPECT_EQ(h.Doc().m_header.NoteCount(0), 1u);
  }
}

// For each broken file, the chart is first opened from a good file and changed in level 1. Opening
// the broken file must then leave the chart, history, level, path, form, library and view as they
// were, and show one error message.
TEST(CommandLayer, AFailedOpenLeavesEverythingAsItWasAndSaysWhy) {
  TempDir dir;
  const std::string good = SaveChartFile(dir, "song.tvn");
  const std::vector<uint8_t> whole = ReadWholeFile(good);
  std::vector<uint8_t> noise(4096);
  // A xorshift generator with a fixed seed and shifts of 13, 17 and 5, so the noise is the same
  // bytes on every run.
  uint32_t x = 2463534242u;  // xorshift: the same bytes every run
  for (uint8_t& b : noise) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    b = static_cast<uint8_t>(x);
  }
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Random bytes, the first half of a good file, and an empty file.
  const Case cases[] = {
      {"noise.tvn", noise},
      {"cut.tvn", std::vector<uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)},
      {"empty.tvn", {}},
  };
  for (const Case& c : cases) {
    WriteWholeFile(dir.File(c.name), c.bytes);
    ShellHarness h;
    h.dialogs.answers = {good};
    h.Commands().Open();
    ASSERT_EQ(h.Doc().m_header.NoteCount(0), 2u);
    // Level 1 is made current, so an open that reset the level would show as m_nLevel != 1.
    ASSERT_TRUE(h.Doc().MakeLevelCurrent(1));
    h.PutNote(3, 0);
    MakeHistory(h);
    const size_t steps = h.Doc().UndoStepCount();
    const Chart chart = h.Doc().GetChart();
    const InfoForm form = h.session.Pages().Form();
    const std::string wavRow = h.session.Samples().Wav().Row(0);
    h.view.calls.clear();

    // The work has changed, so Open asks first; No goes on to the dialog and to the broken file.
    h.prompter.answers = {false};  // not saved first
    h.dialogs.answers = {dir.File(c.name)};
    h.Commands().Open();
    EXPECT_TRUE(h.Doc().GetChart() == chart) << c.name;
    EXPECT_EQ(h.Doc().UndoStepCount(), steps) << c.name;
    EXPECT_EQ(h.Doc().m_nLevel, 1) << c.name;
    EXPECT_EQ(h.Doc().m_szChartPath, good) << c.name;
    EXPECT_EQ(h.session.Pages().Form().title, form.title) << c.name;
    EXPECT_EQ(h.session.Samples().Wav().Row(0), wavRow) << c.name;
    EXPECT_TRUE(h.view.calls.empty()) << c.name << ": the view shows what it showed";
    ASSERT_EQ(h.prompter.messages.size(), 1u) << c.name;
    const ScriptedPrompter::Shown& m = h.prompter.messages[0];
    const std::string lead = "Cannot open the file " + dir.File(c.name) + ": ";
    // rfind with position 0 checks that the text starts with the lead.
    EXPECT_EQ(m.text.rfind(lead, 0), 0u) << m.text;
    // At least two characters must follow ": ", so a reason is given.
    EXPECT_GT(m.text.size(), lead.size() + 1) << "the reason follows";
    EXPECT_EQ(m.caption, "Error");
    EXPECT_EQ(m.icon, MessageIcon::Error);
    EXPECT_TRUE(h.Commands().FileContext().lastError.Failed()) << c.name;
    // The work is still there to be undone.
    ASSERT_TRUE(h.Doc().Undo());
    EXPECT_EQ(h.Doc().m_header.NoteCount(1), 1u);
  }
}

TEST(CommandLayer, WhatSaveRemovesBeyondAShortenedCellComesBackWithOneUndo) {
  TempDir dir;
  ShellHarness h;
  h.FillForm();
  // Cell 0 is cut to half a cell below, so ticks 96 and up lie beyond it. Save removes the note at
  // 144 and the long note whose end at 120 lies beyond, its start at 48 included: three entries in
  // one undo step. The tempo change at 144 stays.
  h.PutNote(0, 0);
  h.PutNote(0, 144);  // beyond half a cell
  CBeatDeskDoc& doc = h.Doc();
  // The lane next to the one PutNote uses, in cell 0.
  const int lane = RecordIndex(0, FIRST_LANE_CHANNEL + 1);
  ASSERT_TRUE(doc.PutNote(lane, 48, WithNoteKind(NoteWord(2), NOTE_KIND_LONG_START)));
  ASSERT_TRUE(doc.PutNote(lane, 120, WithNoteKind(NoteWord(2), NOTE_KIND_LONG_END)));  // its end beyond
  ASSERT_TRUE(doc.PutValue(RecordIndex(0, CHANNEL_BPM), 144, 90.0f));
  h.PutNote(1, 0);
  ASSERT_TRUE(doc.PutValue(RecordIndex(0, CHANNEL_BEAT_FRACTION), 0, 0.5f));
  const ChartLevel before = doc.GetChart().m_levels[0];
  const uint32_t events = doc.EventCount();
  const size_t steps = doc.UndoStepCount();

  h.dialogs.answers = {dir.File("cut.tvn")};
  h.Commands().Save();
  ASSERT_TRUE(fs::exists(dir.File("cut.tvn")));
  EXPECT_EQ(doc.GetCellChannel(RecordIndex(0, FIRST_LANE_CHANNEL))->ticks[144], 0u);
  EXPECT_EQ(doc.GetCellChannel(lane)->ticks[48], 0u) << "the start goes with its end";
  // The writer's rule: the tempo change beyond the fraction stays, as the file keeps it.
  EXPECT_NE(doc.GetCellChannel(RecordIndex(0, CHANNEL_BPM))->ticks[144], 0u);
  // Three: the note at 144, and the long note's start at 48 and end at 120.
  EXPECT_EQ(doc.EventCount(), events - 3);
  EXPECT_EQ(doc.UndoStepCount(), steps + 1) << "one step";
  EXPECT_NE(std::find(h.status.messages.begin(), h.status.messages.end(),
                      "3 entries beyond shortened cells removed (first in cell 0)."),
            h.status.messages.end());

  ASSERT_TRUE(doc.Undo());
  // One undo restores level 0 exactly as it was before the save.
  EXPECT_TRUE(doc.GetChart().m_levels[0] == before);
  EXPECT_EQ(doc.EventCount(), events);
  EXPECT_EQ(doc.UndoStepCount(), steps);

  // A fresh harness reads the saved file back: only the notes at cell 0 tick 0 and cell 1 tick 0
  // are left.
  ShellHarness reader;  // the file holds the chart as it was saved
  reader.dialogs.answers = {dir.File("cut.tvn")};
  reader.Commands().Open();
  EXPECT_EQ(reader.Doc().m_header.NoteCount(0), 2u);
}

TEST(CommandLayer, OpenChartOnlyLeavesTheLibraryOutUntilNew) {
  TempDir dir;
  const std::string chart = SaveChartFile(dir, "song.tvn");
  ShellHarness h;
  h.dialogs.answers = {chart};
  // OpenChartOnly reads the chart but not its library: the flag goes false, and slot 0 stays blank
  // until New sets the flag back.
  h.Commands().OpenChartOnly();
  EXPECT_FALSE(h.Doc().m_bWithSoundLibrary);
  EXPECT_EQ(h.session.Samples().Wav().Row(0), "W000 : ");
  EXPECT_EQ(h.Doc().m_header.NoteCount(0), 2u);
  h.Commands().New();
  EXPECT_TRUE(h.Doc().m_bWithSoundLibrary);
}

TEST(CommandLayer, SaveWritesToTheOpenedChartAndSaveAsProposesItsName) {
  TempDir dir;
  const std::string chart = SaveChartFile(dir, "a.tvn");
  ShellHarness h;
  h.dialogs.answers = {chart};
  h.Commands().Open();
  h.FillForm("Renamed");
  // A chart opened from a .tvn saves in place with no dialog, and its only status message is ".".
  h.Commands().Save();
  EXPECT_TRUE(h.dialogs.saves.empty()) << "a .tvn path saves in place";
  EXPECT_EQ(h.status.messages, std::vector<std::string>{"."});

  // With no scripted answer the dialog is shown and cancelled, so its proposal can be read: the
  // chart's path without its extension, the .tvn filter and an overwrite prompt.
  h.Commands().SaveAs();  // cancelled
  ASSERT_EQ(h.dialogs.saves.size(), 1u);
  EXPECT_EQ(h.dialogs.saves[0].initialName, dir.File("a"));
  EXPECT_EQ(h.dialogs.saves[0].filter, "Music Files ( *.tvn )|*.tvn|All Files( *.* )|*.*|");
  EXPECT_TRUE(h.dialogs.saves[0].promptOverwrite);

  // A .txt name writes nothing, adds no status message and says why in a message.
  h.dialogs.answers = {dir.File("b.txt")};
  h.Commands().SaveAs();
  EXPECT_FALSE(fs::exists(dir.File("b.txt")));
  EXPECT_EQ(h.status.messages.size(), 1u) << "a foreign extension writes nothing";
  EXPECT_EQ(h.prompter.messages.back().text, "No chart format writes b.txt.") << "and says why";

  // A .tvn name writes the chart and its .tvm library and makes the new path the chart's.
  h.dialogs.answers = {dir.File("c.tvn")};
  h.Commands().SaveAs();
  EXPECT_TRUE(fs::exists(dir.File("c.tvn")));
  EXPECT_TRUE(fs::exists(dir.File("c.tvm")));
  EXPECT_EQ(h.status.messages.back(), "File is saved.");
  EXPECT_EQ(h.Doc().m_szChartPath, dir.File("c.tvn"));
}

TEST(CommandLayer, SaveOfAnOldChartGoesToSaveAsWithNoname) {
  TempDir dir;
  // A chart in the old .kmn form, assembled value by value through FileBytes; opening it must read
  // events into level 0.
  FileBytes f;  // an old chart: header, three empty levels of row bitmaps
  f.U32(42).Text("KMN").F32(1.5f);
  f.U8(5).Text("Title").U8(2).Text("Ar").U8(2).Text("Ed");
  f.U8(0).U16(0).U8(0);
  f.U8(uint8_t(2 << 6 | 5)).U16(140).U8(0).Zeros(6);
  f.U16(1).U16(0).U16(0);
  std::vector<uint8_t> bitmap(4800, 0);
  bitmap[1] = 0x01;
  f.b.insert(f.b.end(), bitmap.begin(), bitmap.end());
  f.U32(0x00000001u);
  f.Zeros(4800 * 2);
  WriteWholeFile(dir.File("old.kmn"), f.b);

  ShellHarness h;
  h.dialogs.answers = {dir.File("old.kmn")};
  h.Commands().Open();
  ASSERT_GT(h.Doc().m_header.EventCount(0), 0u) << "the old chart was read";
  // The opened file is not a .tvn, so Save goes to the Save As dialog and proposes "noname".
  h.Commands().Save();
  ASSERT_EQ(h.dialogs.saves.size(), 1u);
  EXPECT_EQ(h.dialogs.saves[0].initialName, "noname");
}

TEST(CommandLayer, DroppedChartOrLibraryAsksToSaveWorkFirst) {
  TempDir dir;
  const std::string chart = SaveChartFile(dir, "drop.tvn");
  fs::copy_file(chart, dir.File("DROP2.TVN"));
  {  // An empty chart has nothing to lose: no question.
    ShellHarness h;
    EXPECT_TRUE(h.Commands().OpenByPath(dir.File("drop.tvn")));
    EXPECT_TRUE(h.prompter.questions.empty());
    EXPECT_EQ(h.Doc().m_header.NoteCount(0), 2u);
  }
  ShellHarness h;
  // The flag is cleared first, so the row check below shows that the drop loads the library
  // anyway.
  h.Doc().m_bWithSoundLibrary = false;
  h.PutNote(9, 0);
  MakeHistory(h);
  h.prompter.answers = {false};
  EXPECT_TRUE(h.Commands().OpenByPath(dir.File("DROP2.TVN")));
  // A drop asks with a wording of its own, unlike Open's question.
  EXPECT_EQ(h.prompter.questions, std::vector<std::string>{"It saves a work?"})
      << "a dropped chart replaces the work, as Open does";
  EXPECT_EQ(h.Doc().m_header.NoteCount(0), 2u);
  EXPECT_EQ(h.Doc().UndoStepCount(), 0u);
  EXPECT_EQ(h.session.Samples().Wav().Row(0), "W000 : kick") << "a drop always brings the library";

  // After the drop the chart is unchanged, so the new note is what makes the next drop ask.
  h.PutNote(9, 0);  // the dropped chart was not changed: no question without this
  h.prompter.answers = {false};
  EXPECT_TRUE(h.Commands().OpenByPath(dir.File("drop.tvm")));
  EXPECT_EQ(h.prompter.questions, (std::vector<std::string>{"It saves a work?", "It saves a work?"}));
  // The .tvm drop loads only the library: the dropped chart's two notes plus the one just put give
  // 3.
  EXPECT_EQ(h.Doc().m_header.NoteCount(0), 3u);

  // An unknown extension returns false and shows a message that starts with the file's name.
  EXPECT_FALSE(h.Commands().OpenByPath(dir.File("readme.md")));
  EXPECT_EQ(h.prompter.messages.back().text.rfind("No chart format reads readme.md", 0), 0u);
}

TEST(CommandLayer, DroppedSamplesGoToTheNextFreeSlots) {
  TempDir dir;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(100));
  WriteWholeFile(dir.File("snare.WAV"), MakeWavFile(200));
  WriteWholeFile(dir.File("pad.ogg"), MakeOggStub(300));
  ShellHarness h;
  SampleCatalogues& s = h.session.Samples();
  // Slots 0 and 2 are taken, so the dropped WAV takes slot 1, whatever the case of its extension.
  // The .ogg goes into the first compressed slot and switches the page to M; its row keeps the
  // extension, and the WAV row does not.
  s.RegisterWav(0, dir.File("kick.wav"));
  s.RegisterWav(2, dir.File("kick.wav"));
  s.SelectWav(0);
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("snare.WAV")));
  EXPECT_EQ(s.Wav().Row(1), "W001 : snare");
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("pad.ogg")));
  EXPECT_EQ(s.ActiveSamplePage(), SampleCatalogues::M_PAGE);
  EXPECT_EQ(s.Compressed().Row(0), "M000 : pad.ogg");
  EXPECT_EQ(h.Doc().m_szLastDir, dir.Path() + "/");
  // The samples are small enough that the capacity rounds to 0.0M.
  EXPECT_EQ(h.status.text, "Mode EZ, Level 0, Note 0, Capacity 0.0M");  // 4 small samples
}

TEST(CommandLayer, CloseAsksWithItsLeadingSpaceAndStopsAfterACancelledSaveAs) {
  ShellHarness h;
  // Close's question begins with a space. Yes runs Save, which with no path opens Save As; that
  // dialog has no scripted answer and is cancelled, so Close returns false and the history stays.
  // No then lets Close go on, and the history goes with the chart.
  h.PutNote(0, 0);
  MakeHistory(h);
  const size_t steps = h.Doc().UndoStepCount();
  h.prompter.answers = {true};
  EXPECT_FALSE(h.Commands().Close()) << "nothing was saved: the close is called off";
  EXPECT_EQ(h.prompter.questions, std::vector<std::string>{" It saves a work?"});
  EXPECT_EQ(h.dialogs.saves.size(), 1u) << "Yes runs Save, which needs a name";
  EXPECT_EQ(h.Doc().UndoStepCount(), steps) << "the history stays with the chart";

  h.prompter.answers = {false};
  EXPECT_TRUE(h.Commands().Close());
  EXPECT_EQ(h.Doc().UndoStepCount(), 0u);
}

TEST(CommandLayer, PlayingAgainRestartsFromTheViewAndStopReturns) {
  ShellHarness h;
  // The play commands start from the view's position (480) or from 0; a second PLAY_FROM_CURRENT
  // restarts from 480 again, as the recorded starts show.
  h.view.position = 480;
  h.Commands().Execute(Cmd::PLAY_FROM_CURRENT);
  EXPECT_EQ(h.Editor().m_nPlayState, PLAY_STATE_FROM_HERE);
  EXPECT_TRUE(h.Commands().IsChecked(Cmd::PLAY_FROM_CURRENT));
  EXPECT_FALSE(h.Commands().IsChecked(Cmd::PLAY_STOP));
  h.Commands().Execute(Cmd::PLAY_FROM_CURRENT);
  h.Commands().Execute(Cmd::PLAY_FROM_START);
  EXPECT_EQ(h.playback.starts, (std::vector<int>{480, 480, 0}));
  EXPECT_EQ(h.Editor().m_nPlayState, PLAY_STATE_FROM_START);

  h.view.calls.clear();
  // Stop sets the state and undoes the view's playback look, in the order checked below.
  h.Commands().Execute(Cmd::PLAY_STOP);
  EXPECT_EQ(h.Editor().m_nPlayState, PLAY_STATE_STOPPED);
  // The sprites go first: they are made again with their labels.
  EXPECT_EQ(h.view.calls, (std::vector<std::string>{"ReleaseNoteSprites", "RestoreScroll", "Refresh(1,0)",
                                                    "PlaceNotes(1,1)"}));
  h.view.calls.clear();
  // A second stop finds the chart stopped and does not call the view at all.
  h.Commands().Execute(Cmd::PLAY_STOP);
  EXPECT_TRUE(h.view.calls.empty()) << "stopping a stopped chart does nothing";
}

TEST(CommandLayer, PlaybackCommandsCutEverySound) {
  TempDir dir;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(100));
  ShellHarness h;
  h.session.Samples().RegisterWav(0, dir.File("kick.wav"));
  // Listen on the WAV page starts slot 0 sounding; a play command cuts it.
  h.session.Samples().Listen(SampleCatalogues::WAV_PAGE);
  ASSERT_TRUE(h.backend->IsPlaying(0));
  h.Commands().Execute(Cmd::PLAY_FROM_START);
  EXPECT_FALSE(h.backend->IsPlaying(0));
}

TEST(CommandLayer, LevelOverwriteAsksOnlyOverALevelWithEvents) {
  struct Case {
    int current, target;
    bool targetHasWork, answer;
    int questions;
    bool copied;
  };
  // Overwrite copies the current level onto the target. The question comes only when the target
  // already has events, and No keeps the target; copying a level onto itself neither asks nor
  // changes anything the test checks.
  const Case cases[] = {
      {0, 0, false, true, 0, false},   // onto itself
      {0, 1, false, false, 0, true},   // empty target: no question
      {0, 2, true, false, 1, false},   // No keeps the target
      {0, 2, true, true, 1, true},
  };
  for (const Case& c : cases) {
    ShellHarness h;
    if (c.targetHasWork) {
      h.Doc().m_nLevel = c.target;
      h.PutNote(7, 0);
    }
    h.Doc().m_nLevel = c.current;
    h.PutNote(0, 0);
    h.PutNote(0, 96);
    h.prompter.answers = {c.answer};
    h.Commands().Execute(Cmd::OVERWRITE_EASY + c.target);
    ASSERT_EQ(static_cast<int>(h.prompter.questions.size()), c.questions) << c.target;
    if (c.questions) {
      EXPECT_EQ(h.prompter.questions[0], "Do you want current Note to be overwrite by  Hard Level?");
    }
    if (c.target != c.current) {
      // A copy replaces the target with the current level's two notes; otherwise the target keeps
      // its one note or stays empty.
      EXPECT_EQ(h.Doc().m_header.NoteCount(c.target), c.copied ? 2u : (c.targetHasWork ? 1u : 0u)) << c.target;
    }
  }
  // An empty current level has nothing to copy: Hard keeps its note, and no question comes.
  ShellHarness empty;  // nothing to copy from
  empty.Doc().m_nLevel = 2;
  empty.PutNote(0, 0);
  empty.Doc().m_nLevel = 0;
  empty.Commands().Execute(Cmd::OVERWRITE_HARD);
  EXPECT_EQ(empty.Doc().m_header.NoteCount(2), 1u);
  EXPECT_TRUE(empty.prompter.questions.empty());
}

TEST(CommandLayer, LevelAndSpacingKeysActThroughTheSettingsPage) {
  struct Case {
    int startSpacing, key, spacing;  // steps of the ladder: -1 "1/4", 0 "1/2", 1..8 "1X".."8X"
  };
  // The smaller and larger keys step along the ladder and stop at its ends: smaller from -1 stays
  // at -1, and larger from 8 stays at 8. The 1X and 8X keys jump straight to 1 and 8 from any
  // start.
  const Case cases[] = {
      {1, Cmd::KEY_SPACING_SMALLER, 0},   {0, Cmd::KEY_SPACING_SMALLER, -1}, {-1, Cmd::KEY_SPACING_SMALLER, -1},
      {-1, Cmd::KEY_SPACING_LARGER, 0},   {0, Cmd::KEY_SPACING_LARGER, 1},   {8, Cmd::KEY_SPACING_LARGER, 8},
      {3, Cmd::KEY_SPACING_SMALLER, 2},   {3, Cmd::KEY_SPACING_LARGER, 4},   {-1, Cmd::KEY_SPACING_1X, 1},
      {2, Cmd::KEY_SPACING_8X, 8},
  };
  for (const Case& c : cases) {
    ShellHarness h;
    h.session.Pages().ChooseLineSpacing(Cmd::SpacingPageId(c.startSpacing));
    h.Commands().Execute(c.key);
    EXPECT_EQ(h.Editor().SpacingStep(), c.spacing) << c.startSpacing << " key " << c.key;
  }

  // A level key stops playback first, and the form and status line then show the level's number,
  // 9, and its one note.
  ShellHarness h;
  h.Doc().m_nLevel = 2;
  h.PutNote(0, 0);
  h.Doc().SetLevelNumber(9);
  h.Doc().m_nLevel = 0;
  h.Commands().Execute(Cmd::PLAY_FROM_START);
  h.view.calls.clear();
  h.Commands().Execute(Cmd::KEY_LEVEL_HARD);
  EXPECT_EQ(h.Doc().m_nLevel, 2);
  EXPECT_EQ(h.Editor().m_nPlayState, PLAY_STATE_STOPPED) << "a level change stops playback first";
  EXPECT_EQ(h.session.Pages().Form().levelNumber, "9");
  EXPECT_EQ(h.status.text, "Mode HD, Level 9, Note 1, Capacity 0.0M");
  h.view.calls.clear();
  // Pressing the key of the current level again leaves the view alone.
  h.Commands().Execute(Cmd::KEY_LEVEL_HARD);
  EXPECT_TRUE(h.view.calls.empty()) << "the current level changes nothing";
}

TEST(CommandLayer, EditModesAndViewSwitches) {
  ShellHarness h;
  // Write mode is checked at start, so choosing it again does nothing. Edit clears the selection
  // fields; Delete also redraws notes and drops the block sprites and the selection. A label mode
  // remakes every note sprite. Grid and pan choices set the editor's fields and give focus back,
  // and with no image the export is disabled.
  EXPECT_TRUE(h.Commands().IsChecked(Cmd::MODE_WRITE));
  h.Commands().Execute(Cmd::MODE_WRITE);
  EXPECT_TRUE(h.view.calls.empty());
  h.Commands().Execute(Cmd::MODE_EDIT);
  EXPECT_EQ(h.view.calls, std::vector<std::string>{"ClearSelectionFields"});
  h.view.calls.clear();
  h.Commands().Execute(Cmd::MODE_DELETE);
  EXPECT_EQ(h.view.calls, (std::vector<std::string>{"ClearSelectionFields", "PlaceNotes(1,1)",
                                                    "RemoveBlockSprites", "SetSelectionNone"}));
  EXPECT_TRUE(h.Commands().IsChecked(Cmd::MODE_DELETE));

  EXPECT_TRUE(h.Commands().IsChecked(Cmd::VIEW_NOTE_INFO));
  h.Commands().Execute(Cmd::VIEW_NOTE_INFO);
  EXPECT_FALSE(h.Commands().IsChecked(Cmd::VIEW_NOTE_INFO));
  h.view.calls.clear();
  h.Commands().Execute(Cmd::VIEW_LABEL_PAN);
  EXPECT_EQ(h.view.calls, (std::vector<std::string>{"ClearSelectionFields", "ReleaseNoteSprites",
                                                    "PlaceNotes(1,1)"}))
      << "every label follows the mode";
  EXPECT_TRUE(h.Commands().IsChecked(Cmd::VIEW_LABEL_PAN));
  EXPECT_FALSE(h.Commands().IsChecked(Cmd::VIEW_LABEL_INDEX));

  h.view.calls.clear();
  h.Commands().SetMainGrid(4);
  h.Commands().SetPanChoice(3);
  EXPECT_EQ(h.Editor().m_nMainGrid, 4);
  EXPECT_EQ(h.Editor().m_nPanChoice, 3);
  EXPECT_EQ(h.view.calls, (std::vector<std::string>{"PlaceMainGrid(1,1)", "Focus", "Focus"}));
  EXPECT_FALSE(h.Commands().IsEnabled(Cmd::FILE_EXPORT_IMAGES)) << "no picture to export";
}

TEST(CommandLayer, RefreshRatesTheLevelsAndShowsTheCurrentNumber) {
  ShellHarness h;
  // Thirty cells of eight notes (ticks 0 to 168 in steps of 24) make 240. Refresh rates the level
  // at 1 or more and shows the number on the form and in the status line; the difficulty dialog,
  // answered No, is shown once.
  for (int cell = 0; cell < 30; ++cell)
    for (int t = 0; t < 192; t += 24) h.PutNote(cell, t);
  h.Commands().Execute(Cmd::VIEW_REFRESH);
  EXPECT_GE(h.Doc().LevelNumber(), 1);
  EXPECT_EQ(h.session.Pages().Form().levelNumber, std::to_string(h.Doc().LevelNumber()));
  EXPECT_EQ(h.status.text.rfind("Mode EZ, Level " + std::to_string(h.Doc().LevelNumber()) + ", Note 240", 0), 0u);

  h.difficulty.answer = false;
  h.Commands().Execute(Cmd::VIEW_DIFFICULTY);
  EXPECT_EQ(h.difficulty.shown, 1);
}

TEST(CommandLayer, FolderBatchesLeaveTheOpenChartAlone) {
  TempDir dir;
  // The editor's own saves write NoPath.inf into the working folder: a folder of this test's
  // own, so that tests running beside it cannot put one there.
  TempDir work;
  // The working folder is switched to a temporary one and back at the end, because the saves write
  // NoPath.inf into the working folder.
  const fs::path previous = fs::current_path();
  fs::current_path(work.Path());
  SaveChartFile(dir, "one.tvn");
  SaveChartFile(dir, "two.tvn");
  // A chart whose samples come from its library alone: no path list can be kept for it.
  fs::create_directory(dir.File("lib"));
  // The demo chart is copied with its library into lib, alone in that folder.
  fs::copy_file(std::string(BEATDESK_SOURCE_DIR) + "/data/demo/demo.tvn", dir.File("lib/demo.tvn"));
  fs::copy_file(std::string(BEATDESK_SOURCE_DIR) + "/data/demo/demo.tvm", dir.File("lib/demo.tvm"));
  ShellHarness h;
  h.PutNote(0, 0);
  h.PutNote(1, 96);
  const Chart before = h.Doc().GetChart();
  // The same chart, still marked changed: the tools neither replaced nor saved it.
  const auto sameChart = [&] {
    return h.Doc().GetChart() == before && h.Commands().IsModified();
  };

  h.dialogs.answers = {dir.File("levels.txt")};
  h.Commands().Execute(Cmd::TOOLS_LEVEL_LIST);
  EXPECT_TRUE(h.prompter.questions.empty()) << "nothing of the open chart is at stake";
  ASSERT_EQ(h.dialogs.saves.size(), 1u);
  EXPECT_EQ(h.dialogs.saves[0].initialName, "noname");
  const std::vector<uint8_t> list = ReadWholeFile(dir.File("levels.txt"));
  const std::string text(list.begin(), list.end());
  // The list begins with a header line of 28 spaces and the three level names, with CRLF line
  // ends.
  EXPECT_EQ(text.rfind(std::string(28, ' ') + "Easy  Normal  Hard\r\n", 0), 0u) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
  EXPECT_TRUE(sameChart());

  // nullopt makes the folder dialog come back cancelled, so the batch does not run.
  h.dialogs.answers = {std::nullopt};  // the folder dialog cancelled
  h.Commands().Execute(Cmd::TOOLS_BATCH_SAVE);
  EXPECT_TRUE(sameChart());

  // The notice about samples without a source goes into the one report, and NoPath.inf beside
  // the chart rather than into the working folder.
  h.prompter.messages.clear();
  // The SaveChartFile calls above left a NoPath.inf in the working folder; removing it lets the
  // last check show that the batch did not write one there.
  fs::remove(fs::current_path() / "NoPath.inf");  // the editor's own saves above write one there
  // A file name inside lib picks that folder for the batch, whose one chart, demo.tvn, is saved
  // again.
  h.dialogs.answers = {dir.File("lib/noname.txt")};
  h.Commands().Execute(Cmd::TOOLS_BATCH_SAVE);
  EXPECT_TRUE(sameChart());
  ASSERT_EQ(h.prompter.messages.size(), 1u);
  EXPECT_NE(h.prompter.messages[0].text.find("1 of 1 chart saved again."), std::string::npos)
      << h.prompter.messages[0].text;
  EXPECT_NE(h.prompter.messages[0].text.find("demo.tvn: Because this file way material"), std::string::npos)
      << h.prompter.messages[0].text;
  EXPECT_TRUE(fs::exists(dir.File("lib/NoPath.inf")));
  EXPECT_FALSE(fs::exists(fs::current_path() / "NoPath.inf"));
  EXPECT_TRUE(h.prompter.questions.empty());
  // Restores the working folder for the tests that follow.
  fs::current_path(previous);
}

TEST(CommandLayer, ImageButtonsImportAndTheExportFollowsThem) {
  TempDir dir;
  WriteWholeFile(dir.File("cover.jpg"), {0xFF, 0xD8, 0xFF, 0xE0});
  ShellHarness h;
  // The song image button opens a JPG dialog, and the button then shows the file's name; with an
  // image loaded, the export is enabled.
  h.dialogs.answers = {dir.File("cover.jpg")};
  h.Commands().Execute(Cmd::PAGE_SONG_IMAGE);
  ASSERT_EQ(h.dialogs.opens.size(), 1u);
  EXPECT_EQ(h.dialogs.opens[0].filter, "Image Files ( *.jpg )|*.jpg|");
  EXPECT_EQ(h.session.Pages().SongImageText(), "cover.jpg");
  EXPECT_TRUE(h.Commands().IsEnabled(Cmd::FILE_EXPORT_IMAGES));

  // A missing BMP shows an error and leaves the small image button's label as it was.
  h.dialogs.answers = {dir.File("missing.bmp")};
  h.Commands().Execute(Cmd::PAGE_SMALL_IMAGE);
  ASSERT_EQ(h.prompter.messages.size(), 1u);
  EXPECT_EQ(h.prompter.messages[0].text, "Failed loading BMP image file");
  EXPECT_EQ(h.session.Pages().SmallImageText(), "Small Image");

  h.FillForm("Cover");
  h.Doc().m_header.SetTitle("Cover");
  h.Doc().m_szLastDir = dir.Path() + "/";
  // The export writes the song image, byte for byte, into the last folder under the chart's title.
  h.Commands().Execute(Cmd::FILE_EXPORT_IMAGES);
  EXPECT_EQ(ReadWholeFile(dir.File("Cover.jpg")), (std::vector<uint8_t>{0xFF, 0xD8, 0xFF, 0xE0}));
  // The small image failed to load, so no BMP is written.
  EXPECT_FALSE(fs::exists(dir.File("Cover.bmp")));

  // New clears the images, so the export is disabled again.
  h.Commands().New();
  EXPECT_EQ(h.session.Pages().SongImageText(), "Song Image");
  EXPECT_FALSE(h.Commands().IsEnabled(Cmd::FILE_EXPORT_IMAGES));
}

}  // namespace
