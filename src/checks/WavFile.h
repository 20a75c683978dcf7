#pragma once
// Writes 16-bit stereo PCM at 44,100 Hz as a RIFF WAVE file. The file is replaced only once it
// is complete (a failed or abandoned write leaves the previous file, or none).

#include <cstdint>
#include <string>
#include <vector>

// The file's bytes: the 44-byte header and the samples, little-endian.
std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& interleaved);
// False with the system's reason in `error`.
bool WriteWavFile(const std::string& path, const std::vector<int16_t>& interleaved, std::string& error);
