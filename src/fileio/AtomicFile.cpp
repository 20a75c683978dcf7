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

bool AtomicFile::Stage(const std::string& target, const void* bytes, size_t size) {
  if (Open(target) && m_file.Write(bytes, size) == size && Finish()) return true;
  if (m_error.empty()) m_error = m_file.Error().empty() ? "the file could not be written" : m_file.Error();
  Abort();
  return false;
}

bool WriteFileAtomically(const std::string& target, const std::vector<uint8_t>& bytes, std::string& error) {
  AtomicFile out;
  if (out.Stage(target, bytes.data(), bytes.size()) && out.Commit()) return true;
  error = target + ": " + out.Error();
  return false;
}

namespace {
bool HasBackup(const std::string& first) { return Exists(BackupName(first)) || Exists(NoneName(first)); }

void DropBackup(const std::string& first) {
  ::unlink(BackupName(first).c_str());
  ::unlink(NoneName(first).c_str());
}

std::vector<std::string> TargetsOf(const std::vector<SetMember>& members) {
  std::vector<std::string> targets;
  for (const SetMember& m : members) targets.push_back(m.target);
  return targets;
}

// Keeps the old file (a second name for the same file), or notes its absence.
bool NoteBackup(const std::string& first) {
  if (Exists(first)) return ::link(first.c_str(), BackupName(first).c_str()) == 0;
  const int fd = ::open(NoneName(first).c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
  return fd >= 0 && ::close(fd) == 0;
}
}  // namespace

bool RepairSet(const std::vector<std::string>& firsts, const std::string& last) {
  bool backup = false;
  for (const std::string& first : firsts) backup = backup || HasBackup(first);
  const bool ready = Exists(ReadyName(last));
  if (backup && ready) {
    // Cut off before the last file was in place: the others go back to their old contents.
    for (const std::string& first : firsts) RestoreFirst(first);
    ::unlink(ReadyName(last).c_str());
  } else if (backup) {
    // Everything was in place; only the backups were left.
    for (const std::string& first : firsts) DropBackup(first);
  } else if (ready) {
    // Cut off before anything was replaced.
    ::unlink(ReadyName(last).c_str());
  }
  // The temporaries a cut-off save was writing go too, also when it was cut off before any
  // journal file was made: nothing will ever finish them.
  for (const std::string& first : firsts) RemoveStaleTemporaries(first);
  RemoveStaleTemporaries(last);
  if (!backup && !ready) return false;
  for (const std::string& first : firsts) SyncFolder(first);
  SyncFolder(last);
  return true;
}

PairOutcome ReplaceSet(const std::vector<SetMember>& firsts, AtomicFile& last) {
  PairOutcome out;
  const std::vector<std::string> names = TargetsOf(firsts);
  const std::string b = last.Target();
  auto fail = [&](const std::string& reason) {
    out.error = reason;
    for (const SetMember& m : firsts)
      if (m.file) m.file->Abort();
    last.Abort();
    return out;
  };
  for (const SetMember& m : firsts)
    if (m.file && !m.file->Finish()) return fail(m.file->Error());
  if (!last.Finish()) return fail(last.Error());
  RepairSet(names, b);
  // 1. The last file waits under its fixed name: its presence says the set is not done.
  if (!last.MoveTo(ReadyName(b))) return fail(last.Error());
  // 2. The old files are kept, or their absence noted.
  for (const std::string& first : names) {
    if (NoteBackup(first)) continue;
    const std::string reason = SystemErrorText(errno);
    RepairSet(names, b);
    return fail(reason);
  }
  for (const std::string& first : names) SyncFolder(first);
  // 3. Everything into place.
  for (const SetMember& m : firsts) {
    const bool placed = m.file ? m.file->MoveTo(m.target) : (::unlink(m.target.c_str()) == 0 || errno == ENOENT);
    if (placed) continue;
    const std::string reason = m.file ? m.file->Error() : SystemErrorText(errno);
    RepairSet(names, b);
    out.firstRestored = &m != &firsts.front();
    return fail(reason);
  }
  if (std::rename(ReadyName(b).c_str(), b.c_str()) != 0) {
    const std::string reason = SystemErrorText(errno);
    RepairSet(names, b);  // the old files go back
    out.firstRestored = true;
    return fail(reason);
  }
  // 4. Done: the backups go.
  for (const std::string& first : names) DropBackup(first);
  for (const std::string& first : names) SyncFolder(first);
  SyncFolder(b);
  out.replaced = true;
  return out;
}

bool RepairPair(const std::string& first, const std::string& second) { return RepairSet({first}, second); }

PairOutcome ReplacePair(AtomicFile& first, AtomicFile& second) {
  return ReplaceSet({SetMember{first.Target(), &first}}, second);
}
