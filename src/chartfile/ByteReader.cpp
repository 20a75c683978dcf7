#include "ByteReader.h"

#include "RawFile.h"

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out) {
  RawFile file;
  if (!file.OpenRead(path)) return false;
  const uint64_t size = file.Size();
  out.resize(static_cast<size_t>(size));
  const bool ok = size == 0 || file.Read(out.data(), out.size()) == out.size();
  file.Close();
  if (!ok) out.clear();
  return ok;
}
