/*
 * Gives each finding code its severity from one table and keeps the per-code and per-severity
 * counts that let a FindingList list at most MAX_LISTED findings of a code while still counting
 * all of them. A code's row in CODES indexes m_codeCounts, and codes not in the table share the
 * row just after the last. Take and the Add overloads count and list, CountUnlisted only counts,
 * and Append replays a later list into this one.
 */
#include "Finding.h"

#include <cstring>
#include <iterator>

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
    {finding::MIX_CLIPS, Severity::WARNING},
    {finding::NOTE_IN_LONG_NOTE, Severity::ERROR},
};
// Strictly below 32, so that the shared row for unknown codes, at index std::size(CODES), still
// fits in the 32 entries of m_codeCounts.
static_assert(std::size(CODES) < 32);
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

// The code's row in CODES (the last row + 1 for a code not in the table).
static size_t RowOf(const char* code) {
  // The checks pass the table's own pointers: found without comparing text.
  for (size_t i = 0; i < std::size(CODES); ++i)
    if (code == CODES[i].code) return i;
  // The second pass compares text, for codes that arrive as copies, such as the c_str() of a
  // Finding's std::string code.
  size_t i = 0;
  for (; i < std::size(CODES); ++i)
    if (std::strcmp(code, CODES[i].code) == 0) break;
  return i;
}

Severity SeverityOf(const std::string& code) {
  const size_t row = RowOf(code.c_str());
  return row < std::size(CODES) ? CODES[row].severity : Severity::INFO;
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
  // Severity's order (ERROR, WARNING, INFO) gives the indexes 0, 1 and 2.
  for (const Finding& f : findings) ++counts[static_cast<size_t>(f.severity)];
  return counts;
}

bool FindingList::Take(const char* code) {
  const size_t row = RowOf(code);
  // The finding is counted in its row and its severity even when it is not listed. For example,
  // the 1001st finding of a code makes n 1001, which is above MAX_LISTED, so it sets m_truncated
  // and returns false.
  const int n = ++m_codeCounts[row];
  ++m_counts[static_cast<size_t>(row < std::size(CODES) ? CODES[row].severity : Severity::INFO)];
  if (n <= MAX_LISTED) return true;
  m_truncated = true;
  return false;
}

bool FindingList::HasRoom(const char* code) const { return m_codeCounts[RowOf(code)] < MAX_LISTED; }

void FindingList::CountUnlisted(const char* code, int n) {
  if (n <= 0) return;
  const size_t row = RowOf(code);
  m_codeCounts[row] += n;
  m_counts[static_cast<size_t>(row < std::size(CODES) ? CODES[row].severity : Severity::INFO)] += n;
  m_truncated = true;
}

void FindingList::Append(FindingList&& later) {
  // Start from the later list's full counts and subtract each finding it listed, leaving those it
  // only counted. If it counted 1200 of a code and listed 1000, then 200 remain, and these are
  // added after the 1000 are re-added here.
  std::array<int, 32> unlisted = later.m_codeCounts;
  for (Finding& f : later.m_listed) {
    --unlisted[RowOf(f.code.c_str())];
    Add(std::move(f));
  }
  for (size_t row = 0; row < std::size(CODES); ++row) CountUnlisted(CODES[row].code, unlisted[row]);
  const size_t other = std::size(CODES);
  // The shared row has no code to pass to CountUnlisted, so its count is added here directly, as
  // INFO.
  if (unlisted[other] > 0) {
    m_codeCounts[other] += unlisted[other];
    m_counts[static_cast<size_t>(Severity::INFO)] += unlisted[other];
    m_truncated = true;
  }
  // Emptied so that the findings moved here cannot be added a second time.
  later = FindingList();
}

void FindingList::Add(Finding f) {
  if (Take(f.code.c_str())) m_listed.push_back(std::move(f));
}

std::map<std::string, int> FindingList::CodeCounts() const {
  std::map<std::string, int> counts;
  for (size_t i = 0; i < std::size(CODES); ++i)
    if (m_codeCounts[i] > 0) counts[CODES[i].code] = m_codeCounts[i];
  if (m_codeCounts[std::size(CODES)] > 0) counts["other"] = m_codeCounts[std::size(CODES)];
  return counts;
}
