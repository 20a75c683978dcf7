/*
 * Parses RIFF WAVE files from either a descriptor or a private memory copy through one ReadAt, so
 * header parsing and data reads share a path. Open or OpenMemory runs ParseHeader, which bounds
 * the RIFF chunk and reads the fmt record and its extra bytes. ResetToData then locates the data
 * chunk, and Read streams from m_position. Any header failure closes the reader, so IsOpen reports
 * whether parsing succeeded.
 */
#include "WaveFileReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "LittleEndian.h"
#include "RawFile.h"

namespace {
constexpr uint32_t ID_RIFF = FourCC("RIFF");
constexpr uint32_t ID_WAVE = FourCC("WAVE");
constexpr uint32_t ID_FMT = FourCC("fmt ");
constexpr uint32_t ID_DATA = FourCC("data");
constexpr uint32_t PCM_FORMAT_BYTES = 16;
}  // namespace

WaveFileReader::Result WaveFileReader::Open(const std::string& name, const WaveResources* resources) {
  Close();
  m_error.clear();
  if (name.empty()) return INVALID_ARGUMENT;
  int err = 0;
  const int fd = OpenRegularFile(name, O_RDONLY, err);
  struct stat st {};
  if (fd >= 0 && ::fstat(fd, &st) == 0) {
    m_fd = fd;
    m_length = static_cast<uint64_t>(st.st_size);
    m_open = true;
    return ParseHeader();
  }
  // Here fstat failed, and its errno replaces the open's error for the message.
  if (fd >= 0) {
    err = errno;
    ::close(fd);
  }
  std::vector<uint8_t> bytes;
  // An application resource is tried only after the file could not be used; OpenMemory leaves
  // m_error empty, as it was cleared above.
  if (resources && resources->Find(name, bytes) && !bytes.empty()) return OpenMemory(bytes.data(), bytes.size());
  m_error = SystemErrorText(err);
  return FAILED;
}

WaveFileReader::Result WaveFileReader::OpenMemory(const uint8_t* data, size_t size) {
  Close();
  if (!data || size == 0) return FAILED;
  m_memory.assign(data, data + size);
  m_length = size;
  m_open = true;
  return ParseHeader();
}

size_t WaveFileReader::ReadAt(uint64_t offset, void* dst, size_t n) {
  if (offset >= m_length || n == 0) return 0;
  // Clamped to the bytes the source holds, so a read near the end returns a short count.
  n = static_cast<size_t>(std::min<uint64_t>(n, m_length - offset));
  if (m_fd < 0) {
    std::memcpy(dst, m_memory.data() + offset, n);
    return n;
  }
  size_t done = 0;
  while (done < n) {
    const ssize_t r =
        ::pread(m_fd, static_cast<char*>(dst) + done, n - done, static_cast<off_t>(offset + done));
    // Retries interrupted reads; end of file or an error stops the loop with the partial count.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<size_t>(r);
  }
  return done;
}

bool WaveFileReader::FindChunk(uint32_t id, uint64_t from, uint64_t end, Chunk& found) {
  uint64_t pos = from;
  while (pos + 8 <= end) {
    uint8_t head[8];
    if (ReadAt(pos, head, 8) != 8) return false;
    Chunk c{LoadLE32(head), LoadLE32(head + 4), pos + 8};
    if (c.id == id) {
      found = c;
      return true;
    }
    // For example, a 5-byte chunk at 12 moves the search to 12 + 8 + 5 + 1 = 26.
    pos = c.dataOffset + c.size + (c.size & 1u);  // chunks are padded to an even length
  }
  return false;
}

WaveFileReader::Result WaveFileReader::ParseHeader() {
  m_format = WaveFormat();
  m_extra.clear();
  uint8_t riff[12];
  if (ReadAt(0, riff, 12) != 12 || LoadLE32(riff) != ID_RIFF || LoadLE32(riff + 8) != ID_WAVE) {
    Close();
    return FAILED;
  }
  // A RIFF size claiming 2000 bytes in a 1000-byte file is cut to 1000.
  m_riffEnd = std::min<uint64_t>(8ull + LoadLE32(riff + 4), m_length);
  Chunk fmt;
  uint8_t raw[PCM_FORMAT_BYTES];
  if (!FindChunk(ID_FMT, 12, m_riffEnd, fmt) || fmt.size < PCM_FORMAT_BYTES ||
      ReadAt(fmt.dataOffset, raw, PCM_FORMAT_BYTES) != PCM_FORMAT_BYTES) {
    Close();
    return FAILED;
  }
  // Reads only 16 bytes, so extraSize stays 0, which PCM records keep.
  m_format = WaveFormat::FromBytes(raw, PCM_FORMAT_BYTES);
  // Other formats carry a size word and that many bytes of their own after the 16 bytes; a
  // 16-byte record (common for floating-point files) has none.
  if (m_format.formatTag != WaveFormat::TAG_PCM && fmt.size > PCM_FORMAT_BYTES) {
    uint8_t cb[2];
    if (fmt.size < PCM_FORMAT_BYTES + 2 || ReadAt(fmt.dataOffset + PCM_FORMAT_BYTES, cb, 2) != 2) {
      Close();
      return FAILED;
    }
    m_format.extraSize = LoadLE16(cb);
    // The extra bytes must fit in the fmt chunk after the size word: a 40-byte chunk allows at
    // most 22.
    if (m_format.extraSize > fmt.size - PCM_FORMAT_BYTES - 2) {
      Close();
      return FAILED;
    }
    m_extra.resize(m_format.extraSize);
    if (ReadAt(fmt.dataOffset + PCM_FORMAT_BYTES + 2, m_extra.data(), m_extra.size()) != m_extra.size()) {
      Close();
      return FAILED;
    }
  }
  if (ResetToData() != OK) {
    Close();
    return FAILED;
  }
  return OK;
}

WaveFileReader::Result WaveFileReader::ResetToData() {
  if (!m_open) return FAILED;
  Chunk data;
  if (!FindChunk(ID_DATA, 12, m_riffEnd, data)) return FAILED;
  m_dataOffset = data.dataOffset;
  m_dataSize =
      static_cast<uint32_t>(std::min<uint64_t>(data.size, m_length - std::min(m_length, data.dataOffset)));
  m_position = 0;
  return OK;
}

size_t WaveFileReader::Read(uint8_t* dst, size_t n) {
  if (!m_open) return 0;
  // Never reads past the end of the data chunk, and m_position advances only by what was actually
  // read.
  n = std::min<size_t>(n, m_dataSize - m_position);
  const size_t got = ReadAt(m_dataOffset + m_position, dst, n);
  m_position += static_cast<uint32_t>(got);
  return got;
}

void WaveFileReader::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  m_memory.clear();
  // Frees the memory copy rather than keeping its capacity.
  m_memory.shrink_to_fit();
  m_open = false;
  m_length = m_riffEnd = m_dataOffset = 0;
  m_dataSize = m_position = 0;
}
