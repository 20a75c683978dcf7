#pragma once
// Reads RIFF WAVE files: the "fmt " record (with the extra format bytes of non-PCM formats) and
// the bytes of the "data" chunk. A name that is no file may name a WAVE kept by the application
// (see WaveResources); its bytes are copied and read from memory.
//
// Chunks are looked up inside the RIFF chunk, which is bounded by both its size field and the
// file's real length; odd-sized chunks are followed by one pad byte. DataSize() never promises
// more bytes than the file holds after the data chunk's header, so a file cut short inside its
// data chunk reads as a shorter sample.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WaveFormat.h"

// WAVE files that ship inside the application (the editor's Qt resources). Lookup by name.
class WaveResources {
 public:
  virtual ~WaveResources() = default;
  // The bytes of the named WAVE, or false when there is none.
  virtual bool Find(const std::string& name, std::vector<uint8_t>& bytes) const = 0;
};

class WaveFileReader {
 public:
  enum Result { OK = 0, INVALID_ARGUMENT, FAILED };

  WaveFileReader() = default;
  ~WaveFileReader() { Close(); }
  WaveFileReader(const WaveFileReader&) = delete;
  WaveFileReader& operator=(const WaveFileReader&) = delete;

  // Only a regular file is read (a device or FIFO is refused without waiting on it).
  Result Open(const std::string& name, const WaveResources* resources = nullptr);
  // Why the last Open could not open its file, in the system's words; empty when it could.
  const std::string& OpenError() const { return m_error; }
  // Reads a WAVE held in memory (the bytes are copied).
  Result OpenMemory(const uint8_t* data, size_t size);
  const WaveFormat& Format() const { return m_format; }
  // The extra format bytes (format.extraSize of them; empty for PCM).
  const std::vector<uint8_t>& ExtraFormatBytes() const { return m_extra; }
  uint32_t DataSize() const { return m_dataSize; }
  // Positions at the first byte of the data chunk.
  Result ResetToData();
  // Copies up to n bytes of the data chunk, never more than remain in it.
  size_t Read(uint8_t* dst, size_t n);
  void Close();
  bool IsOpen() const { return m_open; }

 private:
  struct Chunk {
    uint32_t id = 0;
    uint32_t size = 0;
    uint64_t dataOffset = 0;  // first byte after the 8-byte chunk header
  };
  Result ParseHeader();
  bool FindChunk(uint32_t id, uint64_t from, uint64_t end, Chunk& found);
  size_t ReadAt(uint64_t offset, void* dst, size_t n);

  bool m_open = false;
  int m_fd = -1;                  // a file, or
  std::vector<uint8_t> m_memory;  // the private copy of a WAVE held in memory
  uint64_t m_length = 0;
  uint64_t m_riffEnd = 0;
  uint64_t m_dataOffset = 0;
  uint32_t m_dataSize = 0;
  uint32_t m_position = 0;  // bytes of the data chunk consumed
  WaveFormat m_format;
  std::vector<uint8_t> m_extra;
  std::string m_error;
};
