#include "FolderBatch.h"

#include <filesystem>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "DifficultyAnalysis.h"
#include "FolderFiles.h"
#include "FormatRegistry.h"
#include "Prompter.h"

namespace {

namespace fs = std::filesystem;

// The charts of the folder that a format both reads and writes: the batch rewrites them in place.
bool ListCharts(const std::string& folder, std::vector<std::string>& charts) {
  charts.clear();
  for (const std::string& ext : FormatRegistry::Standard().WritableExtensions()) {
    std::vector<std::string> found;
    if (!FilesWithExtension(folder, ext, found)) return false;
    charts.insert(charts.end(), found.begin(), found.end());
  }
  return true;
}

// Rates the loaded chart and stores its level numbers, as a save from the editor does.
void Rate(CBeatDeskDoc& doc, const std::string& rateFile) {
  const DifficultyRating rating = rateFile.empty() ? RateChart(doc.GetChart(), doc.m_szWorkDir)
                                                   : RateChart(doc.GetChart(), LoadRateParams(rateFile));
  ApplyLevelNumbers(rating, doc.MutableChart().m_header);
}

}  // namespace

CurrentFolderScope::CurrentFolderScope(const fs::path& folder) {
  m_previous = fs::current_path(m_error);
  if (!m_error) fs::current_path(folder, m_error);
}

CurrentFolderScope::~CurrentFolderScope() {
  std::error_code ignored;
  if (!m_error) fs::current_path(m_previous, ignored);
}

FolderBatchResult RunFolderBatch(CBeatDeskDoc& doc, ChartFileContext& ctx, const std::string& folder,
                                 const FolderBatchOptions& options) {
  FolderBatchResult result;
  std::error_code ec;
  // Absolute, so the chart paths stay right once the folder is current.
  const fs::path where =
      fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec).lexically_normal();
  std::vector<std::string> charts;
  if (ec || !ListCharts(where.string(), charts)) {
    result.status = FolderBatchStatus::FolderUnreadable;
    return result;
  }
  result.found = charts.size();
  if (charts.size() > MAX_BATCH_CHARTS) {
    result.status = FolderBatchStatus::TooManyCharts;
    ctx.prompter.ShowMessage("The folder holds " + std::to_string(charts.size()) + " chart files; at most " +
                                 std::to_string(MAX_BATCH_CHARTS) +
                                 " can be processed at once. Nothing was changed.",
                             "Error", MessageIcon::Error);
    return result;
  }

  const std::string rateFile =
      options.rateFile.empty() ? std::string() : fs::absolute(options.rateFile, ec).string();
  CurrentFolderScope current(where);
  for (const std::string& path : charts) {
    if (options.step && !options.step(result.processed, charts.size(), path)) {
      result.cancelled = true;
      break;
    }
    ++result.processed;
    if (options.withSoundLibrary && options.clearSamples) options.clearSamples();
    if (!LoadChart(doc, path, options.withSoundLibrary, ctx)) {
      result.loadFailed.push_back(path);
      doc.ResetChart();
      continue;
    }
    Rate(doc, rateFile);
    result.headers.push_back(doc.m_header);
    result.paths.push_back(path);
    if (ctx.lastLoadDamaged)
      result.damaged.push_back(path);
    else if (!SaveChart(doc, path, options.withSoundLibrary, ctx))
      result.notSaved.push_back(path);
    doc.ResetChart();
  }
  return result;
}

FolderBatchResult ResaveFolder(CBeatDeskDoc& doc, ChartFileContext& ctx, const std::string& folder,
                               std::function<void()> clearSamples, BatchStep step) {
  FolderBatchOptions options;
  options.withSoundLibrary = true;
  options.clearSamples = std::move(clearSamples);
  options.step = std::move(step);
  return RunFolderBatch(doc, ctx, folder, options);
}
