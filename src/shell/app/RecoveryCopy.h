#pragma once
// A chart copy the editor keeps outside the chart's own folder: a recovery copy written while
// the chart is modified, or an earlier version kept by a save. Each copy is a folder holding
// the chart as "chart.tvn", its sound library under the name the chart's header gives, and
// "copy.info", which says where the chart belongs and when the copy was made. The chart's
// title and notes per level are read from the copy's own header, so they always describe the
// bytes that would be opened.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Chart.h"

namespace RecoveryFiles {
inline constexpr const char* CHART = "chart.tvn";
inline constexpr const char* INFO = "copy.info";
// The library's name in a copy whose chart names none.
inline constexpr const char* DEFAULT_LIBRARY = "chart.tvm";
}  // namespace RecoveryFiles

struct ChartCopyInfo {
  std::string folder;        // the copy's folder
  std::string chartFile;     // folder/chart.tvn, what OpenCopyAs opens
  std::string originalPath;  // the chart's own path (empty: a chart never saved)
  int64_t time = 0;          // when the copy was made, milliseconds since 1970
  std::string title;         // the header's title in UTF-8 (may be empty)
  uint32_t notes[LEVEL_COUNT] = {};
  uint64_t size = 0;  // bytes of the chart and its library together
  // The title, else the original file's name, else "(untitled)".
  std::string DisplayName() const;
};

// Writes copy.info into `folder` (atomically). False when it cannot be written.
bool WriteCopyInfo(const std::string& folder, const std::string& originalPath, int64_t time, std::string& error);
// Reads a copy's description; nothing when the folder holds no complete copy.
std::optional<ChartCopyInfo> ReadCopy(const std::string& folder);
// The header of the chart file at `path`; nothing when it cannot be read whole.
std::optional<ChartHeader> ReadChartHeader(const std::string& path);
// Milliseconds since 1970, now.
int64_t CopyClockNow();
// A file copied (a hard link when the folders share a file system, else the bytes).
bool CopyFileTo(const std::string& from, const std::string& to);
