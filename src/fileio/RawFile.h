#pragma once
// A file handle with the read/write/seek operations every file format of the editor uses.
// Large reads and writes that fail in one request are retried in 65,535-byte pieces; a write
// that comes back short is continued, so a full disk shows as a failure with its reason.
// Destroying a RawFile does not close it: every user closes explicitly.
//
// Only regular files are opened: a folder is refused with "Is a directory", a device, FIFO or
// socket with NOT_REGULAR_FILE_TEXT, and the open never waits on a FIFO that has no other end.

#include <cstddef>
#include <cstdint>
#include <string>

class RawFile {
 public:
  enum WriteMode {
    OPEN_EXISTING_OR_CREATE = 0,  // keep the contents
    CREATE_TRUNCATE = 1,
    APPEND = 2,  // as 0, then move to the end
  };
  enum Origin { FROM_START, FROM_CURRENT, FROM_END };

  RawFile() = default;
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  bool OpenRead(const std::string& path);
  bool OpenWrite(const std::string& path, int mode);
  bool OpenReadWrite(const std::string& path, int mode);
  // Bytes transferred; 0 when any piece fails.
  size_t Read(void* buffer, size_t n);
  size_t Write(const void* buffer, size_t n);
  // The new position; 0 when no file is open.
  uint64_t Seek(int64_t offset, Origin origin);
  uint64_t Size() const;
  // Flushes the written bytes to the disk.
  bool Sync();
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  // Why the last failed open, read, write, seek, sync or close failed, in the system's words
  // ("No such file or directory", "No space left on device", "Is a directory"...). Empty when
  // nothing failed since the last open; a failed open sets it, a successful one clears it.
  const std::string& Error() const { return m_error; }

 private:
  bool Open(const std::string& path, int flags, int mode);
  bool Fail(int err);  // records err's text; always false
  int m_fd = -1;
  std::string m_error;
};

// The reason given for a device, FIFO or socket where a file was expected.
inline constexpr const char* NOT_REGULAR_FILE_TEXT = "Not a regular file (a device, FIFO or socket)";
// An error number of our own for that reason, beyond the system's.
inline constexpr int ENOTREGULAR = 10000;

// Opens `path` with the open(2) `flags` (O_CLOEXEC added; created files get 0644) when it is a
// regular file, without waiting on a FIFO: the descriptor, or -1 with the reason in `err`
// (EISDIR, ENOTREGULAR or the system's error number). For readers that need the descriptor.
int OpenRegularFile(const std::string& path, int flags, int& err);

// The system's text for an errno value, as strerror gives it (ENOTREGULAR: the text above).
std::string SystemErrorText(int err);
