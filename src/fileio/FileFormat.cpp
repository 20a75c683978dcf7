/*
 * Formats read errors as text and loads a whole file into a FileImage, turning each open,
 * allocation or read failure into a FormatError with the system's reason where there is one.
 */
#include "FileFormat.h"

#include <new>

#include "RawFile.h"

std::string FormatError::Text() const {
  if (offset < 0) return reason;
  return reason + " (at byte " + std::to_string(offset) + ")";
}

bool ReadWholeFile(const std::string& path, FileImage& out, FormatError& error) {
  RawFile file;
  if (!file.OpenRead(path)) {
    error = FormatError{file.Error().empty() ? std::string("the file cannot be opened") : file.Error()};
    return false;
  }
  const uint64_t size = file.Size();
  // An empty file still gets a one-byte buffer, so a null pointer here always means the allocation
  // failed.
  out.data.reset(new (std::nothrow) uint8_t[size ? size : 1]);
  out.size = static_cast<size_t>(size);
  if (!out.data) {
    error = FormatError{"the file is too large to read"};
    return false;
  }
  if (size != 0 && file.Read(out.data.get(), out.size) != out.size) {
    error =
        FormatError{file.Error().empty() ? std::string("the file could not be read whole") : file.Error()};
    out.data.reset();
    out.size = 0;
    return false;
  }
  return true;
}
