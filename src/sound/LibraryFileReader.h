#pragma once
// Walks the records of a sound library or sample path list file without trusting it: counts are
// limited to 1000 records, and offsets and record sizes are checked against the file's real
// length before anything is allocated or read. Used by the library loader, the command-line
// tool and the fuzzers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "LibraryScrambler.h"
#include "RawFile.h"
#include "SoundLibraryFormat.h"

// How the WAV data of a library is stored, from the chart's version in tenths.
enum class WavDataOrder { PLAIN, INVERTED, BLOCKS16_INVERTED, BLOCKS17_INVERTED };
// V >= 28: 17 blocks and inversion; 26, 27: 16 blocks and inversion; 25: inversion only;
// below 25, or when the chart does not allow scrambling: plain.
WavDataOrder WavDataOrderFor(uint16_t versionTenths, bool scrambleAllowed);
// ceil(version * 10 - 0.9) in double precision, as an unsigned 16-bit number (2.9 gives 29).
uint16_t VersionTenths(float formatVersion);

// Undoes the scrambling of one WAV section, record after record in slot order.
class WavSectionDescrambler {
 public:
  explicit WavSectionDescrambler(WavDataOrder order) : m_order(order) { m_inversion.Start(); }
  // Stored bytes in, sample bytes out (in place).
  void Apply(std::vector<uint8_t>& data);

 private:
  WavDataOrder m_order;
  BitInversion m_inversion;
  std::vector<uint8_t> m_scratch;
};

class LibraryFileReader {
 public:
  // index, the record's header bytes, and the bytes that follow it (data or path).
  using Visit = std::function<bool(int index, const uint8_t* header, std::vector<uint8_t>& payload)>;

  LibraryFileReader() = default;
  ~LibraryFileReader() { m_file.Close(); }
  LibraryFileReader(const LibraryFileReader&) = delete;
  LibraryFileReader& operator=(const LibraryFileReader&) = delete;

  // False when the file cannot be opened or is shorter than its header.
  bool Open(const std::string& path);
  const SoundLibraryHeader& Header() const { return m_header; }
  const uint8_t* HeaderBytes() const { return m_headerBytes; }
  uint64_t Length() const { return m_length; }

  // Visits the section's records in slot order, as many as the header counts (at most 1000).
  // False when a record or its payload runs past the end of the file or the visitor refuses;
  // the records before it have been visited.
  bool WalkWavSection(const Visit& visit) {
    return Walk(m_header.wavOffset, m_header.wavCount, WAV_RECORD_HEADER_SIZE, 52, visit);
  }
  bool WalkCompressedSection(const Visit& visit) {
    return Walk(m_header.compressedOffset, m_header.compressedCount, COMPRESSED_RECORD_HEADER_SIZE, 32,
                visit);
  }

 private:
  bool Walk(uint64_t offset, int count, size_t headerSize, size_t sizeField, const Visit& visit);
  RawFile m_file;
  uint64_t m_length = 0;
  uint8_t m_headerBytes[LIBRARY_HEADER_SIZE] = {};
  SoundLibraryHeader m_header;
};
