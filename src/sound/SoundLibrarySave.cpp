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
// The count a header gives a section: one more than its last occupied record.
uint16_t CountOf(const std::vector<LibraryRecord>& records) {
  for (size_t i = records.size(); i > 0; --i)
    if (records[i - 1].size) return static_cast<uint16_t>(i);
  return 0;
}
}  // namespace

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
  header.wavCount = CountOf(image.wav);
  header.compressedCount = CountOf(image.compressed);
  header.wavOffset = LIBRARY_HEADER_SIZE;
  header.compressedOffset = static_cast<uint32_t>(compressedOffset);
  header.endOffset = static_cast<uint32_t>(w.Position());
  uint8_t raw[LIBRARY_HEADER_SIZE];
  header.ToBytes(raw);
  out.Seek(0, RawFile::FROM_START);
  if (out.Write(raw, sizeof raw) != sizeof raw) return LibraryWriteResult::WAV_FAILED;
  return LibraryWriteResult::WRITTEN;
}

SoundLibraryImage SoundLibrary::Image(bool copy) const {
  SoundLibraryImage image;
  const SampleBank& bank = m_cat.Bank();
  auto keep = [&](const uint8_t* data, size_t n) -> const uint8_t* {
    if (!copy) return data;
    image.owned.emplace_back(data, data + n);
    return image.owned.back().data();
  };
  const int wavSlots = std::min(m_cat.Wav().Count(), LIBRARY_MAX_RECORDS);
  const int mSlots = std::min(m_cat.Compressed().Count(), LIBRARY_MAX_RECORDS);
  image.wav.resize(static_cast<size_t>(std::max(wavSlots, 0)));
  image.compressed.resize(static_cast<size_t>(std::max(mSlots, 0)));
  image.owned.reserve(image.wav.size() + image.compressed.size());  // the copies never move
  for (int i = 0; i < wavSlots; ++i) {
    const WavVoice* voice = bank.WavAt(i);
    if (!voice) continue;
    image.wav[i] = {m_cat.Wav().Name(i), voice->Format(), nullptr, voice->DataSize()};
    image.wav[i].data = keep(voice->Data(), voice->DataSize());
  }
  const CompressedSampleSet& set = bank.Compressed();
  for (int i = 0; i < mSlots; ++i) {
    if (!set.HasCompressed(M_BASE + i)) continue;
    const std::vector<uint8_t>& bytes = set.CompressedBytes(M_BASE + i);
    image.compressed[i] = {m_cat.Compressed().Name(i), WaveFormat(), nullptr,
                           static_cast<uint32_t>(bytes.size())};
    image.compressed[i].data = keep(bytes.data(), bytes.size());
  }
  return image;
}

bool SoundLibrary::WriteSoundLibraryInto(AtomicFile& out, bool scrambled) {
  const SoundLibraryImage image = Image(false);
  switch (WriteSoundLibraryImage(image, scrambled, out.File())) {
    case LibraryWriteResult::WAV_FAILED:
      m_prompter.ShowMessage("It is failed to save wave files.", "Error", MessageIcon::Error);
      return false;  // the temporary file goes; the previous library stays
    case LibraryWriteResult::COMPRESSED_FAILED:
      m_prompter.ShowMessage("It is failed to save ogg files.", "Error", MessageIcon::Error);
      return false;
    case LibraryWriteResult::WRITTEN:
      break;
  }
  m_stagedWavCount = CountOf(image.wav);
  m_stagedCompressedCount = CountOf(image.compressed);
  return true;
}

void SoundLibrary::SoundLibraryReplaced() {
  // Only a library that is really on disk changes the counts.
  if (m_stagedWavCount >= 0) m_cat.Wav().SetCount(m_stagedWavCount);
  if (m_stagedCompressedCount >= 0) m_cat.Compressed().SetCount(m_stagedCompressedCount);
  m_stagedWavCount = m_stagedCompressedCount = -1;
}

bool SoundLibrary::SaveSoundLibrary(const std::string& path, bool scrambled) {
  AtomicFile out;
  if (!out.Open(path)) {
    CannotOpen(path);
    return false;
  }
  if (!WriteSoundLibraryInto(out, scrambled)) return false;
  if (!out.Commit()) {
    m_prompter.ShowMessage("It is failed to save wave files.", "Error", MessageIcon::Error);
    return false;
  }
  SoundLibraryReplaced();
  return true;
}
