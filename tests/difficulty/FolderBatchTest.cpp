#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "FormatRegistry.h"
#include "FolderBatch.h"
#include "LevelList.h"
#include "ScriptedPrompter.h"
#include "TempDir.h"
#include "TestChart.h"

namespace {

namespace fs = std::filesystem;

// Weights that make a level's rating easy to steer: with N = 1 and m notes on one lane of
// cell 0, the cell scores m (note count) + 1 (the first stroke changes lanes), and the level
// number is ceil(m + 1 - 0.5) = m + 1.
const std::string STEERING_RATE = "NoteCount 2\nDensity 0\nChange 1\nSd 1\nN 20\nOffset 0\nScale 1\n";

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

uint16_t StoredLevelNumber(const std::string& path, int level) {
  const std::vector<uint8_t> b = ReadWholeFile(path);
  return static_cast<uint16_t>(b.at(20 + 2 * level) | b.at(21 + 2 * level) << 8);
}

// A chart file whose Easy level has one note and whose Hard level has `hardNotes`; every level
// spans two cells, so N drops to 1 on Easy. Its stored level numbers are all 0.
void WriteChart(const std::string& path, const std::string& title, int hardNotes, bool namesLibrary = false) {
  TestChart chart;
  chart.Note(0, 0, 0, 0, PLAIN).LastCell(0, 1);
  for (int k = 0; k < hardNotes; ++k) chart.Note(2, 0, 0, 12 * k, PLAIN, 16);
  chart.LastCell(2, 1);
  ASSERT_TRUE(SaveTestChart(chart, path, title, namesLibrary));
}

class FolderBatch : public ::testing::Test {
 protected:
  FolderBatch() {
    fs::create_directory(charts);
    WriteWholeFile(dir.File("Rate.txt"), Bytes(STEERING_RATE));
  }
  TempDir dir;
  std::string charts = dir.File("charts");
  std::string Chart(const std::string& name) const { return charts + "/" + name; }

  ScriptedPrompter prompter;
};

TEST_F(FolderBatch, LevelListIsSortedByHardAndChartsAreRewritten) {
  WriteChart(Chart("five.tvn"), "Five", 4);
  WriteChart(Chart("nine.TVN"), "Nine", 8);
  WriteChart(Chart("seven.tvn"), "Seven", 6);
  WriteWholeFile(Chart("notes.txt"), Bytes("not a chart"));

  FolderBatchResult batch;
  const std::string list = dir.File("levels.txt");
  ASSERT_EQ(ExportLevelList(prompter, charts, dir.Path(), list, batch), LevelListOutcome::Written);
  EXPECT_EQ(batch.Count(), 3u);
  EXPECT_TRUE(batch.notSaved.empty());
  EXPECT_TRUE(prompter.messages.empty());

  const std::string expected = std::string(28, ' ') + "Easy  Normal  Hard\r\n" + std::string(21, ' ') +
                               "Nine :   2     0       9\r\n" + std::string(20, ' ') +
                               "Seven :   2     0       7\r\n" + std::string(21, ' ') +
                               "Five :   2     0       5\r\n";
  EXPECT_EQ(ReadWholeFile(list), Bytes(expected));
  // Saved back in place with the fresh level numbers.
  EXPECT_EQ(StoredLevelNumber(Chart("nine.TVN"), 0), 2);
  EXPECT_EQ(StoredLevelNumber(Chart("nine.TVN"), 2), 9);
  EXPECT_EQ(StoredLevelNumber(Chart("five.tvn"), 2), 5);
}

TEST_F(FolderBatch, ChartsThatCannotBeSavedOrLoaded) {
  WriteChart(Chart("good.tvn"), "Good", 2);
  // A chart whose Easy level has no notes: rated and listed, but the pre-save check refuses it.
  WriteChart(Chart("noeasy.tvn"), "No Easy", 3);
  std::vector<uint8_t> noEasy = ReadWholeFile(Chart("noeasy.tvn"));
  for (int i = 40; i < 44; ++i) noEasy[i] = 0;  // Easy's note count
  WriteWholeFile(Chart("noeasy.tvn"), noEasy);
  // A file that is no chart: neither listed nor written.
  const std::vector<uint8_t> junk = Bytes(std::string(300, 'x'));
  WriteWholeFile(Chart("junk.tvn"), junk);

  FolderBatchResult batch;
  ASSERT_EQ(ExportLevelList(prompter, charts, dir.Path(), dir.File("list.txt"), batch), LevelListOutcome::Written);
  EXPECT_EQ(batch.found, 3u);
  EXPECT_EQ(batch.Count(), 2u);
  EXPECT_EQ(batch.loadFailed, std::vector<std::string>{Chart("junk.tvn")});
  EXPECT_EQ(batch.notSaved, std::vector<std::string>{Chart("noeasy.tvn")});
  // The pre-save refusal, and why the file that is no chart could not be opened.
  ASSERT_EQ(prompter.messages.size(), 2u);
  const auto caution = std::find_if(prompter.messages.begin(), prompter.messages.end(),
                                    [](const auto& m) { return m.caption == "Caution"; });
  ASSERT_NE(caution, prompter.messages.end());
  EXPECT_EQ(caution->text, "After the hypothesis note please store up.");
  const auto error = std::find_if(prompter.messages.begin(), prompter.messages.end(),
                                  [](const auto& m) { return m.caption == "Error"; });
  ASSERT_NE(error, prompter.messages.end());
  EXPECT_EQ(error->text.rfind("Cannot open the file " + Chart("junk.tvn") + ": ", 0), 0u) << error->text;

  EXPECT_EQ(ReadWholeFile(Chart("noeasy.tvn")), noEasy);
  EXPECT_EQ(ReadWholeFile(Chart("junk.tvn")), junk);
  const std::string text(reinterpret_cast<const char*>(ReadWholeFile(dir.File("list.txt")).data()),
                         ReadWholeFile(dir.File("list.txt")).size());
  EXPECT_NE(text.find("No Easy :   0     0       4\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Good :   2     0       3\r\n"), std::string::npos) << text;
}

TEST_F(FolderBatch, CancelStopsBetweenChartsAndLeavesTheRestUntouched) {
  const std::vector<std::string> names = {"a.tvn", "b.tvn", "c.tvn"};
  std::map<std::string, std::vector<uint8_t>> before;
  for (const std::string& name : names) {
    WriteChart(Chart(name), name, 3);
    before[Chart(name)] = ReadWholeFile(Chart(name));
  }
  // Every step is told the index and the total; the second one cancels.
  std::vector<std::string> told;
  auto step = [&](size_t index, size_t total, const std::string& path) {
    EXPECT_EQ(index, told.size());
    EXPECT_EQ(total, 3u);
    told.push_back(path);
    return index < 1;
  };
  FolderBatchResult batch;
  const std::string list = dir.File("list.txt");
  EXPECT_EQ(ExportLevelList(prompter, charts, dir.Path(), list, batch, std::string(), step), LevelListOutcome::Cancelled);
  ASSERT_EQ(told.size(), 2u);
  EXPECT_TRUE(batch.cancelled);
  EXPECT_EQ(batch.processed, 1u);
  EXPECT_EQ(batch.found, 3u);
  EXPECT_EQ(batch.paths, std::vector<std::string>{told[0]});
  // The chart done was saved with its level numbers; the one cancelled and the one after it
  // are as they were, and a list of part of the folder is not written.
  EXPECT_EQ(StoredLevelNumber(told[0], 2), 4);
  for (const auto& [path, bytes] : before) {
    if (path != told[0]) {
      EXPECT_EQ(ReadWholeFile(path), bytes) << path;
    }
  }
  EXPECT_FALSE(fs::exists(list));

  // A batch that is never cancelled is told of every chart and is not marked cancelled.
  size_t steps = 0;
  const FolderBatchResult all = ResaveFolder(prompter, charts, dir.Path(), [&](size_t, size_t, const std::string&) {
    ++steps;
    return true;
  });
  EXPECT_EQ(steps, 3u);
  EXPECT_FALSE(all.cancelled);
  EXPECT_EQ(all.processed, 3u);
}

TEST_F(FolderBatch, NothingToListWritesNothing) {
  WriteWholeFile(Chart("junk.tvn"), Bytes("short"));
  FolderBatchResult batch;
  EXPECT_EQ(ExportLevelList(prompter, charts, dir.Path(), dir.File("list.txt"), batch), LevelListOutcome::NoCharts);
  EXPECT_EQ(ExportLevelList(prompter, dir.File("empty"), dir.Path(), dir.File("list.txt"), batch),
            LevelListOutcome::Refused);
  EXPECT_FALSE(fs::exists(dir.File("list.txt")));
}

TEST_F(FolderBatch, ListThatCannotBeWrittenIsReported) {
  WriteChart(Chart("a.tvn"), "A", 1);
  FolderBatchResult batch;
  EXPECT_EQ(ExportLevelList(prompter, charts, dir.Path(), dir.File("missing/list.txt"), batch),
            LevelListOutcome::WriteFailed);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Error");
}

TEST_F(FolderBatch, MoreThanAThousandChartsAreRefused) {
  for (size_t i = 0; i <= MAX_BATCH_CHARTS; ++i) WriteWholeFile(Chart(std::to_string(i) + ".tvn"), {});
  WriteChart(Chart("real.tvn"), "Real", 1);
  const std::vector<uint8_t> before = ReadWholeFile(Chart("real.tvn"));
  FolderBatchResult batch;
  EXPECT_EQ(ExportLevelList(prompter, charts, dir.Path(), dir.File("list.txt"), batch), LevelListOutcome::Refused);
  EXPECT_EQ(batch.status, FolderBatchStatus::TooManyCharts);
  EXPECT_EQ(batch.found, MAX_BATCH_CHARTS + 2);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Error");
  EXPECT_NE(prompter.messages[0].text.find("1000"), std::string::npos);
  EXPECT_EQ(ReadWholeFile(Chart("real.tvn")), before);
  EXPECT_FALSE(fs::exists(dir.File("list.txt")));
}

TEST_F(FolderBatch, ResaveWritesEachChartWithItsOwnSamples) {
  // Two charts with libraries of their own; one names its sample files in a path list, the
  // other's samples come from its library alone.
  const std::string demo = std::string(BEATDESK_SOURCE_DIR) + "/data/demo/";
  fs::create_directory(Chart("listed"));
  fs::copy(demo, Chart("listed"), fs::copy_options::recursive);
  fs::create_directory(Chart("alone"));
  fs::copy_file(demo + "demo.tvn", Chart("alone/demo.tvn"));
  fs::copy_file(demo + "demo.tvm", Chart("alone/demo.tvm"));
  auto samplesOf = [](const std::string& path) {
    Song song;
    FormatError error;
    EXPECT_TRUE(FormatRegistry::Standard().ForReading(path).format->ReadSong(path, song, error)) << error.Text();
    return song.samples.size();
  };
  const size_t samples = samplesOf(Chart("listed/demo.tvn"));
  ASSERT_GT(samples, 0u);

  const fs::path before = fs::current_path();
  for (const char* folder : {"listed", "alone"}) {
    SCOPED_TRACE(folder);
    prompter.messages.clear();
    const FolderBatchResult r = ResaveFolder(prompter, Chart(folder), dir.Path());
    EXPECT_EQ(fs::current_path(), before);
    ASSERT_EQ(r.Count(), 1u);
    EXPECT_TRUE(r.notSaved.empty());
    const std::string chart = r.paths[0];
    EXPECT_EQ(samplesOf(chart), samples);
    const bool alone = std::string(folder) == "alone";
    EXPECT_EQ(r.withoutPathList.size(), alone ? 1u : 0u);
    // The notice is a message of the batch (the caller gathers them), and the report lies
    // beside the chart.
    ASSERT_EQ(prompter.messages.size(), alone ? 1u : 0u);
    if (alone) {
      EXPECT_EQ(prompter.messages[0].text.rfind("Because this file way material", 0), 0u);
    }
    EXPECT_EQ(fs::exists(Chart(std::string(folder) + "/NoPath.inf")), alone);
    EXPECT_FALSE(fs::exists(before / "NoPath.inf"));
  }
}

TEST(LevelList, FormatAndOrder) {
  auto header = [](const std::string& title, uint16_t easy, uint16_t normal, uint16_t hard) {
    ChartHeader h;
    h.SetTitle(title);
    h.SetLevelNumber(0, easy);
    h.SetLevelNumber(1, normal);
    h.SetLevelNumber(2, hard);
    return h;
  };
  // Equal Hard levels end in the order the exchange sort leaves them, not the order found.
  std::vector<ChartHeader> headers = {header("A", 1, 2, 5), header("B", 1, 2, 9), header("C", 1, 2, 5),
                                      header("D", 1, 2, 9)};
  SortByHardLevel(headers);
  std::string order;
  for (const ChartHeader& h : headers) order += h.Title();
  EXPECT_EQ(order, "BDCA");

  const std::string longTitle = "A Title Of Thirty Characters..";
  const std::string text = FormatLevelList({header(longTitle, 12, 345, 65535)});
  EXPECT_EQ(text, std::string(28, ' ') + "Easy  Normal  Hard\r\n" + longTitle + " :  12   345   65535\r\n");
}

}  // namespace
