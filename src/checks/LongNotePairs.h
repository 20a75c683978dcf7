#pragma once
// Which long-note marks of a level have a partner, for every mark at once.
//
// The pairing rule is the editor's (LevelEdit::FindLongNotePartner): in the mark's channel, on
// each record's own grid, a start pairs with the next end of the same sample number up to the
// level's last cell, and an end with the last start of the same sample number before it. Asking
// that search for each mark takes time in the square of the marks on a full chart; here one
// sweep per channel in each direction answers for all of them.

#include <vector>

#include "Chart.h"

class LongNotePairs {
 public:
  LongNotePairs(const Chart& chart, int level);
  // For a long-note start or end at a grid tick: whether the rule finds its partner.
  bool HasPartner(int cell, int channel, int tick) const {
    return !m_unpaired[static_cast<size_t>(RecordIndex(cell, channel)) * TICKS_PER_CELL + static_cast<size_t>(tick)];
  }

 private:
  std::vector<bool> m_unpaired;  // by record index, then tick
};
