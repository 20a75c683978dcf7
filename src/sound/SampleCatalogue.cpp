/*
 * Builds and reads back the row texts: the constructor gives every slot an empty row, and Name
 * recovers what SetRow put after the colon.
 */
#include "SampleCatalogue.h"

#include <cstdio>

SampleCatalogue::SampleCatalogue(char prefix) : m_prefix(prefix) {
  for (int i = 0; i < SLOTS; ++i) EmptyRow(i);
}

std::string SampleCatalogue::RowText(int slot, const std::string& name) const {
  char head[16];
  std::snprintf(head, sizeof head, "%c%03d : ", m_prefix, slot);
  return head + name;
}

std::string SampleCatalogue::Name(int slot) const {
  const std::string& row = m_rows[slot];
  const auto colon = row.find(':');
  // A row with no colon, or too short for the blank after it, yields no name.
  if (colon == std::string::npos || colon + 2 > row.size()) return std::string();
  return row.substr(colon + 2);
}
