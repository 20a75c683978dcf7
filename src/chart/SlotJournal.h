#pragma once
// What an edit step replaced, record by record. While a journal is attached to a chart, the
// first change of each record slot within the journal's step keeps the record the slot held
// (shared, not copied: the slot gets a copy of its own at the write, as for any shared record).
// Swapping the kept records back into their slots undoes the step exactly, and swapping again
// redoes it: a slot the step never touched is never named, so nothing else moves.

#include <cstdint>
#include <memory>
#include <vector>

#include "ChartTypes.h"

struct SlotSave {
  uint16_t level = 0;
  uint16_t index = 0;
  std::shared_ptr<CellChannel> record;  // null: the slot held no record of its own
};

struct SlotJournal {
  // Changes when a new step begins; a slot stamped with the current epoch is already kept.
  uint32_t epoch = 0;
  std::vector<SlotSave> saves;
};
