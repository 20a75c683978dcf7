#include "ChartChecks.h"

std::vector<Finding> CheckChart(const Chart& chart, const SampleView& samples, const RateParams& rate) {
  std::vector<Finding> out;
  CheckHeader(chart, rate, out);
  SampleUse use;
  for (int level = 0; level < LEVEL_COUNT; ++level) CheckLevelEntries(chart, level, samples, use, out);
  CheckSamples(samples, use, out);
  return out;
}
