#include "FuzzSound.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "Prompter.h"
#include "RecordingAudioBackend.h"
#include "SoundWorkspace.h"

namespace {

// The writers sync every file before they rename it into place, once or twice an input: on a
// disk that costs most of the run's time, so scratch files go to the memory file system where
// there is one, unless TMPDIR says where they belong.
std::filesystem::path ScratchParent() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp) return tmp;
  if (::access("/dev/shm", W_OK | X_OK) == 0) return "/dev/shm";
  return std::filesystem::temp_directory_path();
}

// A private folder of scratch files, removed with its contents at exit.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (ScratchParent() / "beatdesk-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
      std::perror("beatdesk fuzz: cannot make a scratch folder");
      std::abort();
    }
    m_path = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

bool WriteAll(int fd, const uint8_t* data, size_t size) {
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

SoundWorkspace& FuzzSound() {
  static SilentPrompter prompter;
  static std::ostringstream out;
  // No call log: nothing here reads it, and it would grow with every input of the run.
  static SoundWorkspace sound(prompter,
                              std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF),
                              out);
  out.str(std::string());
  return sound;
}

std::string FuzzMemoryFile(const uint8_t* data, size_t size) {
  static const int fd = ::memfd_create("beatdesk-fuzz-input", MFD_CLOEXEC);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 || !WriteAll(fd, data, size)) {
    std::perror("beatdesk fuzz: cannot hold the input in memory");
    std::abort();
  }
  return "/proc/self/fd/" + std::to_string(fd);
}

std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  static const ScratchFolder folder;
  const std::string path = (folder.Path() / name).string();
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || (size && std::fwrite(data, 1, size, f) != size) || std::fclose(f) != 0) {
    std::perror("beatdesk fuzz: cannot write a scratch file");
    std::abort();
  }
  return path;
}
