/*
 * Turns a note word into sample bank calls: M notes go to the compressed set, W notes to the
 * W-slots, and long-note ends stop what the start played.
 */
#include "NoteSound.h"

#include "SampleBank.h"

namespace {
constexpr int M_SLOT_INDEX_OFFSET = 999;  // sample number n plays compressed index n + 999
}  // namespace

void StartNoteSample(SampleBank& bank, NoteWord word) {
  const int n = static_cast<int>(NoteSample(word));
  if (n == 0) return;
  const uint32_t volume = NoteVolume(word);
  if (word & NOTE_FLAG_MSLOT) {
    CompressedSampleSet& compressed = bank.Compressed();
    // The set stops the index's earlier playback itself.
    compressed.PlayCompressed(n + M_SLOT_INDEX_OFFSET);
    // The M volume is scaled by 16 onto the 0..255 linear range: 15 gives 240, and 0 gives 255.
    compressed.SetCompressedVolume(n + M_SLOT_INDEX_OFFSET,
                                   volume == 0 ? 255 : static_cast<int>(volume * 16));
    return;
  }
  const uint32_t pan = NotePan(word);
  bank.PlayWav(n - 1, volume == 0 ? 16 : static_cast<int>(volume), pan == 0 ? 8 : static_cast<int>(pan));
}

void StopNoteSample(SampleBank& bank, NoteWord word) {
  const int n = static_cast<int>(NoteSample(word));
  if (n == 0) return;
  if (word & NOTE_FLAG_MSLOT)
    bank.Compressed().StopCompressed(n + M_SLOT_INDEX_OFFSET);
  else
    bank.StopWav(n - 1);
}

void SoundNoteWord(SampleBank& bank, NoteWord word) {
  if (NoteKind(word) == NOTE_KIND_LONG_END)
    StopNoteSample(bank, word);
  else
    StartNoteSample(bank, word);
}
