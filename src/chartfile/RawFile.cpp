/*
 * Wraps a POSIX descriptor, which is -1 while closed: opening refuses folders, and reads and
 * writes move whole buffers, retrying after signals and after short transfers.
 */
#include "RawFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr size_t PIECE = 65535;

// One request, repeated only when a signal interrupted it.
template <class Fn>
ssize_t Once(Fn fn) {
  ssize_t r;
  do r = fn();
  while (r < 0 && errno == EINTR);
  return r;
}

template <class Fn>
size_t Transfer(size_t n, Fn fn) {
  // The whole buffer goes in one request first; for example, n = 200000 answered with 70000 makes
  // the loop ask for 65535 and then 64465.
  ssize_t r = Once([&] { return fn(0, n); });
  if (r >= 0 && static_cast<size_t>(r) == n) return n;
  // A buffer of at most PIECE bytes gets exactly one request: a short count is returned as is, and
  // a failure as 0.
  if (r >= 0 && n <= PIECE) return static_cast<size_t>(r);
  if (r < 0 && n <= PIECE) return 0;
  // The single request failed or came back short: continue piece by piece.
  size_t done = r > 0 ? static_cast<size_t>(r) : 0;
  while (done < n) {
    const size_t len = n - done < PIECE ? n - done : PIECE;
    ssize_t got = Once([&] { return fn(done, len); });
    // A failed piece makes the whole transfer report 0, whatever was already moved.
    if (got < 0) return 0;
    if (got == 0) break;  // end of file
    done += static_cast<size_t>(got);
  }
  return done;
}
}  // namespace

bool RawFile::Open(const std::string& path, int flags, int mode) {
  Close();
  if (mode == CREATE_TRUNCATE) flags |= O_CREAT | O_TRUNC;
  else if (mode == OPEN_EXISTING_OR_CREATE || mode == APPEND) flags |= O_CREAT;
  // New files get 0644, narrowed by the process umask; O_CLOEXEC keeps the descriptor out of child
  // processes.
  m_fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
  if (m_fd < 0) return false;
  struct stat st {};
  // A folder can be opened read-only, so fstat is what rejects it.
  if (::fstat(m_fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    Close();
    return false;
  }
  // APPEND only starts at the end; writes then go from the current position, since O_APPEND is not
  // set.
  if (mode == APPEND) ::lseek(m_fd, 0, SEEK_END);
  return true;
}

bool RawFile::OpenRead(const std::string& path) { return Open(path, O_RDONLY, -1); }
bool RawFile::OpenWrite(const std::string& path, int mode) { return Open(path, O_WRONLY, mode); }
bool RawFile::OpenReadWrite(const std::string& path, int mode) { return Open(path, O_RDWR, mode); }

size_t RawFile::Read(void* buffer, size_t n) {
  if (m_fd < 0 || n == 0) return 0;
  char* p = static_cast<char*>(buffer);
  return Transfer(n, [&](size_t off, size_t len) { return ::read(m_fd, p + off, len); });
}

size_t RawFile::Write(const void* buffer, size_t n) {
  if (m_fd < 0 || n == 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  return Transfer(n, [&](size_t off, size_t len) { return ::write(m_fd, p + off, len); });
}

uint64_t RawFile::Seek(int64_t offset, Origin origin) {
  if (m_fd < 0) return 0;
  const int whence = origin == FROM_START ? SEEK_SET : origin == FROM_CURRENT ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  // A failed seek returns 0, the same as the start of the file.
  return r < 0 ? 0 : static_cast<uint64_t>(r);
}

uint64_t RawFile::Size() const {
  if (m_fd < 0) return 0;
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

void RawFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}
