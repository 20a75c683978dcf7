#pragma once
// Imports one to three charts of the open formats (BMS, BME, BML text; bmson) as one song: the
// charts become the levels Easy, Normal, Hard in the order of their #DIFFICULTY, then
// #PLAYLEVEL, then note count (one chart: Easy), sharing one sample set. The header comes from
// the first level's chart; the level numbers from the difficulty analysis. What had to change
// is listed with stable codes (BmsChanges.h). Nothing is written here: the caller writes the
// song (and the silent sample, when it is used) with the format registry's writer.

#include <functional>
#include <string>
#include <vector>

#include "BmsChanges.h"
#include "BmsLevelMapping.h"
#include "BmsSource.h"
#include "Song.h"

struct BmsImportOptions {
  int randomBranch = 1;     // the branch every #RANDOM takes
  bool clampTempo = false;  // hold tempos of 1000 or more to 999 instead of refusing the chart
  // Where the silent sample for undefined or missing samples is kept; empty: beside the first
  // chart, "<its name>_silence.wav".
  std::string silencePath;
  // The folder whose Rate.txt tunes the level numbers (defaults when it has none).
  std::string rateFolder = ".";
  // Called with the share of the samples read (0..1); returning false cancels the import.
  std::function<bool(double done)> progress;
};

// The reason of an import the progress callback cancelled.
inline constexpr const char* BMS_IMPORT_CANCELLED = "cancelled";

struct BmsImportLevel {
  int level = 0;
  std::string source;
  int notes = 0;
};

struct BmsImportResult {
  Song song;
  std::vector<BmsImportLevel> levels;  // in level order
  std::vector<BmsChange> changes;
  std::vector<BmsLevelResult> placement;  // per level of `levels`
  bool silenceUsed = false;
  std::string silencePath;
};

// Writes the silent sample beside the imported chart when some note plays it (the song's path
// list names it there). False with the reason when it cannot be written.
bool WriteImportCompanions(const BmsImportResult& result, std::string& error);

// The text of a change as shown: its message with the count when it happened more than once.
std::string BmsChangeText(const BmsChange& change);

// Reads one chart file of the open formats (by its extension: .bmson is JSON, .pms is refused).
bool ReadOpenChart(const std::string& path, const BmsImportOptions& options, BmsSource& out, std::string& error);

// Reads a chart's bytes (found at `path`): bmson when the extension says so or the bytes begin
// with '{', else BMS text.
bool ReadOpenChartBytes(const std::string& bytes, const std::string& path, const BmsImportOptions& options,
                        BmsSource& out, std::string& error);

// The song of sources already read (one to three).
bool ImportOpenSources(std::vector<BmsSource> sources, const BmsImportOptions& options, BmsImportResult& out,
                       std::string& error);

// False with the reason (naming the file) when an input cannot be read, has no playable notes,
// or is beyond the chart's limits.
bool ImportOpenCharts(const std::vector<std::string>& paths, const BmsImportOptions& options, BmsImportResult& out,
                      std::string& error);
