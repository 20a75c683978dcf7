/*
 * Reads a library's fixed header, then walks one section at a time, handing each record's header
 * and payload to a visitor; the version helpers choose the WAV storage order and
 * WavSectionDescrambler undoes it record by record.
 */
#include "LibraryFileReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

WavDataOrder WavDataOrderFor(uint16_t v, bool scrambleAllowed) {
  if (!scrambleAllowed || v < 25) return WavDataOrder::PLAIN;
  if (v >= 28) return WavDataOrder::BLOCKS17_INVERTED;
  if (v >= 26) return WavDataOrder::BLOCKS16_INVERTED;
  return WavDataOrder::INVERTED;
}

uint16_t VersionTenths(float formatVersion) {
  // 2.9f is 2.90000009 in double: 29.0000009 - 0.9 ceils to 29. Non-finite or huge results give 0.
  const double d = std::ceil(static_cast<double>(formatVersion) * 10.0 - 0.9);
  if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return 0;
  return static_cast<uint16_t>(static_cast<int64_t>(d));
}

void WavSectionDescrambler::Apply(std::vector<uint8_t>& data) {
  if (m_order == WavDataOrder::PLAIN) return;
  if (m_order != WavDataOrder::INVERTED) {
    m_scratch.resize(data.size());
    // Block orders are restored into scratch and swapped in; the old buffer becomes the next
    // call's scratch.
    RestoreBlockOrder(data.data(), data.size(), m_order == WavDataOrder::BLOCKS16_INVERTED ? 16 : 17,
                      m_scratch.data());
    data.swap(m_scratch);
  }
  m_inversion.Descramble(data.data(), data.size());
}

bool LibraryFileReader::Open(const std::string& path) {
  m_file.Close();
  if (!m_file.OpenRead(path)) return false;
  m_length = m_file.Size();
  if (m_length < LIBRARY_HEADER_SIZE ||
      m_file.Read(m_headerBytes, LIBRARY_HEADER_SIZE) != LIBRARY_HEADER_SIZE) {
    m_file.Close();
    return false;
  }
  m_header = SoundLibraryHeader::FromBytes(m_headerBytes);
  return true;
}

bool LibraryFileReader::Walk(uint64_t offset, int count, size_t headerSize, size_t sizeField,
                             const Visit& visit) {
  if (!m_file.IsOpen()) return false;
  count = std::min(count, LIBRARY_MAX_RECORDS);
  if (count == 0) return true;
  // pos never passes m_length, so each m_length - pos below cannot wrap, and a size field larger
  // than the file's remainder fails before the payload is resized.
  if (offset > m_length) return false;
  m_file.Seek(static_cast<int64_t>(offset), RawFile::FROM_START);
  uint64_t pos = offset;
  uint8_t header[WAV_RECORD_HEADER_SIZE];
  std::vector<uint8_t> payload;
  for (int i = 0; i < count; ++i) {
    if (m_length - pos < headerSize || m_file.Read(header, headerSize) != headerSize) return false;
    pos += headerSize;
    const uint32_t size = LoadU32(header + sizeField);
    if (m_length - pos < size) return false;
    payload.resize(size);
    if (size && m_file.Read(payload.data(), size) != size) return false;
    pos += size;
    if (!visit(i, header, payload)) return false;
  }
  return true;
}
