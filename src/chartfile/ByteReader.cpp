/*
 * Loads a whole file into a FileImage through RawFile, and cuts fixed-width text fields at their
 * first zero byte.
 */
#include "ByteReader.h"

#include <cstring>
#include <new>

#include "RawFile.h"

bool LoadWholeFile(const std::string& path, FileImage& out) {
  RawFile file;
  if (!file.OpenRead(path)) return false;
  const uint64_t size = file.Size();
  // At least one byte is allocated, so an empty file still gets a buffer; with nothrow, a failed
  // allocation leaves data null.
  out.data.reset(new (std::nothrow) uint8_t[size ? size : 1]);
  out.size = static_cast<size_t>(size);
  const bool ok = out.data && (size == 0 || file.Read(out.data.get(), out.size) == out.size);
  file.Close();
  // Any failure leaves the image empty, with size 0.
  if (!ok) {
    out.data.reset();
    out.size = 0;
  }
  return ok;
}

std::string FixedText(const uint8_t* p, size_t width) {
  if (width == 0) return std::string();
  const void* nul = std::memchr(p, 0, width);
  // With no zero byte, the whole width is text.
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : width;
  return std::string(reinterpret_cast<const char*>(p), n);
}
