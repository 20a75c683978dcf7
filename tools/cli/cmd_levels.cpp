// levels: the level list of a folder of charts.

#include <unistd.h>

#include <iostream>

#include "AtomicFile.h"
#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "FolderFiles.h"
#include "FormatRegistry.h"
#include "FolderBatch.h"
#include "Json.h"
#include "LevelList.h"
#include "RateParams.h"
#include "TextCodec.h"

namespace {

int RunLevels(const CliInput& args);

CliCommand levelsCommand(
    "levels", {"DIR", "OUT.txt"}, {{"rate", "FILE"}},
    "Rate every .tvn chart of DIR (in the order of their names) and write the level list OUT.txt, hardest "
    "first. OUT.txt may be none of the charts, their companion files or the tuning file. Like the editor's "
    "command, it REWRITES EACH CHART IN PLACE with its new level numbers (sound libraries are neither "
    "loaded nor written). A chart the save check refuses is listed but not saved; a file that does not "
    "load is neither listed nor saved; a chart that ends early is listed (\"damaged\": true) but not rewritten. Exit 1 when no chart could be listed, "
    "or when a listed chart could not be saved (the JSON still lists what was done). The tuning file is FILE, "
    "or Rate.txt in the current folder. When standard error is a terminal, the chart being worked on is shown there.",
    RunLevels);

// "[3/12] song.tvn" on one line of a terminal, rewritten for each chart.
bool ShowStep(size_t index, size_t total, const std::string& path) {
  // "\r" returns to the start of the line and "\033[K" clears the rest of it, so a shorter path
  // leaves no trace of a longer one. index is zero-based: index 2 of 12 shows "[3/12] ".
  std::cerr << "\r\033[K[" << index + 1 << "/" << total << "] " << path << std::flush;
  // Always true, whatever the batch does with the result.
  return true;
}

// A chart is reported saved only when it is in neither notSaved nor damaged.
void WriteResult(const FolderBatchResult& batch, const std::string& list) {
  JsonWriter json(std::cout);
  json.BeginObject().Field("list", list).Field("found", batch.found).Key("charts").BeginArray();
  for (size_t i = 0; i < batch.Count(); ++i) {
    const ChartHeader& h = batch.headers[i];
    bool saved = true, damaged = false;
    // Each chart is matched against the notSaved and damaged paths by exact string, so a path
    // listed in notSaved clears saved, and one listed in damaged sets damaged.
    for (const std::string& p : batch.notSaved) saved = saved && p != batch.paths[i];
    for (const std::string& p : batch.damaged) damaged = damaged || p == batch.paths[i];
    json.BeginObject().Field("file", batch.paths[i]).Field("title", Cp949ToUtf8(h.Title()));
    json.Key("levelNumbers").BeginArray();
    for (int level = 0; level < LEVEL_COUNT; ++level) json.UInt(h.LevelNumber(level));
    // A damaged chart prints saved false even when it is not in notSaved.
    json.EndArray().Field("saved", saved && !damaged).Field("damaged", damaged).EndObject();
  }
  json.EndArray().Key("notLoaded").BeginArray();
  // Files that did not load have no header, so they appear only by path here.
  for (const std::string& p : batch.loadFailed) json.String(p);
  json.EndArray().EndObject();
}

// The charts the batch rewrites, with their companions and the tuning file: OUT.txt is none.
int RefuseListOverInputs(const std::string& folder, const std::string& list, const std::string& rateFile,
                         const std::string& workDir) {
  // Gathers every file the batch may read or rewrite, so the list path can be refused before any
  // chart is touched.
  InputFiles inputs;
  // Charts of every writable extension are gathered, not only .tvn.
  for (const std::string& ext : FormatRegistry::Standard().WritableExtensions()) {
    std::vector<std::string> charts;
    FilesWithExtension(folder, ext, charts);
    for (const std::string& chart : charts) AddChartInputs(inputs, chart);
  }
  // An empty rateFile stands for no --rate, and then the default tuning path under workDir is
  // checked instead.
  inputs.Add(rateFile.empty() ? RateFilePath(workDir) : rateFile, "the tuning file");
  // A clash returns 1 before anything is written.
  if (RefuseOutputsOverInputs(inputs, {list})) return 1;
  // A list that cannot be written at all is found out before any chart is rewritten.
  AtomicFile probe;
  // Opening the list here proves it can be created; a failure ends the command before the batch
  // runs.
  if (!probe.Open(list)) return CliFail("cannot write the level list " + list + ": " + probe.Error() + "; nothing done");
  return 0;
}

int RunLevels(const CliInput& args) {
  // When --rate is absent this is treated as empty, as RefuseListOverInputs expects.
  const std::string rateFile = args.Value("rate");
  // Read only to check the tuning file; ExportLevelList gets the path, not these values.
  RateParams unused;
  std::string error;
  // Only an explicit --rate file is checked here; the default Rate.txt is not read at this point.
  if (args.Has("rate") && !ReadTuningFile(rateFile, unused, error)) return CliFail(error);
  CliChart chart;
  // No chart is loaded into this CliChart; its working folder and prompter are what the batch and
  // the check use.
  if (RefuseListOverInputs(args[0], args[1], rateFile, chart.doc->m_szWorkDir)) return 1;
  FolderBatchResult batch;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  // Without a terminal an empty BatchStep is passed, so no progress is drawn.
  const LevelListOutcome outcome = ExportLevelList(chart.prompter, args[0], chart.doc->m_szWorkDir, args[1], batch,
                                                   rateFile, terminal ? BatchStep(ShowStep) : BatchStep());
  // Clears the progress line only when at least one chart was shown on it.
  if (terminal && batch.processed > 0) std::cerr << "\r\033[K" << std::flush;
  for (const std::string& p : batch.loadFailed)
    std::cerr << "beatdesk-cli: warning: cannot load " << p << "; not listed\n";
  for (const std::string& p : batch.notSaved)
    std::cerr << "beatdesk-cli: warning: " << p << " is listed but was not saved\n";
  for (const std::string& p : batch.damaged)
    std::cerr << "beatdesk-cli: warning: " << p << " ends early; it is listed but not rewritten\n";
  switch (outcome) {
    case LevelListOutcome::Written:
      WriteResult(batch, args[1]);
      // The JSON is printed even when some listed charts were not saved; the exit status is then
      // 1.
      return batch.notSaved.empty() ? 0 : 1;
    case LevelListOutcome::NoCharts:
      return CliFail("no chart to list in " + args[0] + "; no list written");
    case LevelListOutcome::Refused:
      if (batch.status == FolderBatchStatus::FolderUnreadable)
        return CliFail("cannot read folder " + args[0] + ": " + FolderListError(args[0]));
      return CliFail("too many charts in " + args[0] + "; nothing done");
    case LevelListOutcome::WriteFailed:
      // Returns 1 without a further message.
      return 1;  // the batch has said so
    case LevelListOutcome::Cancelled:
      return CliFail("cancelled");
  }
  // Reached only for an outcome value that none of the cases name.
  return 1;
}

}  // namespace
