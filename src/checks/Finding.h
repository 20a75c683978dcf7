#pragma once
// One thing the chart check found. The codes are a contract with scripts (the command-line
// tool prints them as they stand); the message is for people and may change.
//
// Places are optional: -1 means "does not apply". `slot` numbers the samples as the sample bank
// does: 0..999 the W-slots, 1000..1999 the compressed indexes (M-slot k is 1000 + k).

#include <array>
#include <map>
#include <string>
#include <vector>

enum class Severity { ERROR, WARNING, INFO };
const char* SeverityName(Severity severity);  // "error", "warning", "info"

struct Finding {
  std::string code;
  Severity severity = Severity::INFO;
  std::string message;
  int level = -1;
  int cell = -1;
  int channel = -1;
  int tick = -1;
  int slot = -1;
  std::vector<int> sameSlots;  // "slots" in the tool's output (the word is a macro under Qt)
};

// Counts per severity, indexed by Severity.
std::array<int, 3> CountBySeverity(const std::vector<Finding>& findings);

// The findings of a check as it collects them: every finding is counted, but only the first
// MAX_LISTED of each code are kept, so that a chart full of faults gives a list a person can
// read (and the check's memory stays that of its chart).
class FindingList {
 public:
  static constexpr int MAX_LISTED = 1000;

  // Counts a finding of `code`; true when it is to be listed (then Add it), false when its
  // code's list is full (its message need not be made).
  bool Take(const char* code);
  // Counts and keeps `f` when its code's list has room.
  void Add(Finding f);
  // Counts a finding of `code` and keeps the one `make()` gives when there is room.
  template <class Make>
  void Add(const char* code, Make&& make) {
    if (Take(code)) m_listed.push_back(make());
  }

  // Whether the next finding of `code` would be listed.
  bool HasRoom(const char* code) const;
  // Counts `n` findings of `code` that are not listed: for a check that saw HasRoom turn false
  // and counts the rest of a code by itself (without a call per finding).
  void CountUnlisted(const char* code, int n);
  // Adds the findings of a list made after this one's (a later part of the same check), as if
  // they had been added here: listed while their code has room, counted in any case.
  void Append(FindingList&& later);

  const std::vector<Finding>& Listed() const { return m_listed; }
  std::vector<Finding> TakeListed() { return std::move(m_listed); }
  // Every finding, listed or not, per severity (indexed by Severity) and per code.
  const std::array<int, 3>& Counts() const { return m_counts; }
  std::map<std::string, int> CodeCounts() const;
  // True when some code had more findings than are listed.
  bool Truncated() const { return m_truncated; }

 private:
  std::vector<Finding> m_listed;
  std::array<int, 3> m_counts{};
  std::array<int, 32> m_codeCounts{};  // by the code's row in the table of codes
  bool m_truncated = false;
};

// The codes and their severities (one place, so the table and the checks cannot drift apart).
namespace finding {
inline constexpr const char* SILENT_NOTE = "silent-note";
inline constexpr const char* UNUSED_SAMPLE = "unused-sample";
inline constexpr const char* DUPLICATE_SAMPLE = "duplicate-sample";
inline constexpr const char* LONG_NOTE_WITHOUT_END = "long-note-without-end";
inline constexpr const char* LONG_NOTE_WITHOUT_START = "long-note-without-start";
inline constexpr const char* BEYOND_SHORTENED_CELL = "beyond-shortened-cell";
inline constexpr const char* AFTER_LAST_CELL = "after-last-cell";
inline constexpr const char* BAD_TEMPO = "bad-tempo";
inline constexpr const char* BAD_FRACTION = "bad-fraction";
inline constexpr const char* FAST_JACK = "fast-jack";
inline constexpr const char* EMPTY_FIELD = "empty-field";
inline constexpr const char* EMPTY_LEVEL = "empty-level";
inline constexpr const char* STALE_LEVEL_NUMBER = "stale-level-number";
inline constexpr const char* LIBRARY_MISSING = "library-missing";
inline constexpr const char* SAMPLE_SOURCE_MISSING = "sample-source-missing";
inline constexpr const char* MIX_CLIPS = "mix-clips";
inline constexpr const char* NOTE_IN_LONG_NOTE = "note-in-long-note";
}  // namespace finding

// The severity that belongs to a code (INFO for a code not in the table).
Severity SeverityOf(const std::string& code);
// A finding of `code` with its severity and message; places are set by the caller.
Finding MakeFinding(const char* code, std::string message);
