#pragma once
// Which long-note marks of a level have a partner, for every mark at once.
//
// The pairing rule is the editor's (LevelEdit::FindLongNotePartner): in the mark's channel, on
// each record's own grid, a start pairs with the next end of the same sample number up to the
// level's last cell, and an end with the last start of the same sample number before it. So a
// start has a partner when the last end of its channel and sample (up to the last cell) lies
// after it, and an end when the first start of its channel and sample lies before it: one walk
// over the level finds both for every channel and sample, and each question is a look-up.
// Asking the search for each mark instead takes time in the square of the marks on a full chart.

#include <array>
#include <cstdint>
#include <vector>

#include "Chart.h"

class LongNotePairs {
 public:
  LongNotePairs(const Chart& chart, int level);
  // For a long-note start or end `word` at a grid tick: whether the rule finds its partner
  // (false for anything else).
  bool HasPartner(int cell, int channel, int tick, NoteWord word) const {
    switch (NoteKind(word)) {
      case NOTE_KIND_LONG_START:
        return EndAfter(cell, channel, tick, word);
      case NOTE_KIND_LONG_END:
        return StartBefore(cell, channel, tick, word);
      default:
        return false;
    }
  }
  // Whether an end of the word's sample number follows the place in its channel, up to the last
  // cell (a start there has a partner).
  bool EndAfter(int cell, int channel, int tick, NoteWord word) const {
    return Along(channel).EndAfter(Place(cell, tick), word);
  }
  // Whether a start of the word's sample number comes before the place in its channel (an end
  // there has a partner).
  bool StartBefore(int cell, int channel, int tick, NoteWord word) const {
    return Along(channel).StartBefore(Place(cell, tick), word);
  }

  // The two questions along one channel, for a walk that asks them of every mark in a record.
  class Channel {
   public:
    bool EndAfter(uint32_t place, NoteWord word) const {
      const size_t at = NoteSample(word) + 1;
      return at < m_size && place + 1 < m_lastEndAfter[at];
    }
    bool StartBefore(uint32_t place, NoteWord word) const {
      const size_t at = NoteSample(word) + 1;
      return at < m_size && m_firstStart[at] < place;
    }
    // Whether every start and every end up to the last cell in the places [from, to] has its
    // partner, whatever their samples: a record there need not ask of each mark.
    bool AllPaired(uint32_t from, uint32_t to) const {
      return to + 1 < m_startsPairedBelow && from > m_endsPairedAbove;
    }

   private:
    friend class LongNotePairs;
    Channel(const uint16_t* firstStart, const uint16_t* lastEndAfter, size_t size, uint32_t startsPairedBelow,
            uint32_t endsPairedAbove)
        : m_firstStart(firstStart),
          m_lastEndAfter(lastEndAfter),
          m_size(size),
          m_startsPairedBelow(startsPairedBelow),
          m_endsPairedAbove(endsPairedAbove) {}
    const uint16_t* m_firstStart;
    const uint16_t* m_lastEndAfter;
    size_t m_size;
    uint32_t m_startsPairedBelow, m_endsPairedAbove;
  };
  Channel Along(int channel) const {
    const Row& row = m_rows[static_cast<size_t>(channel - FIRST_LANE_CHANNEL)];
    return {row.firstStart.data(), row.lastEndAfter.data(), row.lastEndAfter.size(), row.startsPairedBelow,
            row.endsPairedAbove};
  }
  // A mark's place along its channel (cell by cell, tick by tick).
  static uint32_t Place(int cell, int tick) { return static_cast<uint32_t>(cell * TICKS_PER_CELL + tick); }

 private:
  // Per channel, by sample number + 1: the place of the first start (NONE: none), and one past
  // the place of the last end up to the last cell (0: none); places fit 16 bits. A row has a slot
  // for every sample number once its channel holds a record (so that a small chart needs small
  // tables); its slot 0 takes what no question reads, so that the walk stores without a branch.
  static constexpr uint16_t NONE = 0xFFFF;
  static constexpr size_t SAMPLE_SLOTS = NOTE_SAMPLE_MASK + 2;
  struct Row {
    std::vector<uint16_t> firstStart{NONE};
    std::vector<uint16_t> lastEndAfter{0};
    // A start whose place + 1 lies below the first has its end whatever its sample, and so has an
    // end up to the last cell whose place lies above the second (see Channel::AllPaired).
    uint32_t startsPairedBelow = NONE, endsPairedAbove = 0;
  };
  std::array<Row, CHANNELS_PER_CELL - FIRST_LANE_CHANNEL> m_rows;
};
