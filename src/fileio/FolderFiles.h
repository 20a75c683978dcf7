#pragma once
// Whole-file reads into a vector and folder searches, for the picture tools, the folder batches
// and the tuning file.

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file. False when it cannot be opened, is larger than `maxSize`, or comes back
// short; `bytes` is then empty.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxSize = UINT64_MAX);

// The regular files of a folder whose extension is `extension` (without its dot, compared
// without regard to case, as "*.tvn" finds "SONG.TVN"), as full paths in the order the file
// system lists them. False when the folder cannot be read.
bool FilesWithExtension(const std::string& folder, const std::string& extension,
                        std::vector<std::string>& paths);
