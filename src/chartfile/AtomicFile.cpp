#include "AtomicFile.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {
// The folder the system will look the target up in: up to its last '/', else the current one.
std::string FolderOf(const std::string& target) { return target.substr(0, target.rfind('/') + 1); }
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
  // The same folder keeps the rename on one file system, so it replaces the target at once.
  std::string temp = FolderOf(target) + ".bd-XXXXXX";
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return Fail(errno);
  ::close(fd);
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

bool AtomicFile::Commit() {
  if (m_temp.empty()) {
    if (m_error.empty()) m_error = SystemErrorText(EBADF);  // never opened
    return false;
  }
  // Flush to the disk before the rename so a crash cannot leave a renamed but empty file.
  // Any failure since Open is final; its reason stays in File().Error().
  const bool written = m_file.Error().empty() && m_file.Sync();
  m_file.Close();
  if (!written || !m_file.Error().empty()) {
    Abort();
    return false;
  }
  if (std::rename(m_temp.c_str(), m_target.c_str()) != 0) return Fail(errno);
  m_temp.clear();
  return true;
}

void AtomicFile::Abort() {
  m_file.Close();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}
