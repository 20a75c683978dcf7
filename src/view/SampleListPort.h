#pragma once
// What the chart view asks of the sample pane: a slot's name for the file-name labels, and
// moving the selected row with the Up and Down keys.

#include <string>

class SampleListPort {
 public:
  virtual ~SampleListPort() = default;
  // page 0: the W-slot's name; page 1: the M-slot's name; "" for a slot without one.
  virtual std::string SampleDisplayName(int slot, int page) const = 0;
  virtual void MoveSlotSelection(int delta) = 0;
};
