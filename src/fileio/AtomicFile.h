#pragma once
// Replaces a file only once its new contents are complete: the bytes go to a temporary file
// beside the target, which is flushed and renamed over the target by Commit(). Until then the
// old file stays untouched; an abandoned writer removes its temporary file.
//
// Temporary files are named ".bd-HHHHHHHH-XXXXXX": HHHHHHHH is a short hash of the target's
// file name, so the temporaries of one target can be told from those of its neighbours, and a
// temporary a killed save left behind is removed when its target is saved again. A writer holds
// a lock on its temporary while it lives, so a save running in another process at the same time
// keeps its own. The name stays short, so a target whose name uses the whole 255 bytes a folder
// entry allows can still be replaced.

#include <cstdint>
#include <string>
#include <vector>

#include "RawFile.h"

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile() { Abort(); }
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file in the target's folder, after removing the target's stale
  // temporaries. False when the target cannot be replaced: its folder is missing or not
  // writable, its name is too long, or it is a folder, device or FIFO (which is left alone).
  bool Open(const std::string& target);
  RawFile& File() { return m_file; }
  // Open, write `size` bytes and Finish: the new contents wait for Commit() (or a set
  // replacement). False (the temporary gone) when any step fails; Error() says why.
  bool Stage(const std::string& target, const void* bytes, size_t size);
  // Flushes the temporary to the disk and closes it, without replacing the target: the new
  // contents are complete and wait for Commit(). False (and the temporary gone) when any read,
  // write or seek on File() failed since Open, or the flush fails.
  bool Finish();
  // Finishes when not done yet, then renames over the target. False (and the target
  // unchanged) on failure: a file that missed some of its bytes never replaces the old one.
  bool Commit();
  // Finishes when not done yet, then renames the temporary to `name` (in the same folder)
  // instead of the target. False on failure, the temporary gone.
  bool MoveTo(const std::string& name);
  // Closes and removes the temporary file.
  void Abort();
  // Why Open, Finish or Commit failed, or else why the last operation on File() failed, in the
  // system's words ("Permission denied", "No space left on device", "Is a directory",
  // "File name too long"...). Empty when nothing failed.
  const std::string& Error() const { return m_error.empty() ? m_file.Error() : m_error; }

  const std::string& Target() const { return m_target; }
  // The temporary file while there is one (empty before Open and after Commit or Abort).
  const std::string& TempPath() const { return m_temp; }

  // ".bd-HHHHHHHH": the start of every temporary name of `target`, and of the names the pair
  // replacement below gives its journal files.
  static std::string TempPrefix(const std::string& target);

 private:
  bool Fail(int err);  // records err's text, removes the temporary file; always false
  RawFile m_file;
  std::string m_target;
  std::string m_temp;
  std::string m_error;
  int m_lockFd = -1;  // holds the lock that marks the temporary as in use
  bool m_finished = false;
};

// A whole file into `target` atomically; false (and `error` set) on failure.
bool WriteFileAtomically(const std::string& target, const std::vector<uint8_t>& bytes, std::string& error);

// Replaces a set of files as one (a chart, its sound library and its path list): after a crash
// or a kill at any moment, the next ReplaceSet or RepairSet on the same names leaves all of them
// old or all of them new.
//
// Every writer must be finished. The last file (the chart) is moved to a fixed "ready" name
// first, then each of the others is backed up with a hard link (or its absence noted), then
// they are renamed into place (or removed, for a member without a writer), the last one too, and
// the backups go. A kill before the last rename leaves backups and the ready file behind:
// RepairSet sees both and puts the old files back. When a rename fails the old files are put
// back at once.
struct SetMember {
  std::string target;
  AtomicFile* file = nullptr;  // null: the set removes the target
};
struct PairOutcome {
  bool replaced = false;
  // Some files were replaced and then put back (a later one could not replace its file).
  bool firstRestored = false;
  std::string error;  // the system's reason when not replaced
};
PairOutcome ReplaceSet(const std::vector<SetMember>& firsts, AtomicFile& last);
// Finishes or undoes a set replacement that was cut off, and removes the temporaries a cut-off
// save left (also one cut off before the replacement began). Returns true when it put a file
// back or removed a journal file.
bool RepairSet(const std::vector<std::string>& firsts, const std::string& last);

// The set of two: a chart and its sound library.
PairOutcome ReplacePair(AtomicFile& first, AtomicFile& second);
bool RepairPair(const std::string& first, const std::string& second);
