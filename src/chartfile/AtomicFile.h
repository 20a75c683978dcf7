#pragma once
// Replaces a file only once its new contents are complete: the bytes go to a temporary file
// beside the target, which is flushed and renamed over the target by Commit(). Until then the
// old file stays untouched; an abandoned writer removes its temporary file.

#include <string>

#include "RawFile.h"

class AtomicFile {
public:
  AtomicFile() = default;
  ~AtomicFile() { Abort(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file in the target's folder; false if the folder is not writable.
  bool Open(const std::string& target);
  RawFile& File() { return m_file; }
  // Flushes, closes and renames over the target. False (and the target unchanged) on failure.
  bool Commit();
  // Closes and removes the temporary file.
  void Abort();

private:
  RawFile m_file;
  std::string m_target;
  std::string m_temp;
};
