#pragma once
// The compressed samples (whole OGG or MP3 files) at indexes 0..1999; M-slot k is index
// 1000 + k and indexes below 1000 stay unused. Each index keeps the file's bytes exactly as
// loaded, the source path (empty for bytes from a library), and the channel of its last
// playback. Index i plays on back-end channel i, so a sample never overlaps itself.
//
// An index whose bytes no decoder understands still holds them: it counts as occupied, plays
// nothing, and the library writer writes the bytes back unchanged.
//
// Diagnostics go to the output stream given at construction (standard output in the editor),
// with the texts of CompressedErrorText().

#include <array>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

class AudioBackend;

// Error codes of the compressed side and their texts.
enum CompressedError {
  COMPRESSED_NO_ERROR = 0,
  COMPRESSED_NOT_INITIALIZED = 2,
  COMPRESSED_INIT_FAILED = 3,
  COMPRESSED_FILE_NOT_FOUND = 9,
  COMPRESSED_UNKNOWN_FORMAT = 10,
  COMPRESSED_LOAD_FAILED = 11,
  COMPRESSED_NO_MEMORY = 12,
  COMPRESSED_INVALID_PARAMETER = 14,
};
const char* CompressedErrorText(int code);

class CompressedSampleSet {
 public:
  static constexpr int INDEX_COUNT = 2000;
  static constexpr int FIRST_M_INDEX = 1000;

  // `backend` may be null (no output): loads from files then fail, bytes from memory are kept.
  CompressedSampleSet(AudioBackend* backend, std::ostream& out);

  bool Initialize();
  bool LoadCompressedFromFile(int index, const std::string& path);
  // Keeps the bytes whatever the decoder makes of them; always true.
  bool LoadCompressedFromMemory(int index, const uint8_t* data, size_t length);
  // LoadCompressedFromMemory for many indexes (a library's records), taking their bytes over;
  // the back-end may decode them side by side.
  struct Record {
    int index;
    std::vector<uint8_t> bytes;
  };
  void LoadManyFromMemory(std::vector<Record> records);
  // Stops the index's last playback and starts it again; the channel, or -1 when nothing plays.
  int PlayCompressed(int index);
  void StopCompressed(int index);
  void StopAllCompressed();
  bool FreeCompressed(int index);
  void SetCompressedVolume(int index, int volume);
  bool HasCompressed(int index) const;
  // Whether the back-end could decode the bytes.
  bool IsPlayable(int index) const;
  const std::string& CompressedPath(int index) const;
  const std::vector<uint8_t>& CompressedBytes(int index) const;
  void CloseCompressed();

 private:
  struct Entry {
    bool held = false;
    bool playable = false;
    int channel = -1;  // -1: never played
    std::string path;
    std::vector<uint8_t> bytes;
  };
  static bool ValidIndex(int index) { return index >= 0 && index < INDEX_COUNT; }
  void Report(int code);
  void Keep(int index, std::vector<uint8_t> bytes);

  AudioBackend* m_backend;
  std::ostream& m_out;
  bool m_started = false;
  std::array<Entry, INDEX_COUNT> m_entries;
};
