#pragma once
// Walks the records of a sound library or sample path list file without trusting it: the
// signature must be one of the file's kind, counts are limited to 1000 records, and offsets and
// record sizes are checked against the file's real length before anything is allocated or read.
// What fails says why and where (Error()). Used by the library loader, the command-line tool and
// the fuzzers.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "FileFormat.h"
#include "FormatVersion.h"
#include "LibraryScrambler.h"
#include "RawFile.h"
#include "SoundLibraryFormat.h"

// How the WAV data of a library is stored, from the chart's version in tenths.
enum class WavDataOrder { PLAIN, INVERTED, BLOCKS16_INVERTED, BLOCKS17_INVERTED };
// V >= 28: 17 blocks and inversion; 26, 27: 16 blocks and inversion; 25: inversion only;
// below 25, or when the chart does not allow scrambling: plain.
WavDataOrder WavDataOrderFor(uint16_t versionTenths, bool scrambleAllowed);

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

// The forms a sound library file comes in, told by its signature: "TVM" plain, "TMC" with its
// WAV data scrambled. UNKNOWN: a readable file with another signature (loading it says why it
// is refused); NONE: no file whose signature can be read (missing, a folder, under 4 bytes).
enum class SoundLibraryForm { NONE, PLAIN, SCRAMBLED, UNKNOWN };
SoundLibraryForm SoundLibraryFormOf(const std::string& signature);
// The chart format version a library of this form belongs to (2.0 plain, 2.9 scrambled; 0
// otherwise): what a chart that does not say takes from its library.
float SoundLibraryFormVersion(SoundLibraryForm form);
// Reads only the signature of the file at `path`.
SoundLibraryForm SoundLibraryFileForm(const std::string& path);

enum class LibraryFileKind {
  SOUND_LIBRARY,  // "TVM" or "TMC"
  PATH_LIST,      // "TSP"
};

class LibraryFileReader {
 public:
  // index, the record's header bytes, and the bytes that follow it (data or path).
  using Visit = std::function<bool(int index, const uint8_t* header, std::vector<uint8_t>& payload)>;

  LibraryFileReader() = default;
  ~LibraryFileReader() { m_file.Close(); }
  LibraryFileReader(const LibraryFileReader&) = delete;
  LibraryFileReader& operator=(const LibraryFileReader&) = delete;

  // False when the file cannot be opened, is shorter than its header or does not carry a
  // signature of its kind; Error() says which.
  bool Open(const std::string& path, LibraryFileKind kind = LibraryFileKind::SOUND_LIBRARY);
  const std::string& Path() const { return m_path; }
  const SoundLibraryHeader& Header() const { return m_header; }
  const uint8_t* HeaderBytes() const { return m_headerBytes; }
  uint64_t Length() const { return m_length; }
  // Why the last Open or walk failed, with the offset of the field or record at fault; empty
  // when it succeeded.
  const FormatError& Error() const { return m_error; }
  // Inside a visitor: the offset of the record's header.
  uint64_t RecordOffset() const { return m_recordOffset; }

  // Visits the section's records in slot order, as many as the header counts (at most 1000).
  // False when a record or its payload runs past the end of the file or the visitor refuses;
  // the records before it have been visited.
  bool WalkWavSection(const Visit& visit);
  bool WalkCompressedSection(const Visit& visit);

 private:
  struct Section;
  bool Walk(const Section& section, const Visit& visit);
  bool Fail(FormatError error);  // always false

  RawFile m_file;
  std::string m_path;
  uint64_t m_length = 0;
  uint8_t m_headerBytes[LIBRARY_HEADER_SIZE] = {};
  SoundLibraryHeader m_header;
  FormatError m_error;
  uint64_t m_recordOffset = 0;
};
