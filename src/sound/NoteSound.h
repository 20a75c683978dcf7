#pragma once
// How a note word sounds through the sample bank, the one rule that playback and test play
// share: sample number n of a W note plays W-slot n - 1 with the note's volume and pan (0 for
// either: full volume, centre); sample number n of an M note plays compressed index n + 999 at
// the note's volume (0: full). Sample number 0 sounds nothing.

#include "ChartTypes.h"

class SampleBank;

// Starts the word's sample from its beginning.
void StartNoteSample(SampleBank& bank, NoteWord word);
// Stops the word's sample.
void StopNoteSample(SampleBank& bank, NoteWord word);
// What a walk through the chart does on meeting the word: a long-note end stops its sample,
// anything else starts it.
void SoundNoteWord(SampleBank& bank, NoteWord word);
