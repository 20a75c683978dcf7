/*
 * Maps offsets to grades through the four windows in `ms`, and checks and parses the
 * comma-separated setting text that ToText writes. GradeName and GradeWeight index their tables by
 * Grade value, so the tables must follow the enum's order.
 */
#include "JudgeWindows.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {
// Offsets within a nanosecond of a window's edge count as on the edge.
constexpr double EDGE_MS = 1e-6;
}  // namespace

const char* GradeName(Grade grade) {
  static constexpr const char* NAMES[GRADE_COUNT] = {"perfect", "great", "good", "bad", "miss"};
  return NAMES[static_cast<int>(grade)];
}

int GradeWeight(Grade grade) {
  static constexpr int WEIGHTS[GRADE_COUNT] = {100, 70, 40, 10, 0};
  return WEIGHTS[static_cast<int>(grade)];
}

std::optional<Grade> JudgeWindows::GradeOf(double offsetMs) const {
  const double distance = std::fabs(offsetMs);
  for (int i = 0; i < 4; ++i)
    if (distance <= ms[static_cast<size_t>(i)] + EDGE_MS) return static_cast<Grade>(i);
  return std::nullopt;
}

bool JudgeWindows::Within(double offsetMs) const { return std::fabs(offsetMs) <= ms[3] + EDGE_MS; }

bool JudgeWindows::Valid() const {
  double before = 0.0;
  for (double w : ms) {
    // `before` starts at 0; the negated comparison also rejects NaN.
    if (!(w > before) || w > 1000.0 || w < 1.0) return false;
    before = w;
  }
  return true;
}

std::string JudgeWindows::ToText() const {
  std::ostringstream out;
  for (size_t i = 0; i < ms.size(); ++i) out << (i ? "," : "") << ms[i];
  return out.str();
}

std::optional<JudgeWindows> JudgeWindows::Parse(const std::string& text) {
  JudgeWindows windows;
  const char* p = text.data();
  const char* end = p + text.size();
  for (size_t i = 0; i < windows.ms.size(); ++i) {
    while (p < end && *p == ' ') ++p;
    // from_chars does not skip leading spaces, so spaces are skipped by hand around each number.
    const auto [next, ec] = std::from_chars(p, end, windows.ms[i]);
    if (ec != std::errc()) return std::nullopt;
    p = next;
    while (p < end && *p == ' ') ++p;
    if (i + 1 < windows.ms.size()) {
      if (p == end || *p != ',') return std::nullopt;
      ++p;
    }
  }
  // Any text after the fourth number is refused.
  if (p != end || !windows.Valid()) return std::nullopt;
  return windows;
}
