#include "TestPlaySound.h"

#include "SampleBank.h"

namespace {
// Sample number n of an M note plays compressed index n + 999, as playback plays it.
constexpr int M_SLOT_INDEX_OFFSET = 999;
}  // namespace

void TestPlaySound::PlaySample(NoteWord word) {
  const int n = static_cast<int>(NoteSample(word));
  if (!m_bank || n == 0) return;
  const uint32_t volume = NoteVolume(word);
  if (word & NOTE_FLAG_MSLOT) {
    CompressedSampleSet& compressed = m_bank->Compressed();
    compressed.PlayCompressed(n + M_SLOT_INDEX_OFFSET);
    compressed.SetCompressedVolume(n + M_SLOT_INDEX_OFFSET, volume == 0 ? 255 : static_cast<int>(volume * 16));
    return;
  }
  const uint32_t pan = NotePan(word);
  m_bank->PlayWav(n - 1, volume == 0 ? 16 : static_cast<int>(volume), pan == 0 ? 8 : static_cast<int>(pan));
}

void TestPlaySound::StopSample(NoteWord word) {
  const int n = static_cast<int>(NoteSample(word));
  if (!m_bank || n == 0) return;
  if (word & NOTE_FLAG_MSLOT)
    m_bank->Compressed().StopCompressed(n + M_SLOT_INDEX_OFFSET);
  else
    m_bank->StopWav(n - 1);
}

void TestPlaySound::Trigger(NoteWord word) {
  if (NoteKind(word) == NOTE_KIND_LONG_END)
    StopSample(word);
  else
    PlaySample(word);
}

void TestPlaySound::StopAll() {
  if (!m_bank) return;
  m_bank->StopAllWav();
  m_bank->Compressed().StopAllCompressed();
}
