// Writing the sound library of both catalogues.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "AtomicFile.h"
#include "Prompter.h"
#include "SoundLibrary.h"
#include "SoundLibraryFormat.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;
}  // namespace

// With copy false, each record's data points into the bank's own buffers, so the image is valid
// only until the bank changes. With copy true, each sample is copied into image.owned and the
// records point at those copies.
SoundLibraryImage SoundLibrary::Image(bool copy) const {
  SoundLibraryImage image;
  const SampleBank& bank = m_cat.Bank();
  auto keep = [&](const uint8_t* data, size_t n) -> const uint8_t* {
    if (!copy) return data;
    image.owned.emplace_back(data, data + n);
    return image.owned.back().data();
  };
  // Counts are capped at LIBRARY_MAX_RECORDS, and a negative count resizes to nothing, so slots
  // past the cap are never written.
  const int wavSlots = std::min(m_cat.Wav().Count(), LIBRARY_MAX_RECORDS);
  const int mSlots = std::min(m_cat.Compressed().Count(), LIBRARY_MAX_RECORDS);
  image.wav.resize(static_cast<size_t>(std::max(wavSlots, 0)));
  image.compressed.resize(static_cast<size_t>(std::max(mSlots, 0)));
  image.owned.reserve(image.wav.size() + image.compressed.size());  // the copies never move
  for (int i = 0; i < wavSlots; ++i) {
    const WavVoice* voice = bank.WavAt(i);
    // A slot without a voice keeps a default record with null data, which SongSamples skips.
    if (!voice) continue;
    image.wav[i] = {m_cat.Wav().Name(i), voice->Format(), nullptr, voice->DataSize()};
    image.wav[i].data = keep(voice->Data(), voice->DataSize());
  }
  const CompressedSampleSet& set = bank.Compressed();
  for (int i = 0; i < mSlots; ++i) {
    if (!set.HasCompressed(M_BASE + i)) continue;
    const std::vector<uint8_t>& bytes = set.CompressedBytes(M_BASE + i);
    // Compressed records carry a default WaveFormat: only their bytes and size are stored.
    image.compressed[i] = {m_cat.Compressed().Name(i), WaveFormat(), nullptr,
                           static_cast<uint32_t>(bytes.size())};
    image.compressed[i].data = keep(bytes.data(), bytes.size());
  }
  return image;
}

std::vector<SongSample> SoundLibrary::SongSamples() const {
  const SoundLibraryImage image = Image(false);
  const SampleBank& bank = m_cat.Bank();
  std::vector<SongSample> samples;
  for (size_t i = 0; i < image.wav.size(); ++i) {
    const LibraryRecord& r = image.wav[i];
    if (!r.data) continue;
    SongSample s;
    s.slot = static_cast<int>(i);
    s.name = r.name;
    // WavAt is not null here, because a record only got data from a voice in that slot.
    s.sourcePath = bank.WavAt(s.slot)->SourcePath();
    s.bytes = WavFileBytes(r.format, r.data, r.size);
    samples.push_back(std::move(s));
  }
  for (size_t i = 0; i < image.compressed.size(); ++i) {
    const LibraryRecord& r = image.compressed[i];
    if (!r.data) continue;
    SongSample s;
    s.slot = static_cast<int>(i);
    s.name = r.name;
    s.sourcePath = bank.Compressed().CompressedPath(M_BASE + s.slot);
    s.bytes.assign(r.data, r.data + r.size);
    // Bytes whose form cannot be recognised are taken as OGG.
    s.form = SniffSampleForm(r.data, r.size).value_or(SampleForm::OGG);
    if (s.form == SampleForm::WAV) s.form = SampleForm::OGG;  // the M page holds no WAV samples
    samples.push_back(std::move(s));
  }
  return samples;
}

bool SoundLibrary::WriteSoundLibraryInto(AtomicFile& out, bool scrambled) {
  // The image points into the bank, which stays unchanged while it is written.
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
  // The counts are only staged. SaveSoundLibrary applies them through SoundLibraryReplaced once
  // the file has replaced the old one, and -1 means nothing is staged.
  m_stagedWavCount = LibraryRecordCount(image.wav);
  m_stagedCompressedCount = LibraryRecordCount(image.compressed);
  return true;
}

void SoundLibrary::SoundLibraryReplaced() {
  // Only a library that is really on disk changes the counts.
  if (m_stagedWavCount >= 0) m_cat.Wav().SetCount(m_stagedWavCount);
  if (m_stagedCompressedCount >= 0) m_cat.Compressed().SetCount(m_stagedCompressedCount);
  // Cleared so that a later call without a new write changes nothing.
  m_stagedWavCount = m_stagedCompressedCount = -1;
}

bool SoundLibrary::SaveSoundLibrary(const std::string& path, bool scrambled) {
  AtomicFile out;
  if (!out.Open(path)) {
    CannotOpen(path);
    return false;
  }
  // WriteSoundLibraryInto has already shown its own message.
  if (!WriteSoundLibraryInto(out, scrambled)) return false;
  if (!out.Commit()) {
    // A commit that fails reports the same message as a failed WAV write.
    m_prompter.ShowMessage("It is failed to save wave files.", "Error", MessageIcon::Error);
    return false;
  }
  SoundLibraryReplaced();
  return true;
}
