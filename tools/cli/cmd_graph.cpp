// graph: a picture of how busy the three levels of a chart are, cell by cell.

#include <iostream>

#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "DensityGraph.h"
#include "DifficultyAnalysis.h"
#include "Json.h"

namespace {

int RunGraph(const CliInput& args);

// width takes an integer value PX; the help text's range matches GraphLayout's MIN_WIDTH and
// MAX_WIDTH.
CliCommand graphCommand("graph", {"CHART", "OUT.png"}, {{"width", "PX"}},
                        "Draw the notes per cell of the three levels side by side (lanes and background "
                        "channels apart, cell 0 at the bottom), each with its level number and six difficulty "
                        "measures (the analysis of the chart as loaded, with Rate.txt of the current folder), "
                        "and write it as a PNG picture PX pixels wide (600 when not given; 360 to 8000).",
                        RunGraph);

// width starts at 600, the value the help text gives for an absent option; a bad value is a usage
// error with its reason.
int RunGraph(const CliInput& args) {
  int width = 600;
  std::string reason;
  if (!CliIntOption(args, "width", GraphLayout::MIN_WIDTH, GraphLayout::MAX_WIDTH, width, reason))
    return CliUsageError(graphCommand, reason);

  // The chart loads before the output check, because the tuning file's path comes from the
  // document's work folder.
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  InputFiles inputs;
  AddChartInputs(inputs, args[0]);
  // Rate.txt counts as an input, so OUT.png may not replace it.
  inputs.Add(RateFilePath(chart.doc->m_szWorkDir), "the tuning file");
  if (RefuseOutputsOverInputs(inputs, {args[1]})) return 1;
  const CBeatDeskDoc& doc = *chart.doc;
  // The rating's level numbers and its MEASURE_COUNT measures per level become the picture's
  // labels.
  const DifficultyRating rating = RateChart(doc.GetChart(), doc.m_szWorkDir);
  GraphLabels labels;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    labels.levelNumber[level] = rating.levelNumbers[level];
    for (int m = 0; m < MEASURE_COUNT; ++m) labels.measures[level][m] = rating.Measure(level, m);
  }
  const RgbImage image = DrawDensityGraph(doc.GetChart(), labels, width);
  std::string error;
  if (!WritePngFile(args[1], image, error)) return CliFail("cannot write " + args[1] + ": " + error);

  JsonWriter json(std::cout);
  json.BeginObject().Field("written", args[1]).Field("width", image.Width()).Field("height", image.Height());
  json.Key("cells").BeginArray();
  // The cells value for each level is the size of what LevelDensity returns for it.
  for (int level = 0; level < LEVEL_COUNT; ++level) json.Int(static_cast<int64_t>(LevelDensity(doc.GetChart(), level).size()));
  json.EndArray().EndObject();
  return 0;
}

}  // namespace
