#pragma once
// File-dialog filters as the commands write them, "description|patterns|description|patterns|"
// (an empty description ends the list), split into their entries for a toolkit's dialog.

#include <string>
#include <vector>

struct FilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // "*.tvn"; several were separated by ';'
};

std::vector<FilterEntry> ParseFileFilter(const std::string& filter);
