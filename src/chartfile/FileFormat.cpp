/*
 * Reads a whole file into a vector and turns each failure into a FormatError whose text can carry
 * a byte offset.
 */
#include "FileFormat.h"

#include <cerrno>
#include <cstring>

#include "RawFile.h"

std::string FormatError::Text() const {
  // A negative offset means no position is known, so the reason stands alone.
  if (offset < 0) return reason;
  return reason + " (at byte " + std::to_string(offset) + ")";
}

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>& out, FormatError& error) {
  RawFile file;
  errno = 0;
  if (!file.OpenRead(path)) {
    // OpenRead can fail without setting errno, as when it refuses a folder after fstat; ENOENT is
    // then reported.
    error = FormatError{std::strerror(errno ? errno : ENOENT)};
    return false;
  }
  const uint64_t size = file.Size();
  try {
    out.resize(static_cast<size_t>(size));
  } catch (const std::bad_alloc&) {
    error = FormatError{"the file is too large to read"};
    return false;
  }
  errno = 0;
  if (size != 0 && file.Read(out.data(), out.size()) != out.size()) {
    // A short read with errno still 0 gets the plain reason.
    error = FormatError{errno ? std::strerror(errno) : "the file could not be read whole"};
    out.clear();
    return false;
  }
  return true;
}
