#pragma once
// Chart dimensions, channel roles and the note word: the vocabulary every layer shares.

#include <cstdint>
#include <cstring>

constexpr int LEVEL_COUNT = 3;
constexpr int MAX_CELLS = 300;
constexpr int CHANNELS_PER_CELL = 34;
constexpr int TICKS_PER_CELL = 192;
constexpr int TICKS_PER_BEAT = 48;
constexpr int RECORDS_PER_LEVEL = MAX_CELLS * CHANNELS_PER_CELL;

constexpr int CHANNEL_BEAT_FRACTION = 0;
constexpr int CHANNEL_BPM = 1;
constexpr int FIRST_LANE_CHANNEL = 2;
constexpr int LAST_LANE_CHANNEL = 8;
constexpr int FIRST_BACKGROUND_CHANNEL = 9;
constexpr int LAST_CHANNEL = 33;

inline constexpr const char* LEVEL_NAMES[LEVEL_COUNT] = {"Easy", "Normal", "Hard"};
inline constexpr const char* LEVEL_SHORT_NAMES[LEVEL_COUNT] = {"EZ", "NM", "HD"};

// The 32-bit entry of channels 2..33 (also the 4-byte event of the chart file).
using NoteWord = uint32_t;
constexpr NoteWord NOTE_SAMPLE_MASK = 0x00000FFFu;
constexpr int NOTE_PAN_SHIFT = 16;
constexpr int NOTE_VOLUME_SHIFT = 20;
constexpr int NOTE_KIND_SHIFT = 24;
constexpr NoteWord NOTE_PAN_MASK = 0xFu << NOTE_PAN_SHIFT;
constexpr NoteWord NOTE_VOLUME_MASK = 0xFu << NOTE_VOLUME_SHIFT;
constexpr NoteWord NOTE_KIND_MASK = 0x3u << NOTE_KIND_SHIFT;
constexpr NoteWord NOTE_FLAG_MSLOT = 1u << 26;

constexpr uint32_t NOTE_KIND_PLAIN = 0;
constexpr uint32_t NOTE_KIND_LONG_START = 2;
constexpr uint32_t NOTE_KIND_LONG_END = 3;

inline constexpr uint32_t NoteSample(NoteWord w) { return w & NOTE_SAMPLE_MASK; }
inline constexpr uint32_t NoteKind(NoteWord w) { return (w & NOTE_KIND_MASK) >> NOTE_KIND_SHIFT; }
inline constexpr uint32_t NotePan(NoteWord w) { return (w & NOTE_PAN_MASK) >> NOTE_PAN_SHIFT; }
inline constexpr uint32_t NoteVolume(NoteWord w) { return (w & NOTE_VOLUME_MASK) >> NOTE_VOLUME_SHIFT; }
inline constexpr NoteWord WithNoteKind(NoteWord w, uint32_t kind) {
  return (w & ~NOTE_KIND_MASK) | ((kind & 3u) << NOTE_KIND_SHIFT);
}

// Channels 0 and 1 keep a float in the same 32 bits.
inline float WordToFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}
inline uint32_t FloatToWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// One channel of one cell. Entries are meaningful only on the grid ticks
// k * (192 / division); division 0 means the record is empty.
struct CellChannel {
  uint16_t channel;
  uint16_t division;
  uint32_t ticks[TICKS_PER_CELL];

  // Grid step of the record; a division that does not divide 192 steps by the truncated quotient.
  int Step() const { return division ? TICKS_PER_CELL / division : TICKS_PER_CELL; }
};

inline constexpr int RecordIndex(int cell, int channel) { return cell * CHANNELS_PER_CELL + channel; }
inline constexpr int CellOf(int index) { return index / CHANNELS_PER_CELL; }
inline constexpr int ChannelOf(int index) { return index % CHANNELS_PER_CELL; }

// Grid choices of the two grid boxes: 1/16, 1/32, 1/8, 1/4, 1/24, 1/12, 1/6, 1/3, FREE/NONE, 1/192.
constexpr int GRID_CHOICES = 10;
inline constexpr int GRID_DIVISIONS[GRID_CHOICES] = {16, 32, 8, 4, 24, 12, 6, 3, 192, 192};
