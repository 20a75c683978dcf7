#pragma once
// The folder batch behind the two Tools commands that work on every chart of a folder: each
// .tvn chart is read into a song value, rated (which rewrites its three level numbers), its
// header collected, and the song written back in place. The batch never touches the editor's
// document: the chart open in the window stays open and unchanged.
//
// The batch makes the folder the current folder while it runs and restores the previous one
// afterwards: the sound side resolves the sample names of a library and the old libraries of
// very old charts against the current folder.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

#include "ChartHeader.h"

class Prompter;

// Told before each file of a batch: its index (from 0), the number of files and its path.
// Returning false stops the batch there: the files before it stay done, it and the rest are not
// touched.
using BatchStep = std::function<bool(size_t index, size_t total, const std::string& path)>;

// Makes a folder current for the lifetime of the object (nothing changes when it cannot be
// entered). The folder commands work with their folder current: the sound side resolves the
// sample names of a library, and the old libraries of very old charts, against it.
class CurrentFolderScope {
 public:
  explicit CurrentFolderScope(const std::filesystem::path& folder);
  ~CurrentFolderScope();
  CurrentFolderScope(const CurrentFolderScope&) = delete;
  CurrentFolderScope& operator=(const CurrentFolderScope&) = delete;

 private:
  std::filesystem::path m_previous;
  std::error_code m_error;
};

// The pre-save check on a header, as the editor's save makes it: sets the signature and returns
// the "Caution" text of the first missing field, or null when the chart may be saved.
const char* SaveRefusal(ChartHeader& header);

// The most charts one batch takes; a folder with more is refused before anything is touched.
inline constexpr size_t MAX_BATCH_CHARTS = 1000;

struct FolderBatchOptions {
  // Load and save each chart together with its sound library and sample path list.
  bool withSoundLibrary = false;
  // The tuning file; empty: Rate.txt of `workDir`. Read anew per chart.
  std::string rateFile;
  std::string workDir;
  // Told before each chart; false cancels the batch before that chart.
  BatchStep step;
};

enum class FolderBatchStatus {
  Done,              // every chart found was processed (possibly none)
  FolderUnreadable,  // the folder could not be listed: nothing was done
  TooManyCharts,     // more than MAX_BATCH_CHARTS charts: refused, nothing was done
};

struct FolderBatchResult {
  FolderBatchStatus status = FolderBatchStatus::Done;
  size_t found = 0;                     // .tvn files in the folder
  std::vector<ChartHeader> headers;     // one per chart loaded, as rated, in the order found
  std::vector<std::string> paths;       // the chart of each header
  std::vector<std::string> loadFailed;  // could not be loaded: neither collected nor saved
  std::vector<std::string> notSaved;    // collected, but the save was refused or failed
  std::vector<std::string> damaged;     // loaded only in part (the file ends early): rated, never rewritten
  // Saved with a library whose samples are not all from files: no path list was kept for it,
  // and its NoPath.inf report lies beside the chart.
  std::vector<std::string> withoutPathList;
  size_t processed = 0;                 // charts taken in hand (all of `found` unless cancelled)
  bool cancelled = false;               // the step callback stopped the batch after `processed`
  size_t Count() const { return headers.size(); }
};

// Runs the batch on the .tvn charts of `folder` (extension compared without regard to case),
// in the order the file system lists them. Each chart is a value of its own: a chart that fails
// to load is never saved back over, and nothing of one chart reaches the next. A chart whose
// pre-save check refuses it is collected but not saved; its "Caution" message goes through
// `prompter`, like every message of the loads and saves (the editor gathers them into the batch's
// report: no box per chart). A chart that loads only in part is collected and rated but never
// saved over (that would make the loss permanent); it is listed in `damaged`. More than
// MAX_BATCH_CHARTS charts are refused with an "Error" message. When `options.step` cancels, the
// charts before it stay as processed and the rest are not opened.
FolderBatchResult RunFolderBatch(Prompter& prompter, const std::string& folder, const FolderBatchOptions& options);

// The re-save command once its file dialog has named a file in the folder: every chart of the
// folder is read with its sound library, rated, and written again with its library and sample
// path list.
FolderBatchResult ResaveFolder(Prompter& prompter, const std::string& folder, const std::string& workDir,
                               BatchStep step = {});
