#pragma once
// Volume and pan choices of the dialogs and dialog-bar boxes, and how they sit in a note word.
//
// Volume choice i (0..15) means the value 16 - i; it is stored as the nibble (16 - i) mod 16, so
// "16" (full) is 0 and "1" is 1. Pan choice i (0..14) means the value i + 1; it is stored as
// i + 1, except the centre choice 7 ("8"), stored as 0.

#include "ChartTypes.h"

constexpr int VOLUME_CHOICES = 16;
constexpr int PAN_CHOICES = 15;
constexpr int VOLUME_CHOICE_FULL = 0;  // "16"
constexpr int PAN_CHOICE_CENTRE = 7;   // "8"

inline constexpr uint32_t VolumeNibbleOfChoice(int choice) {
  return static_cast<uint32_t>(16 - choice) % 16u;
}
inline constexpr uint32_t PanNibbleOfChoice(int choice) {
  return choice == PAN_CHOICE_CENTRE ? 0u : static_cast<uint32_t>(choice + 1);
}
inline constexpr int VolumeChoiceOfNibble(uint32_t nibble) {
  return nibble == 0 ? VOLUME_CHOICE_FULL : 16 - static_cast<int>(nibble);
}
inline constexpr int PanChoiceOfNibble(uint32_t nibble) {
  return nibble == 0 ? PAN_CHOICE_CENTRE : static_cast<int>(nibble) - 1;
}

inline constexpr NoteWord WithVolumeChoice(NoteWord w, int choice) {
  return (w & ~NOTE_VOLUME_MASK) | (VolumeNibbleOfChoice(choice) << NOTE_VOLUME_SHIFT);
}
inline constexpr NoteWord WithPanChoice(NoteWord w, int choice) {
  return (w & ~NOTE_PAN_MASK) | (PanNibbleOfChoice(choice) << NOTE_PAN_SHIFT);
}

// The word of a new note: sample number slot + 1, the M-slot flag for the compressed page, the
// volume and pan nibbles of the chosen values, and the long-note kind. 0 (no note) when no slot is
// selected or the slot cannot be named in 12 bits.
inline constexpr NoteWord MakeNoteWord(int slot, bool compressedPage, int volumeChoice, int panChoice,
                                       uint32_t kind = NOTE_KIND_PLAIN) {
  if (slot < 0 || slot + 1 > static_cast<int>(NOTE_SAMPLE_MASK)) return 0;
  NoteWord w = static_cast<NoteWord>(slot + 1);
  if (volumeChoice > 0 && volumeChoice < VOLUME_CHOICES) w = WithVolumeChoice(w, volumeChoice);
  if (panChoice != PAN_CHOICE_CENTRE && panChoice >= 0 && panChoice < PAN_CHOICES)
    w = WithPanChoice(w, panChoice);
  if (compressedPage) w |= NOTE_FLAG_MSLOT;
  return WithNoteKind(w, kind);
}
