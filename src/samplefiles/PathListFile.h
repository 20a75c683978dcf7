#pragma once
// The sample path list (.tsp) as bytes: for every slot of both pages the sample's name and the
// path of the file it comes from, so that the next load reads the samples from their files.
// With it goes the NoPath.inf report, which names the samples that have no storable path.

#include <cstdint>
#include <string>
#include <vector>

struct PathListRow {
  bool occupied = false;
  std::string label;  // how the report names the row
  std::string name;
  std::string sourcePath;  // UTF-8; empty when the sample has none
};

struct PathListImage {
  std::vector<uint8_t> bytes;  // the list file
  std::string report;          // NoPath.inf, in the code page it is read in
  int missing = 0;             // occupied rows without a storable path: the list is not kept
};

// The path as the list stores it (CP949), or empty when it cannot be stored so that it reads
// back as the same path: none, too long, or with characters the code page lacks.
std::string StorableSamplePath(const std::string& path);

PathListImage BuildPathList(const std::vector<PathListRow>& wav, const std::vector<PathListRow>& compressed);
