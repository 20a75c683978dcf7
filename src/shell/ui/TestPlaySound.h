#pragma once
// The keysounds of test play through the editor's sample bank: a note word's sample started
// with the note's volume and pan, or stopped, by the rule playback sounds it with (NoteSound.h).

#include "JudgeEngine.h"

class SampleBank;

class TestPlaySound : public KeysoundSink {
 public:
  // `bank` may be null: then nothing sounds.
  explicit TestPlaySound(SampleBank* bank) : m_bank(bank) {}
  void PlaySample(NoteWord word) override;
  void StopSample(NoteWord word) override;
  // Background sounds: a long-note end stops its sample, anything else plays.
  void Trigger(NoteWord word);
  void StopAll();

 private:
  SampleBank* m_bank;
};
