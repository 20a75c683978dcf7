#include "CliFiles.h"

#include <iostream>

#include "ChartChecks.h"
#include "FormatRegistry.h"
#include "PathUtil.h"
#include "RateParams.h"
#include "RawFile.h"

void AddChartInputs(InputFiles& inputs, const std::string& chartPath) {
  inputs.Add(chartPath, "the chart");
  const FileChoice format = FormatRegistry::Standard().ForReading(chartPath);
  Song song;
  FormatError error;
  if (!format || !format.format->ReadFile(chartPath, song, error)) return;  // the load says why
  if (song.library.kind != SongLibraryKind::NONE) {
    inputs.Add(song.library.path, "the chart's sound library");
    if (song.library.kind == SongLibraryKind::LIBRARY) {
      const std::string list = PathListOf(song.library.path);
      inputs.Add(list, "the chart's sample path list");
      for (const ListedSample& s : PathListSources(list)) inputs.Add(s.path, "a sample file of the chart");
    }
  }
  for (const SongSample& s : song.samples) inputs.Add(s.sourcePath, "a sample file of the chart");
}

std::vector<std::string> SaveAsOutputs(const std::string& chart, const std::string& libraryExtension) {
  std::vector<std::string> outputs{chart};
  if (libraryExtension.empty()) return outputs;
  // Save As names the library after the chart's file name up to its first underscore (or
  // without its extension).
  const std::string name = FileNamePart(chart);
  const auto underscore = name.find('_');
  const std::string base = underscore != std::string::npos ? name.substr(0, underscore)
                           : name.size() >= 4                ? name.substr(0, name.size() - 4)
                                                             : std::string();
  if (base.empty()) return outputs;
  const std::string library = DirectoryPart(chart) + base + "." + libraryExtension;
  outputs.push_back(library);
  outputs.push_back(PathListOf(library));
  return outputs;
}

int RefuseOutputsOverInputs(const InputFiles& inputs, const std::vector<std::string>& outputs) {
  for (const std::string& out : outputs) {
    const std::string refusal = inputs.Refusal(out);
    if (refusal.empty()) continue;
    std::cerr << "beatdesk-cli: " << refusal << "; nothing written\n";
    return 1;
  }
  return 0;
}

ChartFolderLibrary::ChartFolderLibrary(SoundLibraryPort& library, const std::string& chartPath)
    : m_library(library), m_folder(DirectoryPart(chartPath)) {}

bool ChartFolderLibrary::Allowed(const std::string& path) {
  // The format puts the chart's folder before the name (the oldest charts name theirs alone).
  const bool inFolder = path.compare(0, m_folder.size(), m_folder) == 0;
  const std::string problem = PlainFileNameProblem(inFolder ? path.substr(m_folder.size()) : path);
  if (problem.empty()) return true;
  m_refusal = "the sound library " + path + " is not opened: " + problem +
              "; the library must be a file in the chart's folder";
  return false;
}

bool ChartFolderLibrary::SaveSoundLibrary(const std::string& path, bool scrambled) {
  return m_library.SaveSoundLibrary(path, scrambled);
}
bool ChartFolderLibrary::SaveSamplePathList(const std::string& path) { return m_library.SaveSamplePathList(path); }
bool ChartFolderLibrary::LoadSoundLibrary(const std::string& path, bool scrambled) {
  return Allowed(path) && m_library.LoadSoundLibrary(path, scrambled);
}
bool ChartFolderLibrary::LoadOldSoundLibrary(const std::string& path) {
  return Allowed(path) && m_library.LoadOldSoundLibrary(path);
}
void ChartFolderLibrary::ClearCompressedCatalogue() { m_library.ClearCompressedCatalogue(); }
bool ChartFolderLibrary::RegisterCompressed(int slot, const std::string& path) {
  return m_library.RegisterCompressed(slot, path);
}

bool ReadTuningFile(const std::string& path, RateParams& params, std::string& error) {
  RawFile file;  // opened first for the system's reason
  const bool opened = file.OpenRead(path);
  file.Close();
  if (opened && ReadRateFile(path, params)) return true;
  error = "cannot read the tuning file " + path + ": " + (opened ? "it could not be read whole" : file.Error());
  return false;
}
