// The Rate.txt reader on arbitrary bytes, and the analysis with whatever it accepts: whatever
// the file holds, the parameters stay inside the limits the arithmetic needs.

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "Chart.h"
#include "DifficultyAnalysis.h"
#include "RateParams.h"

namespace {
Chart& SmallChart() {
  static std::unique_ptr<Chart> doc = [] {
    auto d = std::make_unique<Chart>();
    d->m_header.SetBpm(150.0f);
    for (int cell = 0; cell < 3; ++cell)
      for (int lane = 0; lane < 3; ++lane) {
        CellChannel& rec = d->MutableRecord(0, RecordIndex(cell, FIRST_LANE_CHANNEL + lane));
        rec.division = 4;
        rec.ticks[48 * lane] = WithNoteKind(1, lane == 1 ? NOTE_KIND_LONG_START : NOTE_KIND_PLAIN);
      }
    d->m_header.SetNoteCount(0, 9);
    d->m_header.SetLastCell(0, 2);
    return d;
  }();
  return *doc;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RateParams p;
  std::string problem;
  if (!ParseRateText(reinterpret_cast<const char*>(data), size, p, problem) && (problem.empty() || !(p == RateParams{})))
    std::abort();  // a refusal says why and changes nothing
  if (p.topCellCount < 1 || p.ratingScale == 0.0f || p.tempoBase == 0.0f) std::abort();
  for (float v : {p.noteCountWeight, p.densityWeight, p.changeWeight, p.sdWeight, p.ratingOffset,
                  p.ratingScale, p.ratingShift, p.tempoBase, p.followFactor, p.longNoteFactor})
    if (!std::isfinite(v)) std::abort();
  const DifficultyRating rating = RateChart(SmallChart(), p);
  if (rating.levelNumbers[0] == 0) std::abort();  // nine notes over three cells always rate
  return 0;
}
