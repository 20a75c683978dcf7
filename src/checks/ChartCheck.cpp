#include "ChartChecks.h"

std::vector<Finding> CheckChart(const Chart& chart, const SampleView& samples, const RateParams& rate) {
  std::vector<Finding> out;
  CheckHeader(chart, rate, out);
  SampleUse use;
  for (int level = 0; level < LEVEL_COUNT; ++level) CheckLevelEntries(chart, level, samples, use, out);
  CheckSamples(samples, use, out);
  return out;
}

std::vector<Finding> CheckChartAndFiles(const std::string& chartPath, const Chart& chart,
                                        const SampleView& samples, const LibraryLoadResult& load,
                                        const RateParams& rate) {
  std::vector<Finding> out = CheckLibraryFiles(LibraryBesideChart(chartPath, chart.m_header), load);
  const std::vector<Finding> rest = CheckChart(chart, samples, rate);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}
