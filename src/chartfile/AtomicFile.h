#pragma once
// Replaces a file only once its new contents are complete: the bytes go to a temporary file
// beside the target, which is flushed and renamed over the target by Commit(). Until then the
// old file stays untouched; an abandoned writer removes its temporary file.
// The temporary file has a short name of its own (".bd-" and six characters), so a target
// whose name uses the whole 255 bytes a folder entry allows can still be replaced.

#include <string>

#include "RawFile.h"

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Abort(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file in the target's folder. False when the target cannot be
  // replaced: its folder is missing or not writable, its name is too long, or it is a folder
  // (which is left alone).
  bool Open(const std::string& target);
  RawFile& File() { return m_file; }
  // Flushes, closes and renames over the target. False (and the target unchanged) on failure,
  // which includes any failed read, write or seek on File() since Open: a file that missed
  // some of its bytes never replaces the old one.
  bool Commit();
  // Closes and removes the temporary file.
  void Abort();
  // Why Open or Commit failed, or else why the last operation on File() failed, in the
  // system's words ("Permission denied", "No space left on device", "Is a directory",
  // "File name too long"...). Empty when nothing failed.
  const std::string& Error() const { return m_error.empty() ? m_file.Error() : m_error; }

 private:
  bool Fail(int err);  // records err's text, removes the temporary file; always false
  RawFile m_file;
  std::string m_target;
  std::string m_temp;
  std::string m_error;
};
