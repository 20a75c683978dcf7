// WAVE reader: from memory and from a file, and a voice made of what it reads.
#include <vector>

#include "FuzzSound.h"
#include "WavVoice.h"
#include "WaveFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WaveFileReader reader;
  if (reader.OpenMemory(data, size) == WaveFileReader::OK) {
    std::vector<uint8_t> buffer(4096);
    while (reader.Read(buffer.data(), buffer.size()) == buffer.size()) {
    }
    reader.ResetToData();
  }
  WavVoice voice;
  voice.CreateFromFile(FuzzMemoryFile(data, size));
  return 0;
}
