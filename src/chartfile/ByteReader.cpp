#include "ByteReader.h"

#include <new>

#include "RawFile.h"

bool LoadWholeFile(const std::string& path, FileImage& out) {
  RawFile file;
  if (!file.OpenRead(path)) return false;
  const uint64_t size = file.Size();
  out.data.reset(new (std::nothrow) uint8_t[size ? size : 1]);
  out.size = static_cast<size_t>(size);
  const bool ok = out.data && (size == 0 || file.Read(out.data.get(), out.size) == out.size);
  file.Close();
  if (!ok) {
    out.data.reset();
    out.size = 0;
  }
  return ok;
}
