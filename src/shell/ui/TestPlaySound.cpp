/*
 * Forwards each keysound call to the sample bank's note-sound helpers, and every call does nothing
 * when no bank was given.
 */
#include "TestPlaySound.h"

#include "NoteSound.h"
#include "SampleBank.h"

void TestPlaySound::PlaySample(NoteWord word) {
  if (m_bank) StartNoteSample(*m_bank, word);
}

void TestPlaySound::StopSample(NoteWord word) {
  if (m_bank) StopNoteSample(*m_bank, word);
}

void TestPlaySound::Trigger(NoteWord word) {
  if (m_bank) SoundNoteWord(*m_bank, word);
}

void TestPlaySound::StopAll() {
  if (!m_bank) return;
  m_bank->StopAllWav();
  m_bank->Compressed().StopAllCompressed();
}
