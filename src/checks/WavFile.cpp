/*
 * Builds the 44-byte RIFF header for 16-bit stereo PCM at OUTPUT_RATE and stores samples
 * little-endian, either from a whole buffer or block by block through WavFileWriter. The writer
 * puts a header with zero sizes down on Open and appends frames as they come. On Commit it seeks
 * back and rewrites the header with the real data size before the AtomicFile replaces the target,
 * and any failure aborts the AtomicFile.
 */
#include "WavFile.h"

#include "ByteWriter.h"
#include "DecodedSample.h"
#include "LittleEndian.h"

namespace {
// BLOCK is the bytes per frame: 2 channels times 2 bytes gives 4.
constexpr uint16_t CHANNELS = 2, BITS = 16, BLOCK = CHANNELS * BITS / 8;
constexpr uint32_t HEADER_BYTES = 44;
// A RIFF file counts its size in 32 bits.
constexpr uint64_t MAX_DATA_BYTES = UINT32_MAX - HEADER_BYTES;
constexpr const char* TOO_LONG = "the render is too long for a WAVE file (at most 4 GB, about 6.7 hours)";

std::vector<uint8_t> HeaderBytes(uint32_t dataBytes) {
  ByteWriter w;
  // The RIFF size counts everything after its own first 8 bytes: the 36 remaining header bytes
  // plus the data.
  w.Text("RIFF").Value(static_cast<uint32_t>(36 + dataBytes)).Text("WAVE");
  w.Text("fmt ").Value(uint32_t{16}).Value(WaveFormat::TAG_PCM).Value(CHANNELS);
  w.Value(static_cast<uint32_t>(OUTPUT_RATE)).Value(static_cast<uint32_t>(OUTPUT_RATE * BLOCK));
  w.Value(BLOCK).Value(BITS);
  w.Text("data").Value(dataBytes);
  return w.Take();
}

void AppendSamples(std::vector<uint8_t>& out, const int16_t* pcm, size_t count) {
  const size_t at = out.size();
  out.resize(at + count * 2);
  // The uint16_t cast keeps the two's-complement bits, so for example -1 is stored as FF FF.
  for (size_t i = 0; i < count; ++i) StoreLE16(out.data() + at + 2 * i, static_cast<uint16_t>(pcm[i]));
}
}  // namespace

std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& pcm) {
  std::vector<uint8_t> bytes = HeaderBytes(static_cast<uint32_t>(pcm.size() * sizeof(int16_t)));
  AppendSamples(bytes, pcm.data(), pcm.size());
  return bytes;
}

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& pcm, std::string& error) {
  WavFileWriter out;
  // An odd last sample is dropped, since only whole frames of CHANNELS samples are appended.
  return out.Open(path, error) && out.Append(pcm.data(), pcm.size() / CHANNELS, error) && out.Commit(error);
}

bool WavFileWriter::Fail(std::string& error) {
  error = m_out.Error().empty() ? "the file could not be written" : m_out.Error();
  m_out.Abort();
  return false;
}

bool WavFileWriter::Open(const std::string& path, std::string& error) {
  m_dataBytes = 0;
  if (!m_out.Open(path)) return Fail(error);
  const std::vector<uint8_t> header = HeaderBytes(0);
  return m_out.File().Write(header.data(), header.size()) == header.size() || Fail(error);
}

bool WavFileWriter::Append(const int16_t* pcm, size_t frames, std::string& error) {
  const uint64_t bytes = static_cast<uint64_t>(frames) * BLOCK;
  // The limit is checked in 64 bits before anything is written; a render that would pass it
  // abandons the file.
  if (m_dataBytes + bytes > MAX_DATA_BYTES) {
    m_out.Abort();
    error = TOO_LONG;
    return false;
  }
  m_buffer.clear();
  AppendSamples(m_buffer, pcm, frames * CHANNELS);
  if (m_out.File().Write(m_buffer.data(), m_buffer.size()) != m_buffer.size()) return Fail(error);
  m_dataBytes += bytes;
  return true;
}

bool WavFileWriter::Commit(std::string& error) {
  // The cast cannot truncate, because Append keeps m_dataBytes at or below MAX_DATA_BYTES.
  const std::vector<uint8_t> header = HeaderBytes(static_cast<uint32_t>(m_dataBytes));
  RawFile& file = m_out.File();
  if (file.Seek(0, RawFile::FROM_START) != 0 || !file.Error().empty() ||
      file.Write(header.data(), header.size()) != header.size() || !m_out.Commit())
    return Fail(error);
  return true;
}
