#pragma once
// The sound library (.tvm), the sample path list (.tsp with its NoPath.inf report) and the older
// library (.ksl) on the catalogues and the sample bank: what the chart reader and writer call.
//
// Libraries and path lists are written to a temporary file beside the target and renamed over
// it only when complete: a failed save keeps the previous file. A path list that cannot be
// complete is not kept at all (the previous one is removed too), so the next load falls back on
// the library's own sample data.

#include <cstdint>
#include <string>
#include <vector>

#include "ChartFiles.h"
#include "FileFormat.h"
#include "LibraryImage.h"
#include "SampleCatalogues.h"
#include "SampleSet.h"
#include "SoundLibraryPort.h"

class AtomicFile;
class LibraryFileReader;
class Prompter;
class RawFile;

// How the last load of a library (LoadSoundLibrary or LoadOldSoundLibrary) went: whether every
// record the files name was taken in and, when not, the first one that was not and why. The
// editor shows its messages and goes on with what loaded; a tool that would write the samples
// elsewhere fails instead, since what did not load would be missing from what it writes.
struct LibraryLoadResult {
  std::string file;   // the file at fault: the library, its path list or the older library
  FormatError error;  // empty when every record loaded
  bool Complete() const { return !error.Failed(); }
  // "file: reason (at byte N)"
  std::string Text() const;
};

class SoundLibrary : public SoundLibraryPort, public StagedLibraryWriter {
 public:
  SoundLibrary(SampleCatalogues& catalogues, Prompter& prompter);

  bool SaveSoundLibrary(const std::string& path, bool scrambled) override;
  // StagedLibraryWriter: the pair save writes the library first and replaces it with the chart.
  StagedLibraryWriter* StagedWriter() override { return this; }
  bool WriteSoundLibraryInto(AtomicFile& out, bool scrambled) override;
  void SoundLibraryReplaced() override;
  PathListImage StagedPathList() override { return BuildPathList(); }
  void PathListReplaced(const PathListImage& list) override { ReportPathList(list); }
  // The library as it would be saved now. With `copy` the image owns copies of the sample bytes
  // and stays valid whatever the editor does next.
  SoundLibraryImage Image(bool copy) const;
  // The samples of both catalogues as a song's sample set (copies of their bytes, WAV as whole
  // WAVE files), for writers of other formats.
  std::vector<SongSample> SongSamples() const;
  // True when every occupied slot has a source path; otherwise the list is removed.
  bool SaveSamplePathList(const std::string& path) override;
  bool LoadSoundLibrary(const std::string& path, bool scrambleAllowed, float& formatVersion) override;
  bool LoadOldSoundLibrary(const std::string& path) override;
  void ClearCompressedCatalogue() override { m_cat.ClearCompressedCatalogue(); }
  void ClearWavCatalogue() override { m_cat.ClearWavCatalogue(); }
  bool RegisterCompressed(int slot, const std::string& path) override {
    return m_cat.RegisterCompressed(slot, path);
  }
  bool RegisterWavBytes(int slot, const std::string& name, const std::vector<uint8_t>& wave,
                        const std::string& sourcePath) override {
    return m_cat.RegisterWavBytes(slot, name, wave, sourcePath);
  }

  // The outcome of the last LoadSoundLibrary or LoadOldSoundLibrary (complete before any).
  const LibraryLoadResult& LastLoad() const { return m_lastLoad; }

  // Where NoPath.inf is written. The editor leaves it unset: the report goes into the working
  // folder, where its users look for it. A tool that writes a chart into another folder sets
  // that folder, so the report lies beside the path list it is about.
  void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }

 private:
  // The path list of both catalogues as they stand.
  PathListImage BuildPathList() const;
  // Writes the list's NoPath.inf report and, when some sample has no path, says that the list
  // is not kept.
  void ReportPathList(const PathListImage& list);
  bool LoadFromPathList(LibraryFileReader& list);
  void LoadPathSection(LibraryFileReader& list, int page);
  bool LoadWavSection(LibraryFileReader& library, bool scrambleAllowed, float formatVersion);
  void LoadCompressedSection(LibraryFileReader& library);
  void EmptyRowsFrom(int page, int first);
  void CannotOpen(const std::string& path);
  // Keeps the first failure of a load.
  void LoadFailed(const std::string& file, const FormatError& error);

  SampleCatalogues& m_cat;
  Prompter& m_prompter;
  std::string m_reportFolder;
  LibraryLoadResult m_lastLoad;
  // The counts of the library written into a pair save, applied once it is in place.
  int m_stagedWavCount = -1, m_stagedCompressedCount = -1;
};
