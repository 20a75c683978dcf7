#pragma once
// A sound library file (.tvm) as records, and writing one from them.

#include <cstdint>
#include <string>
#include <vector>

#include "WaveFormat.h"

class RawFile;

// What a sound library file holds, record by record: the slots of both pages up to the last
// occupied one. A record with size 0 is an empty slot. The data points into the sample bank (a
// save on the spot), into a song's samples, or into the image's own copies (a snapshot another
// thread may write while the editor goes on).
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
// Writes a library file from its image into `out` (positioned at its start); `scrambled`
// selects the "TMC" form. Needs nothing of the editor, so it runs on any thread.
LibraryWriteResult WriteSoundLibraryImage(const SoundLibraryImage& image, bool scrambled, RawFile& out);
// The count a header gives a section: one more than its last occupied record.
uint16_t LibraryRecordCount(const std::vector<LibraryRecord>& records);
