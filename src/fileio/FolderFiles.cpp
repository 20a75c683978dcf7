/*
 * Reads whole files through RawFile into vectors and lists a folder's regular files by extension;
 * FolderListError opens the folder again only to report why listing failed.
 */
#include "FolderFiles.h"

#include <algorithm>
#include <filesystem>

#include "PathUtil.h"
#include "RawFile.h"

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error, uint64_t maxSize) {
  bytes.clear();
  RawFile file;
  if (!file.OpenRead(path)) {
    error = file.Error();
    return false;
  }
  const uint64_t size = file.Size();
  // A file larger than maxSize is refused before any buffer is sized, so an oversized file costs
  // no allocation.
  bool ok = size <= maxSize;
  if (!ok) error = "larger than " + std::to_string(maxSize) + " bytes";
  if (ok && size > 0) {
    bytes.resize(static_cast<size_t>(size));
    ok = file.Read(bytes.data(), bytes.size()) == bytes.size();
    if (!ok) error = file.Error().empty() ? "the file ended early" : file.Error();
  }
  file.Close();
  // Every failed path ends here with the vector emptied, so a caller never sees partial bytes.
  if (!ok) bytes.clear();
  return ok;
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& bytes, uint64_t maxSize) {
  std::string error;
  return ReadFileBytes(path, bytes, error, maxSize);
}

bool FilesWithExtension(const std::string& folder, const std::string& extension,
                        std::vector<std::string>& paths) {
  namespace fs = std::filesystem;
  paths.clear();
  std::error_code ec;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  if (ec) return false;
  const std::string wanted = LowerAscii(extension);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    // An error while stepping through the folder fails the whole listing instead of returning part
    // of it.
    if (ec) return false;
    const std::string name = it->path().filename().string();
    if (LowerAscii(ExtensionPart(name)) != wanted) continue;
    std::error_code typeError;
    // An entry whose type cannot be read is skipped, not treated as a failure.
    if (!it->is_regular_file(typeError)) continue;
    paths.push_back(JoinPath(folder, name));
  }
  std::sort(paths.begin(), paths.end());
  return true;
}

std::string FolderListError(const std::string& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator probe(folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder), ec);
  return ec ? ec.message() : "it could not be listed";
}
