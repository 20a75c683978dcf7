#pragma once
// One interface for every file format the editor reads or writes: a reader turns bytes into a
// value or says why it cannot (which check failed, at what offset); a writer turns a value it
// does not change into bytes. The open and save dialogs take their filters from the formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ByteReader.h"

// Why a file could not be read or written: the check that failed and, where the bytes are at
// fault, the offset where it failed (-1: not about one place, such as a missing file).
struct FormatError {
  std::string reason;
  int64_t offset = -1;

  bool Failed() const { return !reason.empty(); }
  // "reason" or "reason (at byte N)".
  std::string Text() const;
  static FormatError At(int64_t offset, std::string reason) { return FormatError{std::move(reason), offset}; }
};

// A file loaded whole (not zero-filled first), or why not (the system's error text).
bool ReadWholeFile(const std::string& path, FileImage& out, FormatError& error);

template <class Value>
class FileFormat {
 public:
  virtual ~FileFormat() = default;
  // A short name for messages ("chart", "sound library").
  virtual const char* Name() const = 0;
  // The extension without the dot, lower case ("tvn").
  virtual const char* Extension() const = 0;
  // The file dialog's filter for this format.
  virtual const char* NameFilter() const = 0;
  virtual bool CanWrite() const { return false; }

  // Reads `size` bytes into `out` (which the caller passes fresh). False with `error` filled
  // when the bytes are not a file of this format; `out` is then not to be used.
  virtual bool Read(const uint8_t* data, size_t size, Value& out, FormatError& error) const = 0;
  // Serialises `value` without changing it. False with `error` when the value cannot be written
  // in this format (a field the format cannot hold).
  virtual bool Write(const Value& /*value*/, std::vector<uint8_t>& /*out*/, FormatError& error) const {
    error = FormatError{"this format is read-only"};
    return false;
  }

  // Reads the file at `path` whole, then Read. The error names the system's reason when the
  // file itself cannot be read.
  bool ReadFile(const std::string& path, Value& out, FormatError& error) const {
    FileImage bytes;
    if (!ReadWholeFile(path, bytes, error)) return false;
    return Read(bytes.data.get(), bytes.size, out, error);
  }
};
