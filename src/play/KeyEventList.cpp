/*
 * Reads key-event text line by line into KeyEvent values and replays them into a JudgeEngine.
 * ParseKeyEvents stops at the first bad line, numbering lines from 1 with blank and comment lines
 * counted. JudgeKeyEvents sorts its own copy by time and finishes with AdvanceTo at infinity, so
 * every remaining note gets judged.
 */
#include "KeyEventList.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The event of one line; an empty string when it is one, else the reason it is not.
std::string ParseLine(std::string_view line, KeyEvent& event) {
  std::string_view fields[3];
  for (int i = 0; i < 3; ++i) {
    // The first two fields end at a comma and the third takes the rest, so an extra comma lands in
    // the third field, which is then rejected as neither down nor up.
    const size_t comma = i < 2 ? line.find(',') : std::string_view::npos;
    if (i < 2 && comma == std::string_view::npos) return "expected seconds,lane,down|up";
    fields[i] = Trimmed(line.substr(0, comma));
    line = i < 2 ? line.substr(comma + 1) : std::string_view();
  }
  const std::string_view secs = fields[0];
  // from_chars rejects a leading '+', so it is skipped here and "+1.5" reads as 1.5.
  const char* begin = secs.data() + (!secs.empty() && secs.front() == '+' ? 1 : 0);
  const auto [end, ec] = std::from_chars(begin, secs.data() + secs.size(), event.seconds);
  // The whole field must be a finite number, so "1.5s" or "inf" is refused.
  if (secs.empty() || ec != std::errc() || end != secs.data() + secs.size() || !std::isfinite(event.seconds))
    return "\"" + std::string(secs) + "\" is no time in seconds";
  if (fields[1].size() != 1 || fields[1][0] < '1' || fields[1][0] > '7')
    return "\"" + std::string(fields[1]) + "\" is no lane (1 to 7)";
  event.lane = fields[1][0] - '1';
  if (fields[2] != "down" && fields[2] != "up") return "\"" + std::string(fields[2]) + "\" is neither down nor up";
  event.down = fields[2] == "down";
  return {};
}

}  // namespace

bool ParseKeyEvents(const std::string& text, std::vector<KeyEvent>& events, std::string& error) {
  // On failure, `events` keeps the events read before the bad line.
  events.clear();
  std::string_view rest(text);
  for (int number = 1; !rest.empty(); ++number) {
    const size_t newline = rest.find('\n');
    const std::string_view line = Trimmed(rest.substr(0, newline));
    rest = newline == std::string_view::npos ? std::string_view() : rest.substr(newline + 1);
    // Skipped lines still advance `number`, so error line numbers match the text.
    if (line.empty() || line.front() == '#') continue;
    KeyEvent event;
    const std::string reason = ParseLine(line, event);
    if (!reason.empty()) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    events.push_back(event);
  }
  return true;
}

void JudgeKeyEvents(JudgeEngine& judge, std::vector<KeyEvent> events) {
  // The stable sort keeps the list order for equal times: a down and an up at 2.0 on one lane run
  // in the order written.
  std::stable_sort(events.begin(), events.end(),
                   [](const KeyEvent& a, const KeyEvent& b) { return a.seconds < b.seconds; });
  for (const KeyEvent& e : events) {
    if (e.down)
      judge.Press(e.lane, e.seconds);
    else
      judge.Release(e.lane, e.seconds);
  }
  // Runs every MISS, held end and autoplay press left after the last event.
  judge.AdvanceTo(std::numeric_limits<double>::infinity());
}
