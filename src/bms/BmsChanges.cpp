/*
 * Groups changes by code, source file, measure and channel: the index map keeps each group's
 * position in the vector, and a repeat only raises that entry's count, keeping the first message,
 * level and cell.
 */
#include "BmsChanges.h"

void BmsChangeLog::Add(const char* code, int measure, const std::string& channel, const std::string& message,
                       int cell) {
  const auto key = std::make_tuple(std::string(code), m_source, measure, channel);
  const auto found = m_index.find(key);
  if (found != m_index.end()) {
    ++m_entries[found->second].count;
    return;
  }
  m_index.emplace(key, m_entries.size());
  m_entries.push_back(BmsChange{code, m_source, measure, channel, message, 1, m_level, cell});
}

bool BmsChangeLog::Has(const std::string& code) const {
  for (const BmsChange& c : m_entries)
    if (c.code == code) return true;
  return false;
}
