#pragma once
// The sample of one W-slot: its PCM bytes and wave format exactly as read, the data size, and the
// full path of the WAVE file it came from (empty when it came from memory, i.e. a library).
// The library writers read these back; the sample bank hands the bytes to the audio back-end,
// which makes the playable sound of the slot from them.
//
// The buffer is the data rounded up to whole sample frames; bytes that the data does not fill
// hold silence (0x80 for 8-bit samples, 0x00 for all others), so a device never plays a torn
// frame. DataSize() is the size of the data itself, which is what the library stores.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WaveFileReader.h"
#include "WaveFormat.h"

class WavVoice {
 public:
  // Reads the WAVE file (or the application's WAVE of that name). 8- and 16-bit PCM is kept as
  // read; 24- and 32-bit integer, floating-point and extensible-header samples are converted to
  // 16-bit PCM (ConvertedFrom() says from what). Fails for a missing path, a file that is no
  // WAVE, an empty data chunk and other formats (Problem() says why).
  bool CreateFromFile(const std::string& path, const WaveResources* resources = nullptr);
  // A copy of `size` PCM bytes in `format`, which came from `sourcePath` (empty: from a
  // library). Fails without data and for formats other than plain PCM.
  bool CreateFromMemory(const uint8_t* pcm, size_t size, const WaveFormat& format,
                        const std::string& sourcePath = std::string());

  const WaveFormat& Format() const { return m_format; }
  const std::vector<uint8_t>& ExtraFormatBytes() const { return m_extra; }
  uint32_t DataSize() const { return m_dataSize; }
  const std::string& SourcePath() const { return m_sourcePath; }
  // After CreateFromFile: what the file's samples were when they were converted (else empty),
  // and why a file was refused (else empty).
  const std::string& ConvertedFrom() const { return m_convertedFrom; }
  const std::string& Problem() const { return m_problem; }
  // The whole buffer (at least DataSize() bytes: the data, then silence up to a whole frame).
  const std::vector<uint8_t>& Buffer() const { return m_buffer; }
  const uint8_t* Data() const { return m_buffer.data(); }

 private:
  void AllocateBuffer(uint32_t dataSize);
  WaveFormat m_format;
  std::vector<uint8_t> m_extra;
  std::vector<uint8_t> m_buffer;
  uint32_t m_dataSize = 0;
  std::string m_sourcePath;
  std::string m_convertedFrom;
  std::string m_problem;
};
