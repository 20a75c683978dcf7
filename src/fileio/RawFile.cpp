#include "RawFile.h"

#include <string.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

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

// Moves n bytes with fn(offset, length). A short result ends a small request (end of file)
// unless continueShort; a large request continues piece by piece. Returns the bytes moved, 0
// when a request failed, with its errno in err (0 when none failed).
template <class Fn>
size_t Transfer(size_t n, bool continueShort, int& err, Fn fn) {
  err = 0;
  ssize_t r = Once([&] { return fn(0, n); });
  if (r >= 0 && static_cast<size_t>(r) == n) return n;
  if (r < 0 && n <= PIECE) {
    err = errno;
    return 0;
  }
  if (r >= 0 && n <= PIECE && !continueShort) return static_cast<size_t>(r);
  // The single request failed or came back short: continue piece by piece.
  size_t done = r > 0 ? static_cast<size_t>(r) : 0;
  while (done < n) {
    const size_t len = n - done < PIECE ? n - done : PIECE;
    ssize_t got = Once([&] { return fn(done, len); });
    if (got < 0) {
      err = errno;
      return 0;
    }
    if (got == 0) break;  // end of file
    done += static_cast<size_t>(got);
  }
  return done;
}
}  // namespace

std::string SystemErrorText(int err) {
  if (err == ENOTREGULAR) return NOT_REGULAR_FILE_TEXT;
  // The C library's text (the same as the generic error category's), without going through a
  // category object: the fuzzers' vptr checks do not trust the library's.
  char text[256];
  return ::strerror_r(err, text, sizeof text);
}

bool RawFile::Fail(int err) {
  m_error = SystemErrorText(err);
  return false;
}

int OpenRegularFile(const std::string& path, int flags, int& err) {
  // Without O_NONBLOCK a FIFO with no writer (or no reader) would block the open for good;
  // only regular files are kept, so blocking reads and writes are restored after the check.
  err = 0;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) {
    err = errno == ENXIO ? ENOTREGULAR : errno;
    return -1;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    err = S_ISDIR(st.st_mode) ? EISDIR : !S_ISREG(st.st_mode) ? ENOTREGULAR : errno;
    ::close(fd);
    return -1;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool RawFile::Open(const std::string& path, int flags, int mode) {
  Close();
  m_error.clear();
  if (mode == CREATE_TRUNCATE)
    flags |= O_CREAT | O_TRUNC;
  else if (mode == OPEN_EXISTING_OR_CREATE || mode == APPEND)
    flags |= O_CREAT;
  int err = 0;
  m_fd = OpenRegularFile(path, flags, err);
  if (m_fd < 0) return Fail(err);
  if (mode == APPEND && ::lseek(m_fd, 0, SEEK_END) < 0) Fail(errno);
  return true;
}

bool RawFile::OpenRead(const std::string& path) { return Open(path, O_RDONLY, -1); }
bool RawFile::OpenWrite(const std::string& path, int mode) { return Open(path, O_WRONLY, mode); }
bool RawFile::OpenReadWrite(const std::string& path, int mode) { return Open(path, O_RDWR, mode); }

size_t RawFile::Read(void* buffer, size_t n) {
  if (m_fd < 0 || n == 0) return 0;
  char* p = static_cast<char*>(buffer);
  int err;
  const size_t done =
      Transfer(n, false, err, [&](size_t off, size_t len) { return ::read(m_fd, p + off, len); });
  if (err) Fail(err);
  return done;
}

size_t RawFile::Write(const void* buffer, size_t n) {
  if (m_fd < 0 || n == 0) return 0;
  const char* p = static_cast<const char*>(buffer);
  int err;
  const size_t done =
      Transfer(n, true, err, [&](size_t off, size_t len) { return ::write(m_fd, p + off, len); });
  if (err) Fail(err);
  return done;
}

uint64_t RawFile::Seek(int64_t offset, Origin origin) {
  if (m_fd < 0) return 0;
  const int whence = origin == FROM_START ? SEEK_SET : origin == FROM_CURRENT ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(m_fd, static_cast<off_t>(offset), whence);
  if (r < 0) Fail(errno);
  return r < 0 ? 0 : static_cast<uint64_t>(r);
}

uint64_t RawFile::Size() const {
  if (m_fd < 0) return 0;
  struct stat st {};
  if (::fstat(m_fd, &st) != 0) return 0;
  return static_cast<uint64_t>(st.st_size);
}

bool RawFile::Sync() {
  if (m_fd < 0) return Fail(EBADF);
  return Once([&] { return ::fsync(m_fd); }) == 0 || Fail(errno);
}

void RawFile::Close() {
  // Some file systems report a failed write only here. The handle is gone either way, also
  // after EINTR, so it is never closed twice.
  if (m_fd >= 0 && ::close(m_fd) != 0 && errno != EINTR) Fail(errno);
  m_fd = -1;
}
