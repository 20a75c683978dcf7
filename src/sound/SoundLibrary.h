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
#include "SampleCatalogues.h"
#include "SoundLibraryPort.h"

class AtomicFile;
class CBeatDeskDoc;
class LibraryFileReader;
class Prompter;
class RawFile;

// What a sound library file holds, record by record: the slots of both catalogues up to the
// last occupied one. A record with size 0 is an empty slot. The data either points into the
// sample bank (a save on the spot) or into the image's own copies (a snapshot another thread
// may write while the editor goes on).
struct LibraryRecord {
  std::string name;
  WaveFormat format;  // W records only
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};
struct SoundLibraryImage {
  std::vector<LibraryRecord> wav, compressed;
  std::vector<std::vector<uint8_t>> owned;  // the copies of a snapshot
};
enum class LibraryWriteResult { WRITTEN, WAV_FAILED, COMPRESSED_FAILED };
// Writes a library file from its image into `out` (positioned at its start). Needs nothing of
// the editor, so it runs on any thread.
LibraryWriteResult WriteSoundLibraryImage(const SoundLibraryImage& image, bool scrambled, RawFile& out);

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
  // `doc` gives the format version that decides how scrambled WAV data is read (and receives
  // 2.0 or 2.9 from a library opened while it is 0).
  SoundLibrary(CBeatDeskDoc& doc, SampleCatalogues& catalogues, Prompter& prompter);

  bool SaveSoundLibrary(const std::string& path, bool scrambled) override;
  // StagedLibraryWriter: the pair save writes the library first and replaces it with the chart.
  StagedLibraryWriter* StagedWriter() override { return this; }
  bool WriteSoundLibraryInto(AtomicFile& out, bool scrambled) override;
  void SoundLibraryReplaced() override;
  // The library as it would be saved now. With `copy` the image owns copies of the sample bytes
  // and stays valid whatever the editor does next.
  SoundLibraryImage Image(bool copy) const;
  // True when every occupied slot has a source path; otherwise the list is removed.
  bool SaveSamplePathList(const std::string& path) override;
  bool LoadSoundLibrary(const std::string& path, bool scrambleAllowed) override;
  bool LoadOldSoundLibrary(const std::string& path) override;
  void ClearCompressedCatalogue() override { m_cat.ClearCompressedCatalogue(); }
  bool RegisterCompressed(int slot, const std::string& path) override {
    return m_cat.RegisterCompressed(slot, path);
  }

  // The outcome of the last LoadSoundLibrary or LoadOldSoundLibrary (complete before any).
  const LibraryLoadResult& LastLoad() const { return m_lastLoad; }

  // Where NoPath.inf is written. The editor leaves it unset: the report goes into the working
  // folder, where its users look for it. A tool that writes a chart into another folder sets
  // that folder, so the report lies beside the path list it is about.
  void SetReportFolder(const std::string& folder) { m_reportFolder = folder; }

 private:
  bool LoadFromPathList(LibraryFileReader& list);
  void LoadPathSection(LibraryFileReader& list, int page);
  bool LoadWavSection(LibraryFileReader& library, bool scrambleAllowed);
  void LoadCompressedSection(LibraryFileReader& library);
  void EmptyRowsFrom(int page, int first);
  void CannotOpen(const std::string& path);
  // Keeps the first failure of a load.
  void LoadFailed(const std::string& file, const FormatError& error);

  CBeatDeskDoc& m_doc;
  SampleCatalogues& m_cat;
  Prompter& m_prompter;
  std::string m_reportFolder;
  LibraryLoadResult m_lastLoad;
  // The counts of the library written into a pair save, applied once it is in place.
  int m_stagedWavCount = -1, m_stagedCompressedCount = -1;
};
