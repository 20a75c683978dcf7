#pragma once
// What the chart files ask of the sample side: the companion sound library (.tvm), the sample
// path list (.tsp), the older library (.ksl) and the music file of old charts. The sample pane
// implements it; the chart reader and writer only call it.

#include <cstdint>
#include <string>
#include <vector>

class StagedLibraryWriter;

class SoundLibraryPort {
 public:
  virtual ~SoundLibraryPort() = default;
  // Writes the library of both catalogues; `scrambled` selects the "TMC" form. False: nothing
  // usable was written (the library writer has reported why).
  virtual bool SaveSoundLibrary(const std::string& path, bool scrambled) = 0;
  virtual bool SaveSamplePathList(const std::string& path) = 0;
  // Loads a library (its path list first); `scrambled` is the chart's library flag.
  // `formatVersion` is the chart's format version, which decides how scrambled WAV data is
  // read; when it is 0 it receives the version the library's form stands for (2.0 or 2.9).
  virtual bool LoadSoundLibrary(const std::string& path, bool scrambled, float& formatVersion) = 0;
  virtual bool LoadOldSoundLibrary(const std::string& path) = 0;
  virtual void ClearCompressedCatalogue() = 0;
  virtual void ClearWavCatalogue() {}
  // Registers an OGG/MP3 file into M-slot `slot` (0xFFFF: after the last used one).
  virtual bool RegisterCompressed(int slot, const std::string& path) = 0;
  // Registers a WAV sample read elsewhere (an imported chart's) into W-slot `slot`: `wave` is a
  // whole WAVE file in the form the library keeps (8- or 16-bit PCM), `name` its name as the
  // chart's text (its extension is not shown), `sourcePath` the file it came from. The path list
  // names that file only while it is there. A port without samples takes none.
  virtual bool RegisterWavBytes(int /*slot*/, const std::string& /*name*/, const std::vector<uint8_t>& /*wave*/,
                                const std::string& /*sourcePath*/) {
    return false;
  }
  // The writer that lets a pair save replace the library together with the chart. None (the
  // default): the library is saved on its own with SaveSoundLibrary, before the chart.
  virtual StagedLibraryWriter* StagedWriter() { return nullptr; }
};

// For work that leaves the samples alone (the command-line tool's chart commands, batch jobs
// without libraries): writes and loads nothing and reports success, so the chart itself is
// still saved and loaded.
class NoSoundLibrary : public SoundLibraryPort {
 public:
  bool SaveSoundLibrary(const std::string&, bool) override { return true; }
  bool SaveSamplePathList(const std::string&) override { return true; }
  bool LoadSoundLibrary(const std::string&, bool, float&) override { return true; }
  bool LoadOldSoundLibrary(const std::string&) override { return true; }
  void ClearCompressedCatalogue() override {}
  bool RegisterCompressed(int, const std::string&) override { return false; }
};
