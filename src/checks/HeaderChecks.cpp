// The header: what the pre-save check refuses, empty levels, and level numbers that a refresh
// would change.

#include <cmath>
#include <cstdio>

#include "ChartChecks.h"
#include "DifficultyAnalysis.h"
#include "LevelTiming.h"

namespace {
Finding OfLevel(const char* code, std::string message, int level) {
  Finding f = MakeFinding(code, std::move(message));
  f.level = level;
  return f;
}

// The level numbers that Refresh (and so Save) would store: recount, then the analysis.
std::array<uint16_t, LEVEL_COUNT> RefreshedLevelNumbers(const Chart& recounted, const RateParams& rate) {
  return RateChart(recounted, rate).levelNumbers;
}
}  // namespace

void CheckHeader(const Chart& chart, const RateParams& rate, FindingList& out) {
  const ChartHeader& h = chart.m_header;
  if (h.Title().empty()) out.Add(MakeFinding(finding::EMPTY_FIELD, "the title is empty"));
  if (h.Artist().empty()) out.Add(MakeFinding(finding::EMPTY_FIELD, "the artist is empty"));
  if (h.Editor().empty())
    out.Add(MakeFinding(finding::EMPTY_FIELD, "the editor (chart maker) is empty"));
  const float bpm = h.Bpm();
  if (bpm == 0.0f) {
    out.Add(MakeFinding(finding::EMPTY_FIELD, "the BPM is 0"));
  } else if (!UsableTempo(bpm)) {
    char text[80];
    std::snprintf(text, sizeof text, "the header's BPM %g (needs above 0 and below 1000)",
                  static_cast<double>(bpm));
    out.Add(MakeFinding(finding::BAD_TEMPO, text));
  }

  // The counters as a refresh leaves them (entries beyond shortened cells gone), not as stored.
  Chart recounted = chart;
  recounted.Recount();
  const ChartHeader& r = recounted.m_header;
  if (r.NoteCount(0) == 0) out.Add(OfLevel(finding::EMPTY_FIELD, "the Easy level has no notes", 0));
  for (int level = 1; level < LEVEL_COUNT; ++level)
    if (r.NoteCount(level) == 0)
      out.Add(OfLevel(finding::EMPTY_LEVEL,
                            std::string("the ") + LEVEL_NAMES[level] + " level has no notes", level));

  const std::array<uint16_t, LEVEL_COUNT> fresh = RefreshedLevelNumbers(recounted, rate);
  for (int level = 0; level < LEVEL_COUNT; ++level)
    if (fresh[level] != h.LevelNumber(level))
      out.Add(OfLevel(finding::STALE_LEVEL_NUMBER,
                            std::string(LEVEL_NAMES[level]) + " stores level number " +
                                std::to_string(h.LevelNumber(level)) + "; the analysis gives " +
                                std::to_string(fresh[level]),
                            level));
}
