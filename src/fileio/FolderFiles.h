#pragma once
// Whole-file reads into a vector and folder searches, for the picture tools, the folder batches
// and the tuning file.

#include <cstdint>
#include <string>
#include <vector>

// Reads a whole file. False when it cannot be opened, is larger than `maxSize`, or comes back
// short; `bytes` is then empty.
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxSize = UINT64_MAX);
// The same, with the reason of a failure in `error` ("No such file or directory", "larger than
// N bytes"...).
bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error,
                   uint64_t maxSize = UINT64_MAX);

// The regular files of a folder whose extension is `extension` (without its dot, compared
// without regard to case, as "*.tvn" finds "SONG.TVN"), as full paths sorted by name (byte
// order), so that batches and their lists come out the same on every file system. False when
// the folder cannot be read.
bool FilesWithExtension(const std::string& folder, const std::string& extension,
                        std::vector<std::string>& paths);
// Why the folder cannot be listed, in the system's words ("No such file or directory").
std::string FolderListError(const std::string& folder);
