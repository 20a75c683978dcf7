#pragma once
// One thing the chart check found. The codes are a contract with scripts (the command-line
// tool prints them as they stand); the message is for people and may change.
//
// Places are optional: -1 means "does not apply". `slot` numbers the samples as the sample bank
// does: 0..999 the W-slots, 1000..1999 the compressed indexes (M-slot k is 1000 + k).

#include <array>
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
}  // namespace finding

// The severity that belongs to a code (INFO for a code not in the table).
Severity SeverityOf(const std::string& code);
// A finding of `code` with its severity and message; places are set by the caller.
Finding MakeFinding(const char* code, std::string message);
