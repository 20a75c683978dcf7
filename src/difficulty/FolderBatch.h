#pragma once
// The folder batch behind the two Tools commands that work on every chart of a folder: each
// .tvn chart is loaded, rated (which rewrites its three level numbers), its header collected,
// and the chart saved back in place; then the document is emptied for the next one.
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

class CBeatDeskDoc;
struct ChartFileContext;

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

// The most charts one batch takes; a folder with more is refused before anything is touched.
inline constexpr size_t MAX_BATCH_CHARTS = 1000;

struct FolderBatchOptions {
  // Load and save each chart together with its sound library and sample path list.
  bool withSoundLibrary = false;
  // The tuning file; empty: Rate.txt of the document's working folder. Read anew per chart.
  std::string rateFile;
  // Called before each chart is loaded in a batch with sound libraries, to empty the sample
  // catalogues: a chart whose library is not loaded must not be saved with the samples of the
  // chart before it.
  std::function<void()> clearSamples;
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
  size_t processed = 0;                 // charts taken in hand (all of `found` unless cancelled)
  bool cancelled = false;               // the step callback stopped the batch after `processed`
  size_t Count() const { return headers.size(); }
};

// Runs the batch on the .tvn charts of `folder` (extension compared without regard to case),
// in the order the file system lists them. The document ends empty (ResetChart). A chart that
// fails to load is never saved back over. A chart whose pre-save check refuses it is collected
// but not saved; its "Caution" message goes through the context's prompter, like any message of
// the loads and saves. A chart that loads only in part is collected and rated but never saved
// over (that would make the loss permanent); it is listed in `damaged`. More than
// MAX_BATCH_CHARTS charts are refused with an "Error" message. When `options.step` cancels,
// the charts before it stay as processed and the rest are not opened.
FolderBatchResult RunFolderBatch(CBeatDeskDoc& doc, ChartFileContext& ctx, const std::string& folder,
                                 const FolderBatchOptions& options);

// The re-save command once its file dialog has named a file in the folder (the caller runs New
// before and after): every chart of the folder is loaded with its sound library, rated, and
// saved again with its library and sample path list. `clearSamples` empties the catalogues.
FolderBatchResult ResaveFolder(CBeatDeskDoc& doc, ChartFileContext& ctx, const std::string& folder,
                               std::function<void()> clearSamples, BatchStep step = {});
