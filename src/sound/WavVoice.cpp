#include "WavVoice.h"

#include <cstring>

#include "Pcm16Conversion.h"

void WavVoice::AllocateBuffer(uint32_t dataSize) {
  m_dataSize = dataSize;
  const size_t block = m_format.blockAlign ? m_format.blockAlign : 1;
  const size_t whole = (static_cast<size_t>(dataSize) + block - 1) / block * block;
  m_buffer.assign(whole, m_format.SilenceByte());
}

bool WavVoice::CreateFromFile(const std::string& path, const WaveResources* resources) {
  m_problem.clear();
  m_convertedFrom.clear();
  if (path.empty()) return false;
  WaveFileReader reader;
  if (reader.Open(path, resources) != WaveFileReader::OK) {
    m_problem = "no readable WAVE file";
    return false;
  }
  if (reader.DataSize() == 0) {
    m_problem = "the WAVE file holds no samples";
    return false;
  }
  const Pcm16Converter converter(reader.Format(), reader.ExtraFormatBytes());
  if (!converter.IsSupported()) {
    m_problem = converter.Reason();
    return false;
  }
  if (converter.IsNative()) {
    m_format = reader.Format();
    m_extra.clear();
    AllocateBuffer(reader.DataSize());
    // A read that stops early leaves silence behind the bytes that arrived.
    reader.Read(m_buffer.data(), m_dataSize);
  } else {
    // Wider, floating-point and extensible samples become 16-bit PCM here, once: the library
    // stores what the voice holds.
    std::vector<uint8_t> raw(reader.DataSize(), 0);
    raw.resize(reader.Read(raw.data(), raw.size()));
    Pcm16Conversion converted = converter.Convert(raw.data(), raw.size());
    if (!converted.ok || converted.data.empty()) {
      m_problem = converted.ok ? "the WAVE file holds less than one sample frame" : converted.reason;
      return false;
    }
    m_format = converted.format;
    m_extra.clear();
    m_dataSize = static_cast<uint32_t>(converted.data.size());
    m_buffer = std::move(converted.data);
    m_convertedFrom = converted.convertedFrom;
  }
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
