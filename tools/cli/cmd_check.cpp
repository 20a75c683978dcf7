// check: what is wrong or worth knowing about a chart and its samples.

#include <iostream>
#include <memory>

#include "ChartChecks.h"
#include "ChartCli.h"
#include "CliCommand.h"
#include "Json.h"
#include "RecordingAudioBackend.h"
#include "SampleView.h"
#include "SoundWorkspace.h"

namespace {

int RunCheck(const CliArgs& args);

// This command uses the CliArgs form with a usage string, so RunCheck takes its own options out of
// the argument list.
CliCommand checkCommand("check", "CHART [--rate FILE] [--strict]",
                        "Check a chart loaded with its sound library as the editor loads it, and print the "
                        "findings with their stable codes and the count per severity. Exit 0 when the check "
                        "ran, whatever it found; with --strict, exit 4 when any error was found. The tuning "
                        "file for the level numbers is FILE, or Rate.txt in the current folder.",
                        RunCheck);

// Kept apart from the 1 returned when the chart does not load, so a script can tell findings from
// a failed run.
constexpr int EXIT_ERRORS_FOUND = 4;

// Writes the code, the severity name and the message, then only the location fields that are set.
// A negative level, cell, channel, tick or slot is left out, and slots appears only when sameSlots
// has entries.
void WriteFinding(JsonWriter& json, const Finding& f) {
  json.BeginObject().Field("code", f.code).Field("severity", SeverityName(f.severity)).Field("message", f.message);
  if (f.level >= 0) json.Field("level", f.level);
  if (f.cell >= 0) json.Field("cell", f.cell);
  if (f.channel >= 0) json.Field("channel", f.channel);
  if (f.tick >= 0) json.Field("tick", f.tick);
  if (f.slot >= 0) json.Field("slot", f.slot);
  if (!f.sameSlots.empty()) {
    json.Key("slots").BeginArray();
    for (int s : f.sameSlots) json.Int(s);
    json.EndArray();
  }
  json.EndObject();
}

// Works on a copy so that options can be removed from it. Once --rate and --strict are taken,
// exactly one argument, the chart, must remain.
int RunCheck(const CliArgs& arguments) {
  CliArgs args = arguments;
  std::string rateFile;
  if (!CliTakeOption(args, "--rate", rateFile)) return CliUsageError(checkCommand);
  const bool strict = CliTakeFlag(args, "--strict");
  if (args.size() != 1) return CliUsageError(checkCommand);

  CliChart chart;
  // The default tuning file is found from the document's work folder before any chart loads. A
  // file given with --rate is then read into rate, and one that cannot be read stops the run.
  RateParams rate = LoadRateParams(RateFilePath(chart.doc->m_szWorkDir));
  if (!rateFile.empty() && !ReadRateFile(rateFile, rate)) return CliFail("cannot read tuning file " + rateFile);
  // Audio goes to a RecordingAudioBackend with its call log off, and the workspace's messages go
  // to standard error.
  SoundWorkspace sound(chart.prompter,
                       std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF), std::cerr);
  if (!chart.Load(args[0], &sound.Library())) return 1;

  const std::vector<Finding> findings = CheckChartAndFiles(
      args[0], chart.doc->GetChart(), CatalogueSampleView(sound.Catalogues()), sound.Library().LastLoad(), rate);
  // counts is indexed by the numeric value of Severity, as the loop below and the exit test also
  // assume.
  const std::array<int, 3> counts = CountBySeverity(findings);

  JsonWriter json(std::cout);
  json.BeginObject().Field("chart", args[0]).Key("findings").BeginArray();
  for (const Finding& f : findings) WriteFinding(json, f);
  json.EndArray().Key("counts").BeginObject();
  for (Severity s : {Severity::ERROR, Severity::WARNING, Severity::INFO})
    json.Field(SeverityName(s), counts[static_cast<size_t>(s)]);
  json.EndObject().EndObject();
  // Without --strict the exit is 0 whatever was found. With --strict, two errors give 4.
  return strict && counts[static_cast<size_t>(Severity::ERROR)] > 0 ? EXIT_ERRORS_FOUND : 0;
}

}  // namespace
