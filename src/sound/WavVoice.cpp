#include "WavVoice.h"

#include <cstring>

void WavVoice::AllocateBuffer(uint32_t dataSize) {
  m_dataSize = dataSize;
  const size_t block = m_format.blockAlign ? m_format.blockAlign : 1;
  const size_t whole = (static_cast<size_t>(dataSize) + block - 1) / block * block;
  m_buffer.assign(whole, m_format.SilenceByte());
}

bool WavVoice::CreateFromFile(const std::string& path, const WaveResources* resources) {
  if (path.empty()) return false;
  WaveFileReader reader;
  if (reader.Open(path, resources) != WaveFileReader::OK || reader.DataSize() == 0) return false;
  if (!reader.Format().IsPlayablePcm()) return false;
  m_format = reader.Format();
  m_extra = reader.ExtraFormatBytes();
  AllocateBuffer(reader.DataSize());
  // A read that stops early leaves silence behind the bytes that arrived.
  reader.Read(m_buffer.data(), m_dataSize);
  m_sourcePath = path;
  return true;
}

bool WavVoice::CreateFromMemory(const uint8_t* pcm, size_t size, const WaveFormat& format) {
  if (!pcm || size == 0 || size > UINT32_MAX) return false;
  if (!format.IsPlayablePcm()) return false;
  m_format = format;  // kept as given: the library writer stores it back unchanged
  m_extra.clear();
  AllocateBuffer(static_cast<uint32_t>(size));
  std::memcpy(m_buffer.data(), pcm, size);
  m_sourcePath.clear();
  return true;
}
