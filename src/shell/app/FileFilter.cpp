/*
 * Turns a '|'-separated filter string into description and pattern-list pairs, splitting each
 * pattern field on ';' and dropping empty patterns.
 */
#include "FileFilter.h"

namespace {
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Using <= also yields the empty part after a trailing separator, so "A|*.x|" splits into "A",
  // "*.x" and "", and the unpaired last part is never read as an entry.
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}
}  // namespace

std::vector<FilterEntry> ParseFileFilter(const std::string& filter) {
  std::vector<FilterEntry> entries;
  const std::vector<std::string> parts = Split(filter, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    FilterEntry entry{parts[i], {}};
    for (const std::string& p : Split(parts[i + 1], ';'))
      if (!p.empty()) entry.patterns.push_back(p);
    entries.push_back(std::move(entry));
  }
  return entries;
}
