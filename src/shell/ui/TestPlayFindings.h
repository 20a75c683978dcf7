#pragma once
// The check list's rows for the marks a test play left in the chart: per cell, how many notes
// were missed ("play: missed 3 notes in cell 12") and how many were hit BAD, in the interface's
// language, at the level and cell they name (a double click goes there). Their codes are kept
// as they stand in both languages (the catalogues list them as their own translation), so the
// list shows these messages with their counts rather than a text for the code.

#include <vector>

#include "Finding.h"

class PlayMarks;

namespace finding {
inline constexpr const char* PLAY_MISSED = "play-missed";
inline constexpr const char* PLAY_BAD = "play-bad";
}  // namespace finding

// The rows of `marks` (none when null or empty), in cell order.
std::vector<Finding> TestPlayFindings(const PlayMarks* marks);
// Adds them after the check's own findings.
void AppendTestPlayFindings(const PlayMarks* marks, std::vector<Finding>& findings);
