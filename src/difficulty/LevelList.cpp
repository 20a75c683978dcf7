/*
 * Turns rated chart headers into the level list text and writes it. Each line pads the title to 25
 * columns, adds the three level numbers in fixed widths and ends with CR LF. SortByHardLevel,
 * FormatLevelList and WriteLevelList run in that order inside ExportLevelList. ExportLevelList
 * first runs the folder batch without sound libraries, then lists only a batch that finished
 * uncancelled with at least one header.
 */
#include "LevelList.h"

#include <cstdio>
#include <utility>

#include "AtomicFile.h"
#include "Prompter.h"

namespace {
constexpr int HARD = 2;
constexpr const char* LINE_END = "\r\n";

std::string Line(const ChartHeader& h) {
  const std::string title = h.Title();
  char numbers[64];
  // The widths 3, 6 and 8 put the numbers under the "Easy  Normal  Hard" heading that
  // FormatLevelList writes.
  std::snprintf(numbers, sizeof numbers, " : %3d%6d%8d", h.LevelNumber(0), h.LevelNumber(1),
                h.LevelNumber(2));
  // A 10-character title gets 15 spaces; one of 25 or more gets none.
  const std::string padding(title.size() < 25 ? 25 - title.size() : 0, ' ');
  return padding + title + numbers + LINE_END;
}
}  // namespace

void SortByHardLevel(std::vector<ChartHeader>& headers) {
  // Swaps whenever a later header is strictly harder. Levels 5, 9, 7 become 9, 5, 7 and then 9, 7,
  // 5; equal levels are never swapped past each other.
  for (size_t i = 0; i < headers.size(); ++i)
    for (size_t j = i + 1; j < headers.size(); ++j)
      if (headers[j].LevelNumber(HARD) > headers[i].LevelNumber(HARD)) std::swap(headers[i], headers[j]);
}

std::string FormatLevelList(const std::vector<ChartHeader>& headers) {
  std::string text = std::string(28, ' ') + "Easy  Normal  Hard" + LINE_END;
  for (const ChartHeader& h : headers) text += Line(h);
  return text;
}

bool WriteLevelList(const std::string& path, const std::vector<ChartHeader>& headers) {
  const std::string text = FormatLevelList(headers);
  AtomicFile out;
  return out.Open(path) && out.File().Write(text.data(), text.size()) == text.size() && out.Commit();
}

LevelListOutcome ExportLevelList(Prompter& prompter, const std::string& folder, const std::string& workDir,
                                 const std::string& listPath, FolderBatchResult& batch,
                                 const std::string& rateFile, BatchStep step) {
  FolderBatchOptions options;
  options.rateFile = rateFile;
  options.workDir = workDir;
  options.step = std::move(step);
  batch = RunFolderBatch(prompter, folder, options);
  if (batch.status != FolderBatchStatus::Done) return LevelListOutcome::Refused;
  if (batch.cancelled) return LevelListOutcome::Cancelled;
  if (batch.Count() == 0) return LevelListOutcome::NoCharts;
  // Sorts a copy, so batch.headers stays in found order, paired with batch.paths.
  std::vector<ChartHeader> headers = batch.headers;
  SortByHardLevel(headers);
  if (!WriteLevelList(listPath, headers)) {
    prompter.ShowMessage("The level list could not be written to " + listPath + ".", "Error", MessageIcon::Error);
    return LevelListOutcome::WriteFailed;
  }
  return LevelListOutcome::Written;
}
