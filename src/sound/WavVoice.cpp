#include "WavVoice.h"

#include <cstring>

#include "WavSamples.h"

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
    m_problem = reader.OpenError().empty() ? "no readable WAVE file" : "no readable WAVE file: " + reader.OpenError();
    return false;
  }
  WavSamples samples;
  if (!ReadWavSamples(reader, samples)) {
    m_problem = samples.problem;
    return false;
  }
  m_format = samples.format;
  m_extra.clear();
  if (samples.convertedFrom.empty()) {
    // Stored as they came: the buffer is padded to whole frames with silence.
    AllocateBuffer(static_cast<uint32_t>(samples.data.size()));
    std::memcpy(m_buffer.data(), samples.data.data(), samples.data.size());
  } else {
    // Wider, floating-point and extensible samples became 16-bit PCM, once: the library stores
    // what the voice holds.
    m_dataSize = static_cast<uint32_t>(samples.data.size());
    m_buffer = std::move(samples.data);
    m_convertedFrom = samples.convertedFrom;
  }
  m_sourcePath = path;
  return true;
}

bool WavVoice::CreateFromMemory(const uint8_t* pcm, size_t size, const WaveFormat& format,
                                const std::string& sourcePath) {
  if (!pcm || size == 0 || size > UINT32_MAX) return false;
  if (!format.IsPlayablePcm()) return false;
  m_format = format;  // kept as given: the library writer stores it back unchanged
  m_extra.clear();
  AllocateBuffer(static_cast<uint32_t>(size));
  std::memcpy(m_buffer.data(), pcm, size);
  m_sourcePath = sourcePath;
  return true;
}
