/*
 * Turns the source's clock into the chart's tempo entries. Anchor ticks are gathered from the
 * clock's points. Each span between neighbouring anchors gets the tempo that makes its tick count
 * last exactly the source's seconds. An entry is kept only at tick 0 and where that tempo changes.
 */
#include "BmsTempoMap.h"

#include <cmath>
#include <set>

#include "ChartTypes.h"

namespace {
constexpr float MAX_TEMPO = 999.0f;

// Finds the last measure whose start is at or before the tick, by a linear scan; it only names a
// measure in an error.
int MeasureOfFlat(const BmsLayout& layout, int64_t flat) {
  int found = 0;
  for (int m = 0; m < layout.MeasureCount(); ++m)
    if (layout.MeasureAt(m).start <= Ratio(flat)) found = m;
  return found;
}
}  // namespace

bool PlanBmsTempos(const BmsLayout& layout, const BmsClock& clock, int64_t endFlat, bool clamp,
                   std::vector<BmsTempoStep>& steps, bool& clamped, std::string& error) {
  std::set<int64_t> anchors{0};
  for (const BmsClock::Point& p : clock.Points()) {
    const int64_t below = p.flat.Floor();
    anchors.insert(below);
    // A point on a whole tick without a stop needs one anchor. A fractional point, or a stop, also
    // anchors the next tick, so that the stop's time falls inside a one-tick span.
    anchors.insert(p.flat.IsWhole() && !p.stop ? below : below + 1);
  }
  int64_t last = *anchors.rbegin();
  // The end anchor lies at least one past the last, so at least one span exists.
  anchors.insert(std::max(endFlat, last + 1));

  steps.clear();
  clamped = false;
  float inForce = 0.0f;
  for (auto it = anchors.begin(); std::next(it) != anchors.end(); ++it) {
    const int64_t a = *it, b = *std::next(it);
    const double seconds = clock.SecondsAt(Ratio(b)) - clock.SecondsAt(Ratio(a));
    // Converts ticks over seconds into beats per minute: TICKS_PER_BEAT ticks in 0.5 s give
    // 60·T/(T·0.5) = 120.
    float bpm = static_cast<float>(60.0 * static_cast<double>(b - a) / (TICKS_PER_BEAT * seconds));
    // Zero seconds give infinity, which clamping turns into 999; NaN, or a tempo at or below 0,
    // fails even with clamping.
    if (!(bpm > 0.0f) || !(bpm < 1000.0f) || !std::isfinite(bpm)) {
      if (!clamp || !(bpm >= 1000.0f)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.6g", static_cast<double>(bpm));
        error = std::string("a tempo of ") + text + " at measure " + std::to_string(MeasureOfFlat(layout, a)) +
                " is beyond what the chart holds (above 0, below 1000)";
        return false;
      }
      bpm = MAX_TEMPO;
      clamped = true;
    }
    if (a == 0 || bpm != inForce) steps.push_back(BmsTempoStep{a, bpm});
    inForce = bpm;
  }
  return true;
}
