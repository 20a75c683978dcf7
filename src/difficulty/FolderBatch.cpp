#include "FolderBatch.h"

#include <cctype>
#include <filesystem>

#include "AtomicFile.h"
#include "DifficultyAnalysis.h"
#include "FolderFiles.h"
#include "FormatRegistry.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "TvnSave.h"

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

// Rates the chart and stores its level numbers, as a save from the editor does.
void Rate(Chart& chart, const FolderBatchOptions& options, const std::string& rateFile) {
  const DifficultyRating rating =
      rateFile.empty() ? RateChart(chart, options.workDir) : RateChart(chart, LoadRateParams(rateFile));
  ApplyLevelNumbers(rating, chart.m_header);
}

// Reads one chart (with its samples when the batch takes them along). Says why on failure, with
// the texts an open from the editor shows.
bool ReadChart(Prompter& prompter, const std::string& path, bool withSamples, Song& song, bool& damaged) {
  const FileChoice choice = FormatRegistry::Standard().ForReading(path);
  if (!choice) {
    prompter.ShowMessage(choice.reason, "Error", MessageIcon::Error);
    return false;
  }
  const SongFormat& format = *choice.format;
  // A pair save of this chart cut off midway is undone (or its leftovers cleared) first.
  if (withSamples && *format.LibraryExtension() && !CompanionBase(path).empty())
    RepairSet({DirectoryPart(path) + CompanionBase(path) + "." + format.LibraryExtension(), PathListPathFor(path)},
              path);
  FormatError error;
  SongReadReport report;
  if (!format.ReadFile(path, song, error, &report) || (withSamples && !format.FetchSampleBytes(song, error))) {
    if (format.RefusalStandsAlone(error))
      prompter.ShowMessage(error.reason, "Error", MessageIcon::Error);
    else
      prompter.ShowMessage("Cannot open the file " + path + ": " + error.Text() + ".", "Error", MessageIcon::Error);
    return false;
  }
  // What could be read is rated with counts of its own; the caller lists it as damaged.
  damaged = report.truncated;
  if (report.truncated) song.chart.Recount();
  if (withSamples && !song.library.refusal.empty()) {
    std::string text = song.library.refusal + ".";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    prompter.ShowMessage(text, "Caution", MessageIcon::Warning);
  }
  return true;
}

// Writes the chart back: alone (its library untouched) or with its library and path list as one
// set. A chart with samples that have no source keeps no path list; the report lies beside it.
bool WriteChart(Prompter& prompter, Song& song, const std::string& path, bool withSamples,
                FolderBatchResult& result) {
  if (const char* refusal = SaveRefusal(song.chart.m_header)) {
    prompter.ShowMessage(refusal, "Caution", MessageIcon::None);
    return false;
  }
  const SongFormat* format = FormatRegistry::Standard().ForWriting(path).format;
  if (!format) return false;
  if (withSamples) {
    SongWriteResult written;
    if (!format->WriteSong(song, path, written)) {
      prompter.ShowMessage("Cannot save the file " + path + ": " + written.error.Text() + ".", "Error",
                           MessageIcon::Error);
      return false;
    }
    if (written.samplesWithoutPath > 0) {
      result.withoutPathList.push_back(path);
      prompter.ShowMessage(
          "Because this file way material does not exist, therefore deletion way material(.Tsp).\n(Please "
          "refer to NoPath.Inf file.)",
          "Confirmation", MessageIcon::Information);
    }
    return true;
  }
  PrepareHeaderForSave(song.chart, path, std::string());
  std::vector<uint8_t> bytes;
  FormatError error;
  std::string reason;
  if (!format->Write(song, bytes, error)) reason = error.Text();
  if (reason.empty() && !WriteFileAtomically(path, bytes, reason) && reason.empty())
    reason = "the file could not be written";
  if (reason.empty()) return true;
  prompter.ShowMessage("Cannot save the file " + path + ": " + reason + ".", "Error", MessageIcon::Error);
  return false;
}

}  // namespace

const char* SaveRefusal(ChartHeader& h) {
  h.SetSignature("tvn");
  if (h.Genre() < 0 || h.Genre() >= GENRE_COUNT) return "Please choose the category.";
  if (h.Bpm() == 0.0f) return "Please input BPM.";
  if (h.Title().empty()) return "Please input a music Name.";
  if (h.Artist().empty()) return "Please input the song to producer.";
  if (h.Editor().empty()) return "Please input the note to manufacture the person.";
  if (h.NoteCount(0) == 0) return "After the hypothesis note please store up.";
  return nullptr;
}

CurrentFolderScope::CurrentFolderScope(const fs::path& folder) {
  m_previous = fs::current_path(m_error);
  if (!m_error) fs::current_path(folder, m_error);
}

CurrentFolderScope::~CurrentFolderScope() {
  std::error_code ignored;
  if (!m_error) fs::current_path(m_previous, ignored);
}

FolderBatchResult RunFolderBatch(Prompter& prompter, const std::string& folder, const FolderBatchOptions& options) {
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
    prompter.ShowMessage("The folder holds " + std::to_string(charts.size()) + " chart files; at most " +
                             std::to_string(MAX_BATCH_CHARTS) + " can be processed at once. Nothing was changed.",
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
    Song song;
    bool damaged = false;
    if (!ReadChart(prompter, path, options.withSoundLibrary, song, damaged)) {
      result.loadFailed.push_back(path);
      continue;
    }
    Rate(song.chart, options, rateFile);
    result.headers.push_back(song.chart.m_header);
    result.paths.push_back(path);
    if (damaged)
      result.damaged.push_back(path);
    else if (!WriteChart(prompter, song, path, options.withSoundLibrary, result))
      result.notSaved.push_back(path);
  }
  return result;
}

FolderBatchResult ResaveFolder(Prompter& prompter, const std::string& folder, const std::string& workDir,
                               BatchStep step) {
  FolderBatchOptions options;
  options.withSoundLibrary = true;
  options.workDir = workDir;
  options.step = std::move(step);
  return RunFolderBatch(prompter, folder, options);
}
