// check: what is wrong or worth knowing about a chart and its samples.

#include <iostream>
#include <memory>

#include "ChartChecks.h"
#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "Json.h"
#include "RecordingAudioBackend.h"
#include "SampleView.h"
#include "SoundWorkspace.h"

namespace {

int RunCheck(const CliInput& args);

CliCommand checkCommand("check", {"CHART"}, {{"rate", "FILE"}, {"strict"}},
                        "Check a chart loaded with its sound library as the editor loads it, and print the "
                        "findings with their stable codes and the count per severity. Exit 0 when the check "
                        "ran, whatever it found; with --strict, exit 4 when any error was found. The tuning "
                        "file for the level numbers is FILE, or Rate.txt in the current folder. At most 1,000 "
                        "findings of each code are listed; \"countsByCode\" gives every code's true count and "
                        "\"truncated\" says whether any was cut. The sound library must be a file in the "
                        "chart's folder.",
                        RunCheck);

constexpr int EXIT_ERRORS_FOUND = 4;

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

int RunCheck(const CliInput& args) {
  const bool strict = args.Has("strict");
  CliChart chart;
  RateParams rate = LoadRateParams(RateFilePath(chart.doc->m_szWorkDir));
  std::string error;
  if (args.Has("rate") && !ReadTuningFile(args.Value("rate"), rate, error)) return CliFail(error);
  SoundWorkspace sound(chart.prompter,
                       std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF), std::cerr);
  if (!chart.Load(args[0], &sound.Library())) return 1;

  const FindingList findings = CheckChartAndFilesList(
      args[0], chart.doc->GetChart(), CatalogueSampleView(sound.Catalogues()), sound.Library().LastLoad(), rate);
  const std::array<int, 3>& counts = findings.Counts();

  JsonWriter json(std::cout);
  json.BeginObject().Field("chart", args[0]).Key("findings").BeginArray();
  for (const Finding& f : findings.Listed()) WriteFinding(json, f);
  json.EndArray().Key("counts").BeginObject();
  for (Severity s : {Severity::ERROR, Severity::WARNING, Severity::INFO})
    json.Field(SeverityName(s), counts[static_cast<size_t>(s)]);
  json.EndObject().Key("countsByCode").BeginObject();
  for (const auto& [code, n] : findings.CodeCounts()) json.Field(code.c_str(), n);
  json.EndObject().Field("truncated", findings.Truncated()).EndObject();
  return strict && counts[static_cast<size_t>(Severity::ERROR)] > 0 ? EXIT_ERRORS_FOUND : 0;
}

}  // namespace
