// The files beside the chart: its sound library and the sample files its path list names.

#include <filesystem>
#include <system_error>

#include "ChartChecks.h"
#include "FormatRegistry.h"
#include "FormatVersion.h"
#include "LibraryFileReader.h"
#include "PathListFile.h"
#include "PathUtil.h"
#include "SoundLibrary.h"
#include "TextCodec.h"

namespace {

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

void FindMissingSources(const std::string& listPath, std::vector<Finding>& out) {
  for (const ListedSample& s : PathListSources(listPath)) {
    if (FileExists(s.path)) continue;
    Finding f = MakeFinding(finding::SAMPLE_SOURCE_MISSING,
                            (s.slot >= 1000 ? "M-slot " + std::to_string(s.slot - 1000)
                                            : "W-slot " + std::to_string(s.slot)) +
                                ": the path list names " + s.path + ", which does not exist");
    f.slot = s.slot;
    out.push_back(std::move(f));
  }
}

}  // namespace

std::vector<ListedSample> PathListSources(const std::string& listPath) {
  std::vector<ListedSample> found;
  LibraryFileReader list;
  if (!list.Open(listPath, LibraryFileKind::PATH_LIST)) return found;  // no path list: the library has the data
  auto visit = [&](bool wav) {
    return [&, wav](int i, const uint8_t* raw, std::vector<uint8_t>& payload) {
      const uint32_t listed =
          wav ? WavRecordHeader::FromBytes(raw).size : CompressedRecordHeader::FromBytes(raw).size;
      if (listed == 0) return true;
      std::string bytes(payload.begin(), payload.end());
      bytes = bytes.substr(0, bytes.find('\0'));
      found.push_back(ListedSample{wav ? i : 1000 + i, ListedSamplePath(listPath, Cp949ToUtf8(bytes))});
      return true;
    };
  };
  list.WalkWavSection(visit(true));
  list.WalkCompressedSection(visit(false));
  return found;
}

std::string LibraryBesideChart(const std::string& chartPath, const ChartHeader& header) {
  // Only charts whose format keeps a .tvm library beside them (the registry tells by signature).
  const FileChoice format = FormatRegistry::Standard().ForReading(chartPath);
  if (!format || format.format->LibraryKind() != SongLibraryKind::LIBRARY) return std::string();
  if (VersionTenths(header.FormatVersion()) < 20) return std::string();
  // The library is a file in the chart's folder: a name that leads elsewhere is not followed.
  if (!PlainFileNameProblem(header.SoundLibraryName()).empty()) return std::string();
  return DirectoryPart(chartPath) + header.SoundLibraryName();
}

std::string LibraryNameProblem(const ChartHeader& header) {
  const std::string name = header.SoundLibraryName();
  if (name.empty()) return std::string();
  const std::string problem = PlainFileNameProblem(name);
  return problem.empty() ? std::string()
                         : "the sound library name " + problem + "; the library must be a file in the chart's folder";
}

std::string PathListOf(const std::string& libraryPath) {
  return libraryPath.substr(0, libraryPath.size() >= 3 ? libraryPath.size() - 3 : 0) + "tsp";
}

std::vector<Finding> CheckLibraryFiles(const std::string& libraryPath, const LibraryLoadResult& load) {
  std::vector<Finding> out;
  const std::string list = libraryPath.empty() ? std::string() : PathListOf(libraryPath);
  // A path list that did not load whole is about its sample files (below), not the library.
  if (!load.Complete() && (list.empty() || load.file != list))
    out.push_back(MakeFinding(finding::LIBRARY_MISSING, "the sound library cannot be read: " + load.Text()));
  if (!list.empty()) FindMissingSources(list, out);
  return out;
}
