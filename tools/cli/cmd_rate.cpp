// rate: the difficulty analysis of one chart.

#include <iostream>

#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "DifficultyAnalysis.h"
#include "Json.h"

namespace {

int RunRate(const CliInput& args);

CliCommand rateCommand("rate", {"CHART"}, {{"rate", "FILE"}},
                       "Rate the three levels of a chart as loaded (no recount first) and print the six "
                       "measures and the level number of each. The tuning file is FILE, or Rate.txt in the "
                       "current folder (the defaults when there is none).",
                       RunRate);

int RunRate(const CliInput& args) {
  const std::string rateFile = args.Value("rate");
  // Default-constructed; filled and used only when --rate is given.
  RateParams params;
  std::string error;
  // A bad --rate file fails before the chart is loaded.
  if (args.Has("rate") && !ReadTuningFile(rateFile, params, error)) return CliFail(error);

  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  const CBeatDeskDoc& doc = *chart.doc;
  // Without --rate, Rate.txt of the working folder, as the editor reads it.
  const DifficultyRating rating =
      !args.Has("rate") ? RateChart(doc.GetChart(), doc.m_szWorkDir) : RateChart(doc.GetChart(), params);

  JsonWriter json(std::cout);
  json.BeginObject().Key("levels").BeginArray();
  // One object per level: MEASURE_COUNT floats, then that level's number.
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    json.BeginObject().Key("measures").BeginArray();
    for (int m = 0; m < MEASURE_COUNT; ++m) json.Float(rating.Measure(level, m));
    json.EndArray().Field("levelNumber", rating.levelNumbers[level]).EndObject();
  }
  json.EndArray().EndObject();
  return 0;
}

}  // namespace
