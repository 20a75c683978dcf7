#pragma once
// Notes inside a long note: in a key lane, nothing may lie strictly between a long note's start
// and its end (the player's key is held there; the editor refuses to write such a note). Long
// notes pair as the editor pairs them (LongNotePairs).

#include "Chart.h"
#include "Finding.h"

// note-in-long-note, one finding for each entry inside a long note of `level`, in cell, channel
// and tick order per channel.
void CheckNotesInLongNotes(const Chart& chart, int level, FindingList& out);
