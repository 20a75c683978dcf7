#include "Finding.h"

#include <cstring>

namespace {
struct CodeRow {
  const char* code;
  Severity severity;
};
constexpr CodeRow CODES[] = {
    {finding::SILENT_NOTE, Severity::ERROR},
    {finding::UNUSED_SAMPLE, Severity::INFO},
    {finding::DUPLICATE_SAMPLE, Severity::INFO},
    {finding::LONG_NOTE_WITHOUT_END, Severity::ERROR},
    {finding::LONG_NOTE_WITHOUT_START, Severity::ERROR},
    {finding::BEYOND_SHORTENED_CELL, Severity::WARNING},
    {finding::AFTER_LAST_CELL, Severity::WARNING},
    {finding::BAD_TEMPO, Severity::ERROR},
    {finding::BAD_FRACTION, Severity::WARNING},
    {finding::FAST_JACK, Severity::WARNING},
    {finding::EMPTY_FIELD, Severity::ERROR},
    {finding::EMPTY_LEVEL, Severity::INFO},
    {finding::STALE_LEVEL_NUMBER, Severity::INFO},
    {finding::LIBRARY_MISSING, Severity::ERROR},
    {finding::SAMPLE_SOURCE_MISSING, Severity::WARNING},
};
}  // namespace

const char* SeverityName(Severity severity) {
  switch (severity) {
    case Severity::ERROR:
      return "error";
    case Severity::WARNING:
      return "warning";
    case Severity::INFO:
      break;
  }
  return "info";
}

Severity SeverityOf(const std::string& code) {
  for (const CodeRow& row : CODES)
    if (code == row.code) return row.severity;
  return Severity::INFO;
}

Finding MakeFinding(const char* code, std::string message) {
  Finding f;
  f.code = code;
  f.severity = SeverityOf(f.code);
  f.message = std::move(message);
  return f;
}

std::array<int, 3> CountBySeverity(const std::vector<Finding>& findings) {
  std::array<int, 3> counts{};
  for (const Finding& f : findings) ++counts[static_cast<size_t>(f.severity)];
  return counts;
}
