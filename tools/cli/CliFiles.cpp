/*
 * Works out the files a writing command reads and writes, so it can refuse to write over an input.
 * AddChartInputs reads the chart once to find its sound library, path list and sample files.
 * SaveAsOutputs lists what a Save As would write. RefuseOutputsOverInputs checks each output
 * against the inputs that were noted.
 */
#include "CliFiles.h"

#include <iostream>

#include "ChartChecks.h"
#include "FormatRegistry.h"
#include "PathUtil.h"
#include "RateParams.h"
#include "RawFile.h"
#include "TvnSave.h"

void AddChartInputs(InputFiles& inputs, const std::string& chartPath) {
  inputs.Add(chartPath, "the chart");
  const FileChoice format = FormatRegistry::Standard().ForReading(chartPath);
  Song song;
  FormatError error;
  // When the chart cannot be read, only the chart itself is noted.
  if (!format || !format.format->ReadFile(chartPath, song, error)) return;  // the load says why
  if (song.library.kind != SongLibraryKind::NONE) {
    inputs.Add(song.library.path, "the chart's sound library");
    // Only a LIBRARY-kind library has a path list whose samples are noted.
    if (song.library.kind == SongLibraryKind::LIBRARY) {
      const std::string list = PathListOf(song.library.path);
      inputs.Add(list, "the chart's sample path list");
      // The list's relative names are relative to the chart's folder, as the load takes them.
      for (const ListedSample& s : PathListSources(list)) inputs.Add(s.path, "a sample file of the chart");
    }
  }
  for (const SongSample& s : song.samples) inputs.Add(s.sourcePath, "a sample file of the chart");
}

std::vector<std::string> SaveAsOutputs(const std::string& chart, bool withLibrary) {
  std::vector<std::string> outputs{chart};
  // The companion outputs are listed only when the chart's name draws no refusal.
  if (withLibrary && CompanionNameRefusal(chart).empty()) {
    outputs.push_back(LibraryPathFor(chart));
    outputs.push_back(PathListPathFor(chart));
  }
  return outputs;
}

int RefuseOutputsOverInputs(const InputFiles& inputs, const std::vector<std::string>& outputs) {
  // Stops at the first output the inputs refuse; the later outputs are not checked.
  for (const std::string& out : outputs) {
    const std::string refusal = inputs.Refusal(out);
    if (refusal.empty()) continue;
    std::cerr << "beatdesk-cli: " << refusal << "; nothing written\n";
    return 1;
  }
  return 0;
}

bool ReadTuningFile(const std::string& path, RateParams& params, std::string& error) {
  std::string why;
  if (ReadRateFile(path, params, &why)) return true;
  // error is set only on failure and is left untouched on success.
  error = "cannot read the tuning file " + path + ": " + why;
  return false;
}
