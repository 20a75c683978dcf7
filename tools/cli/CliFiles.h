#pragma once
// What the writing commands read and write, so that no output replaces an input: each command
// notes its inputs (a chart brings its companions: the sound library and path list its format
// names, and the sample files of the path list), then refuses before writing anything when one
// of its outputs is one of them.

#include <string>
#include <vector>

#include "InputFiles.h"
#include "SoundLibraryPort.h"

// Notes the chart at `chartPath` and the companions its format names.
void AddChartInputs(InputFiles& inputs, const std::string& chartPath);
// The files a Save As to `chart` writes: the chart, and when the sound library goes too (its
// extension `libraryExtension` not empty) the library and its path list, named after the
// chart's base name as Save As names them.
std::vector<std::string> SaveAsOutputs(const std::string& chart, const std::string& libraryExtension);
// 0 when no output is an input; else prints the reason (naming the input) and returns 1.
int RefuseOutputsOverInputs(const InputFiles& inputs, const std::vector<std::string>& outputs);

// The sample side of a chart command that loads a library: only a library in the chart's own
// folder is opened; a library name with a folder part is refused with the reason.
class ChartFolderLibrary : public SoundLibraryPort {
 public:
  ChartFolderLibrary(SoundLibraryPort& library, const std::string& chartPath);
  bool SaveSoundLibrary(const std::string& path, bool scrambled) override;
  bool SaveSamplePathList(const std::string& path) override;
  bool LoadSoundLibrary(const std::string& path, bool scrambled) override;
  bool LoadOldSoundLibrary(const std::string& path) override;
  void ClearCompressedCatalogue() override;
  bool RegisterCompressed(int slot, const std::string& path) override;
  // Why the library was not opened (empty when it was not refused).
  const std::string& Refusal() const { return m_refusal; }

 private:
  bool Allowed(const std::string& path);
  SoundLibraryPort& m_library;
  std::string m_folder;
  std::string m_refusal;
};

struct RateParams;
// Reads the tuning file named by --rate; false with "cannot read the tuning file FILE: reason".
bool ReadTuningFile(const std::string& path, RateParams& params, std::string& error);
