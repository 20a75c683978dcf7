#pragma once
// Byte-by-byte fixtures for the sample file formats, written from the layout tables: WAVE files,
// sound libraries and path lists, and an independent (byte at a time) scrambler for "TMC" data.

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

void PutU16(Bytes& b, uint16_t v);
void PutU32(Bytes& b, uint32_t v);
void PutText(Bytes& b, const std::string& s, size_t width);  // NUL-padded, cut to width
void PutChunk(Bytes& b, const char* id, const Bytes& body, bool pad = true);

// Bytes 0, 1, 2, ... scaled by `step` (mod 256): easy to tell apart after a reordering.
Bytes Ramp(size_t n, int step = 1, int start = 0);

struct WaveSpec {
  uint16_t tag = 1;
  uint16_t channels = 1;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  Bytes extra;            // for non-PCM tags: written after a size word
  uint32_t fmtSize = 16;  // 16, or more (PCM with trailing bytes)
  Bytes data;
  bool listChunk = false;      // an odd-sized LIST chunk before "fmt "
  int64_t dataSizeField = -1;  // a data size other than data.size() (a file cut short)
};
Bytes MakeWave(const WaveSpec& spec);
// The 18-byte format record of a PCM sample.
Bytes PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits);

// A library or path list: header, WAV section, compressed section, from the layout tables.
struct FixtureRecord {
  std::string name;
  Bytes format;                     // 18 bytes (WAV records); empty for 18 zeros
  Bytes payload;                    // the data as stored (already scrambled for "TMC"), or the path
  uint32_t sizeField = UINT32_MAX;  // UINT32_MAX: payload.size()
};
struct LibraryImage {
  std::string signature = "TVM";
  uint16_t wavCount = 0xFFFF;  // 0xFFFF: the number of WAV records
  uint16_t compressedCount = 0xFFFF;
  std::vector<FixtureRecord> wav;  // an empty name and payload with no format: 56 zero bytes
  std::vector<FixtureRecord> compressed;
  Bytes Build() const;
};

// Scrambles the samples of one WAV section as a "TMC" writer must (or with 16 blocks, or with
// no reordering), one byte at a time, straight from the rules.
enum class RefOrder { INVERT_ONLY, BLOCKS16, BLOCKS17 };
std::vector<Bytes> ReferenceScramble(const std::vector<Bytes>& samples, RefOrder order);
