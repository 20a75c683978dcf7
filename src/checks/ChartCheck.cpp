#include "ChartChecks.h"

#include <future>
#include <system_error>

#include "MixClips.h"

namespace {
// The chart's own checks: its header, every level's entries, and its samples.
void CheckChartInto(const Chart& chart, const SampleView& samples, const RateParams& rate, FindingList& out,
                    MixClipsMemo* memo = nullptr) {
  // The header's check (a recount and a rating of its own copy of the chart) runs beside the
  // walk of the levels, and its findings come first, as if it had run first. Both read the
  // chart and the samples only.
  std::future<void> header;
  try {
    header = std::async(std::launch::async, [&] { CheckHeader(chart, rate, out); });
  } catch (const std::system_error&) {
    CheckHeader(chart, rate, out);  // no thread to be had: one after the other
  }
  FindingList entries;
  SampleUse use;
  for (int level = 0; level < LEVEL_COUNT; ++level) CheckLevelEntries(chart, level, samples, use, entries);
  if (header.valid()) header.get();
  out.Append(std::move(entries));
  CheckSamples(samples, use, out);
  CheckMixClips(chart, samples, out, memo);
}
}  // namespace

FindingList CheckChartList(const Chart& chart, const SampleView& samples, const RateParams& rate) {
  FindingList out;
  CheckChartInto(chart, samples, rate, out);
  return out;
}

FindingList CheckChartAndFilesList(const std::string& chartPath, const Chart& chart, const SampleView& samples,
                                   const LibraryLoadResult& load, const RateParams& rate, MixClipsMemo* memo) {
  FindingList out;
  const std::string problem = LibraryNameProblem(chart.m_header);
  if (!problem.empty())
    out.Add(MakeFinding(finding::LIBRARY_MISSING, problem));
  else
    for (Finding& f : CheckLibraryFiles(LibraryBesideChart(chartPath, chart.m_header), load)) out.Add(std::move(f));
  CheckChartInto(chart, samples, rate, out, memo);
  return out;
}

std::vector<Finding> CheckChart(const Chart& chart, const SampleView& samples, const RateParams& rate) {
  return CheckChartList(chart, samples, rate).TakeListed();
}

std::vector<Finding> CheckChartAndFiles(const std::string& chartPath, const Chart& chart,
                                        const SampleView& samples, const LibraryLoadResult& load,
                                        const RateParams& rate) {
  return CheckChartAndFilesList(chartPath, chart, samples, load, rate).TakeListed();
}
