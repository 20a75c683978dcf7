// Older sound library reader.
#include "FuzzSound.h"
#include "SoundWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader takes a path, so the input is handed over through the in-memory file.
  FuzzSound().Library().LoadOldSoundLibrary(FuzzMemoryFile(data, size));
  return 0;
}
