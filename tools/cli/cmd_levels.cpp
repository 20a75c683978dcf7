// levels: the level list of a folder of charts.

#include <unistd.h>

#include <iostream>

#include "ChartCli.h"
#include "CliCommand.h"
#include "FolderBatch.h"
#include "Json.h"
#include "LevelList.h"
#include "RateParams.h"
#include "TextCodec.h"

namespace {

int RunLevels(const CliArgs& args);

CliCommand levelsCommand(
    "levels", "DIR OUT.txt [--rate FILE]",
    "Rate every .tvn chart of DIR and write the level list OUT.txt, hardest first. Like the editor's "
    "command, it REWRITES EACH CHART IN PLACE with its new level numbers (sound libraries are neither "
    "loaded nor written). A chart the save check refuses is listed but not saved; a file that does not "
    "load is neither listed nor saved; a chart that ends early is listed (\"damaged\": true) but not rewritten. Exit 1 when no chart could be listed, "
    "or when a listed chart could not be saved (the JSON still lists what was done). The tuning file is FILE, "
    "or Rate.txt in the current folder. When standard error is a terminal, the chart being worked on is shown there.",
    RunLevels);

// "[3/12] song.tvn" on one line of a terminal, rewritten for each chart.
bool ShowStep(size_t index, size_t total, const std::string& path) {
  std::cerr << "\r\033[K[" << index + 1 << "/" << total << "] " << path << std::flush;
  return true;
}

void WriteResult(const FolderBatchResult& batch, const std::string& list) {
  JsonWriter json(std::cout);
  json.BeginObject().Field("list", list).Field("found", batch.found).Key("charts").BeginArray();
  for (size_t i = 0; i < batch.Count(); ++i) {
    const ChartHeader& h = batch.headers[i];
    bool saved = true, damaged = false;
    for (const std::string& p : batch.notSaved) saved = saved && p != batch.paths[i];
    for (const std::string& p : batch.damaged) damaged = damaged || p == batch.paths[i];
    json.BeginObject().Field("file", batch.paths[i]).Field("title", Cp949ToUtf8(h.Title()));
    json.Key("levelNumbers").BeginArray();
    for (int level = 0; level < LEVEL_COUNT; ++level) json.UInt(h.LevelNumber(level));
    json.EndArray().Field("saved", saved && !damaged).Field("damaged", damaged).EndObject();
  }
  json.EndArray().Key("notLoaded").BeginArray();
  for (const std::string& p : batch.loadFailed) json.String(p);
  json.EndArray().EndObject();
}

int RunLevels(const CliArgs& arguments) {
  CliArgs args = arguments;
  std::string rateFile;
  if (!CliTakeOption(args, "--rate", rateFile) || args.size() != 2) return CliUsageError(levelsCommand);
  RateParams unused;
  if (!rateFile.empty() && !ReadRateFile(rateFile, unused))
    return CliFail("cannot read tuning file " + rateFile);

  CliChart chart;
  ChartFileContext ctx = chart.Context();
  FolderBatchResult batch;
  const bool terminal = isatty(STDERR_FILENO) != 0;
  const LevelListOutcome outcome =
      ExportLevelList(*chart.doc, ctx, args[0], args[1], batch, rateFile, terminal ? BatchStep(ShowStep) : BatchStep());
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
      return batch.notSaved.empty() ? 0 : 1;
    case LevelListOutcome::NoCharts:
      return CliFail("no chart to list in " + args[0] + "; no list written");
    case LevelListOutcome::Refused:
      if (batch.status == FolderBatchStatus::FolderUnreadable)
        return CliFail("cannot read folder " + args[0]);
      return CliFail("too many charts in " + args[0] + "; nothing done");
    case LevelListOutcome::WriteFailed:
      return CliFail("cannot write " + args[1]);
    case LevelListOutcome::Cancelled:
      return CliFail("cancelled");
  }
  return 1;
}

}  // namespace
