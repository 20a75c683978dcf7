#include "AtomicFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>


bool AtomicFile::Open(const std::string& target) {
  Abort();
  m_target = target;
  std::string pattern = target + ".saving-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  ::close(fd);
  m_temp = name.data();
  // Keep the permissions of the file being replaced, else the usual ones for a new file.
  struct stat st {};
  ::chmod(m_temp.c_str(), ::stat(target.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644);
  if (!m_file.OpenReadWrite(m_temp, RawFile::CREATE_TRUNCATE)) {
    ::unlink(m_temp.c_str());
    m_temp.clear();
    return false;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (m_temp.empty()) return false;
  // Flush to the disk before the rename so a crash cannot leave a renamed but empty file.
  int fd = ::open(m_temp.c_str(), O_RDONLY | O_CLOEXEC);
  bool ok = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  m_file.Close();
  ok = ok && std::rename(m_temp.c_str(), m_target.c_str()) == 0;
  if (!ok) {
    ::unlink(m_temp.c_str());
  }
  m_temp.clear();
  return ok;
}

void AtomicFile::Abort() {
  m_file.Close();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  m_temp.clear();
}
