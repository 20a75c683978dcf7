// Writing the sound library of both catalogues.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "AtomicFile.h"
#include "LibraryScrambler.h"
#include "Prompter.h"
#include "SoundLibrary.h"
#include "SoundLibraryFormat.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;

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

bool SoundLibrary::SaveSoundLibrary(const std::string& path, bool scrambled) {
  AtomicFile out;
  if (!out.Open(path)) {
    CannotOpen(path);
    return false;
  }
  SectionWriter w(out.File());
  w.Zeros<LIBRARY_HEADER_SIZE>();  // the header goes in last, when the counts are known

  // WAV section. The counts are recomputed: one more than the last occupied slot written.
  const SampleBank& bank = m_cat.Bank();
  const int wavSlots = std::min(m_cat.Wav().Count(), LIBRARY_MAX_RECORDS);
  int wavCount = 0;
  BitInversion inversion;
  inversion.Start();
  std::vector<uint8_t> inverted, stored;
  for (int i = 0; i < wavSlots && w.Ok(); ++i) {
    const WavVoice* voice = bank.WavAt(i);
    if (!voice) {
      w.Zeros<WAV_RECORD_HEADER_SIZE>();
      continue;
    }
    uint8_t raw[WAV_RECORD_HEADER_SIZE];
    WavRecordHeader{m_cat.Wav().Name(i), voice->Format(), voice->DataSize()}.ToBytes(raw);
    w.Write(raw, sizeof raw);
    const size_t n = voice->DataSize();
    if (scrambled) {
      inverted.resize(n);
      inversion.Scramble(voice->Data(), inverted.data(), n);
      stored.resize(n);
      StoreInBlockOrder(inverted.data(), n, stored.data());
      w.Write(stored.data(), n);
    } else {
      w.Write(voice->Data(), n);
    }
    wavCount = i + 1;
  }
  if (!w.Ok()) {
    m_prompter.ShowMessage("It is failed to save wave files.", "Error", MessageIcon::Error);
    return false;  // the temporary file goes; the previous library stays
  }

  // Compressed section: the bytes each occupied M-slot holds, as they were loaded.
  const uint64_t compressedOffset = w.Position();
  const int mSlots = std::min(m_cat.Compressed().Count(), LIBRARY_MAX_RECORDS);
  int mCount = 0;
  for (int i = 0; i < mSlots && w.Ok(); ++i) {
    const CompressedSampleSet& set = bank.Compressed();
    if (!set.HasCompressed(M_BASE + i)) {
      w.Zeros<COMPRESSED_RECORD_HEADER_SIZE>();
      continue;
    }
    const std::vector<uint8_t>& bytes = set.CompressedBytes(M_BASE + i);
    uint8_t raw[COMPRESSED_RECORD_HEADER_SIZE];
    CompressedRecordHeader{m_cat.Compressed().Name(i), static_cast<uint32_t>(bytes.size())}.ToBytes(raw);
    w.Write(raw, sizeof raw);
    w.Write(bytes.data(), bytes.size());
    mCount = i + 1;
  }
  if (!w.Ok()) {
    m_prompter.ShowMessage("It is failed to save ogg files.", "Error", MessageIcon::Error);
    return false;
  }

  SoundLibraryHeader header;
  header.signature = scrambled ? "TMC" : "TVM";
  header.wavCount = static_cast<uint16_t>(wavCount);
  header.compressedCount = static_cast<uint16_t>(mCount);
  header.wavOffset = LIBRARY_HEADER_SIZE;
  header.compressedOffset = static_cast<uint32_t>(compressedOffset);
  header.endOffset = static_cast<uint32_t>(w.Position());
  uint8_t raw[LIBRARY_HEADER_SIZE];
  header.ToBytes(raw);
  out.File().Seek(0, RawFile::FROM_START);
  if (out.File().Write(raw, sizeof raw) != sizeof raw || !out.Commit()) {
    m_prompter.ShowMessage("It is failed to save wave files.", "Error", MessageIcon::Error);
    return false;
  }
  // Only a library that is really on disk changes the counts.
  m_cat.Wav().SetCount(wavCount);
  m_cat.Compressed().SetCount(mCount);
  return true;
}
