// Writing a sound library file from its records.
#include "LibraryImage.h"

#include <cstdint>
#include <vector>

#include "LibraryScrambler.h"
#include "RawFile.h"
#include "SoundLibraryFormat.h"

namespace {
// Writes through the temporary file and remembers the position and whether every write went in.
class SectionWriter {
 public:
  explicit SectionWriter(RawFile& file) : m_file(file) {}
  void Write(const void* p, size_t n) {
    if (n && m_file.Write(p, n) != n) m_ok = false;
    m_position += n;
  }
  template <size_t N>
  void Zeros() {
    const uint8_t zero[N] = {};
    Write(zero, N);
  }
  // Still good, and every offset fits the 32-bit fields of the header.
  bool Ok() const { return m_ok && m_position <= UINT32_MAX; }
  uint64_t Position() const { return m_position; }

 private:
  RawFile& m_file;
  uint64_t m_position = 0;
  bool m_ok = true;
};
}  // namespace

uint16_t LibraryRecordCount(const std::vector<LibraryRecord>& records) {
  for (size_t i = records.size(); i > 0; --i)
    if (records[i - 1].size) return static_cast<uint16_t>(i);
  return 0;
}

LibraryWriteResult WriteSoundLibraryImage(const SoundLibraryImage& image, bool scrambled, RawFile& out) {
  SectionWriter w(out);
  w.Zeros<LIBRARY_HEADER_SIZE>();  // the header goes in last, when the offsets are known

  BitInversion inversion;
  inversion.Start();
  std::vector<uint8_t> inverted, stored;
  for (const LibraryRecord& r : image.wav) {
    if (!w.Ok()) break;
    if (!r.size) {
      w.Zeros<WAV_RECORD_HEADER_SIZE>();
      continue;
    }
    uint8_t raw[WAV_RECORD_HEADER_SIZE];
    WavRecordHeader{r.name, r.format, r.size}.ToBytes(raw);
    w.Write(raw, sizeof raw);
    if (scrambled) {
      inverted.resize(r.size);
      inversion.Scramble(r.data, inverted.data(), r.size);
      stored.resize(r.size);
      StoreInBlockOrder(inverted.data(), r.size, stored.data());
      w.Write(stored.data(), r.size);
    } else {
      w.Write(r.data, r.size);
    }
  }
  if (!w.Ok()) return LibraryWriteResult::WAV_FAILED;

  // Compressed section: the bytes each occupied M-slot holds, as they were loaded.
  const uint64_t compressedOffset = w.Position();
  for (const LibraryRecord& r : image.compressed) {
    if (!w.Ok()) break;
    if (!r.size) {
      w.Zeros<COMPRESSED_RECORD_HEADER_SIZE>();
      continue;
    }
    uint8_t raw[COMPRESSED_RECORD_HEADER_SIZE];
    CompressedRecordHeader{r.name, r.size}.ToBytes(raw);
    w.Write(raw, sizeof raw);
    w.Write(r.data, r.size);
  }
  if (!w.Ok()) return LibraryWriteResult::COMPRESSED_FAILED;

  SoundLibraryHeader header;
  header.signature = scrambled ? "TMC" : "TVM";
  header.wavCount = LibraryRecordCount(image.wav);
  header.compressedCount = LibraryRecordCount(image.compressed);
  header.wavOffset = LIBRARY_HEADER_SIZE;
  header.compressedOffset = static_cast<uint32_t>(compressedOffset);
  header.endOffset = static_cast<uint32_t>(w.Position());
  uint8_t raw[LIBRARY_HEADER_SIZE];
  header.ToBytes(raw);
  out.Seek(0, RawFile::FROM_START);
  if (out.Write(raw, sizeof raw) != sizeof raw) return LibraryWriteResult::WAV_FAILED;
  return LibraryWriteResult::WRITTEN;
}

