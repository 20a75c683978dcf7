// Sample path list reader: a list beside an (empty) library is loaded instead of it, each path
// registered from its file; then the list and its report are written back beside them.
#include <filesystem>

#include "FuzzSound.h"
#include "SoundWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzFile("list.tsp", data, size);
  const std::string library = FuzzFile("list.tvm", nullptr, 0);
  SoundWorkspace& sound = FuzzSound();
  float version = 0.0f;
  sound.Library().LoadSoundLibrary(library, true, version);
  sound.Library().SetReportFolder(std::filesystem::path(library).parent_path().string());
  sound.Library().SaveSamplePathList(library.substr(0, library.size() - 3) + "out.tsp");
  return 0;
}
