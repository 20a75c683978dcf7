#pragma once
// Writes 16-bit stereo PCM at 44,100 Hz as a RIFF WAVE file. The file is replaced only once it
// is complete (a failed or abandoned write leaves the previous file, or none).

#include <cstdint>
#include <string>
#include <vector>

#include "AtomicFile.h"

// The file's bytes: the 44-byte header and the samples, little-endian.
std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& interleaved);
// False with the system's reason in `error`.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& interleaved, std::string& error);

// The same file written a block at a time: the header's sizes are filled in by Commit, so the
// samples never need to be held whole.
class WavFileWriter {
 public:
  bool Open(const std::string& path, std::string& error);
  bool Append(const int16_t* interleaved, size_t frames, std::string& error);
  // Fills in the sizes and replaces the file. False with the reason; the old file stays.
  bool Commit(std::string& error);

 private:
  bool Fail(std::string& error);
  AtomicFile m_out;
  uint64_t m_dataBytes = 0;
  std::vector<uint8_t> m_buffer;
};
