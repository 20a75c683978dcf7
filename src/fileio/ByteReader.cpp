/*
 * Loads whole files without reporting why they failed, and reads NUL-terminated text out of
 * fixed-width fields.
 */
#include "ByteReader.h"

#include <cstring>

#include "FileFormat.h"

bool LoadWholeFile(const std::string& path, FileImage& out) {
  FormatError unused;
  return ReadWholeFile(path, out, unused);
}

std::string FixedText(const uint8_t* p, size_t width) {
  if (width == 0) return std::string();
  const void* nul = std::memchr(p, 0, width);
  // Bytes "AB\0C" with width 4 give "AB"; with no NUL, all four bytes are kept.
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - p) : width;
  return std::string(reinterpret_cast<const char*>(p), n);
}
