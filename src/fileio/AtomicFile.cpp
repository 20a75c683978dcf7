#include "AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>

namespace {
// The folder the system will look the target up in: up to its last '/', else the current one.
std::string FolderOf(const std::string& target) { return target.substr(0, target.rfind('/') + 1); }
std::string NameOf(const std::string& target) { return target.substr(target.rfind('/') + 1); }

bool Exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// Makes the renames in a folder last: the folder's entries go to the disk.
void SyncFolder(const std::string& target) {
  const std::string folder = FolderOf(target);
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The journal names of a pair replacement, fixed for each target.
std::string ReadyName(const std::string& target) { return AtomicFile::TempPrefix(target) + ".ready"; }
std::string BackupName(const std::string& target) { return AtomicFile::TempPrefix(target) + ".old"; }
// Stands for the backup when the first file did not exist: undoing the pair removes it.
std::string NoneName(const std::string& target) { return AtomicFile::TempPrefix(target) + ".none"; }

bool SameInode(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Puts the first file back as it was before the pair replacement began.
void RestoreFirst(const std::string& first) {
  // The backup is a second name of the old file. When the first file was not replaced yet, both
  // names are that same file, and renaming one over the other would change nothing and leave
  // the backup behind: it is removed instead.
  if (SameInode(BackupName(first), first))
    ::unlink(BackupName(first).c_str());
  else if (Exists(BackupName(first)))
    std::rename(BackupName(first).c_str(), first.c_str());
  else if (Exists(NoneName(first)))
    ::unlink(first.c_str());
  ::unlink(NoneName(first).c_str());
}
}  // namespace

std::string AtomicFile::TempPrefix(const std::string& target) {
  // FNV-1a over the file name: stable across runs and machines.
  uint32_t h = 2166136261u;
  for (unsigned char c : NameOf(target)) h = (h ^ c) * 16777619u;
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08x", h);
  return FolderOf(target) + ".bd-" + hex;
}

namespace {
// Removes the temporaries of `target` that no living writer holds.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = FolderOf(target);
  const std::string prefix = NameOf(AtomicFile::TempPrefix(target)) + "-";
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return;
  while (const dirent* e = ::readdir(dir)) {
    const std::string name = e->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string path = folder + name;
    // A temporary whose writer still lives is locked; only the abandoned ones go.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
    ::close(fd);
  }
  ::closedir(dir);
}
}  // namespace

bool AtomicFile::Fail(int err) {
  m_error = SystemErrorText(err);
  Abort();
  return false;
}

bool AtomicFile::Open(const std::string& target) {
  Abort();
  m_error.clear();
  m_target = target;
  if (target.empty()) return Fail(ENOENT);
  // Look the target up first: a folder is never replaced, and a name too long for the file
  // system, or a path through a file, is reported here rather than at the rename.
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) return Fail(errno);
  if (exists && S_ISDIR(st.st_mode)) return Fail(EISDIR);
  // A device or FIFO (/dev/null, a pipe) would be replaced by a plain file: never done.
  if (exists && !S_ISREG(st.st_mode)) return Fail(ENOTREGULAR);
  RemoveStaleTemporaries(target);
  // The same folder keeps the rename on one file system, so it replaces the target at once.
  std::string temp = TempPrefix(target) + "-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(errno);
  ::flock(fd, LOCK_EX | LOCK_NB);
  m_lockFd = fd;
  m_temp = temp;
  // Keep the permissions of the file being replaced, else the usual ones for a new file.
  ::chmod(m_temp.c_str(), exists ? (st.st_mode & 07777) : 0644);
  if (!m_file.OpenReadWrite(m_temp, RawFile::CREATE_TRUNCATE)) {
    m_error = m_file.Error();
    Abort();
    return false;
  }
  return true;
}

bool AtomicFile::Finish() {
  if (m_finished) return true;
  if (m_temp.empty()) {
    if (m_error.empty()) m_error = SystemErrorText(EBADF);  // never opened
    return false;
  }
  // Flush to the disk before any rename so a crash cannot leave a renamed but empty file.
  // Any failure since Open is final; its reason stays in File().Error().
  const bool written = m_file.Error().empty() && m_file.Sync();
  m_file.Close();
  if (!written || !m_file.Error().empty()) {
    const std::string reason = m_file.Error();
    Abort();
    m_error = reason;
    return false;
  }
  m_finished = true;
  return true;
}

bool AtomicFile::Commit() { return Finish() && MoveTo(m_target); }

bool AtomicFile::MoveTo(const std::string& name) {
  if (!Finish()) return false;
  if (std::rename(m_temp.c_str(), name.c_str()) != 0) return Fail(errno);
  m_temp.clear();
  Abort();  // releases the lock
  return true;
}

void AtomicFile::Abort() {
  m_file.Close();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
  if (m_lockFd >= 0) ::close(m_lockFd);
  m_lockFd = -1;
  m_finished = false;
}

bool WriteFileAtomically(const std::string& target, const std::vector<uint8_t>& bytes, std::string& error) {
  AtomicFile out;
  if (out.Open(target) && out.File().Write(bytes.data(), bytes.size()) == bytes.size() && out.Commit())
    return true;
  error = target + ": " + (out.Error().empty() ? "not written" : out.Error());
  return false;
}

bool RepairPair(const std::string& first, const std::string& second) {
  const bool backup = Exists(BackupName(first)) || Exists(NoneName(first));
  const bool ready = Exists(ReadyName(second));
  if (backup && ready) {
    // Cut off before the second file was in place: the first goes back to its old contents.
    RestoreFirst(first);
    ::unlink(ReadyName(second).c_str());
  } else if (backup) {
    // Both were in place; only the backup was left.
    ::unlink(BackupName(first).c_str());
    ::unlink(NoneName(first).c_str());
  } else if (ready) {
    // Cut off before anything was replaced.
    ::unlink(ReadyName(second).c_str());
  } else {
    return false;
  }
  // The temporaries the cut-off save was writing go with it.
  RemoveStaleTemporaries(first);
  RemoveStaleTemporaries(second);
  SyncFolder(first);
  SyncFolder(second);
  return true;
}

PairOutcome ReplacePair(AtomicFile& first, AtomicFile& second) {
  PairOutcome out;
  const std::string a = first.Target(), b = second.Target();
  auto fail = [&](const std::string& reason) {
    out.error = reason;
    first.Abort();
    second.Abort();
    return out;
  };
  if (!first.Finish()) return fail(first.Error());
  if (!second.Finish()) return fail(second.Error());
  RepairPair(a, b);
  // 1. The second file waits under its fixed name: its presence says the pair is not done.
  if (!second.MoveTo(ReadyName(b))) return fail(second.Error());
  // 2. The old first file is kept (a second name for the same file), or its absence noted.
  bool noted;
  if (Exists(a)) {
    noted = ::link(a.c_str(), BackupName(a).c_str()) == 0;
  } else {
    const int fd = ::open(NoneName(a).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
    noted = fd >= 0 && ::close(fd) == 0;
  }
  if (!noted) {
    const std::string reason = SystemErrorText(errno);
    ::unlink(ReadyName(b).c_str());
    return fail(reason);
  }
  SyncFolder(a);
  // 3. Both into place.
  if (!first.MoveTo(a)) {
    const std::string reason = first.Error();
    RepairPair(a, b);
    return fail(reason);
  }
  if (std::rename(ReadyName(b).c_str(), b.c_str()) != 0) {
    const std::string reason = SystemErrorText(errno);
    RepairPair(a, b);  // the old first file goes back
    out.firstRestored = true;
    return fail(reason);
  }
  // 4. Done: the backup goes.
  ::unlink(BackupName(a).c_str());
  ::unlink(NoneName(a).c_str());
  SyncFolder(a);
  SyncFolder(b);
  out.replaced = true;
  return out;
}
