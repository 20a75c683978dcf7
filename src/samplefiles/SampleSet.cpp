/*
 * Names, recognises and rebuilds sample files. SniffSampleForm judges a file by its leading magic
 * bytes and SampleFormForExtension by its extension. WavFileBytes wraps raw PCM in a minimal
 * 44-byte RIFF WAVE. ParseWavFile undoes that wrapping. ConvertWavForLibrary passes any WAVE
 * through ReadWavSamples and rewraps the result as a fresh plain-PCM file.
 */
#include "SampleSet.h"

#include <cstring>

#include "LittleEndian.h"
#include "PathUtil.h"
#include "WavSamples.h"

const char* SampleFormName(SampleForm form) {
  switch (form) {
    case SampleForm::WAV:
      return "WAV";
    case SampleForm::OGG:
      return "OGG";
    case SampleForm::MP3:
      return "MP3";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

std::optional<SampleForm> SniffSampleForm(const uint8_t* head, size_t size) {
  // The four bytes between the two tags hold the RIFF size, which is not checked here.
  if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return SampleForm::WAV;
  if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return SampleForm::OGG;
  if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return SampleForm::MP3;
  // An MPEG audio frame: eleven sync bits, a version other than "reserved" and layer III.
  if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 &&
      (head[1] & 0x06) == 0x02)
    return SampleForm::MP3;
  return std::nullopt;
}

std::optional<SampleForm> SampleFormForExtension(const std::string& extension) {
  const std::string ext = LowerAscii(extension);
  if (ext == "wav") return SampleForm::WAV;
  if (ext == "ogg") return SampleForm::OGG;
  if (ext == "mp3") return SampleForm::MP3;
  return std::nullopt;
}

std::vector<uint8_t> WavFileBytes(const WaveFormat& format, const uint8_t* samples, size_t size) {
  // RIFF header (12), "fmt " chunk of the 16-byte PCM record (24), "data" chunk header (8).
  constexpr size_t HEAD = 44;
  // RIFF chunks are padded to an even length: 3 sample bytes give a 48-byte file whose RIFF size
  // is 40 and whose data size stays 3.
  const size_t pad = size & 1;
  std::vector<uint8_t> out(HEAD + size + pad, 0);
  uint8_t* p = out.data();
  std::memcpy(p, "RIFF", 4);
  StoreLE32(p + 4, static_cast<uint32_t>(out.size() - 8));
  std::memcpy(p + 8, "WAVE", 4);
  std::memcpy(p + 12, "fmt ", 4);
  StoreLE32(p + 16, 16);
  uint8_t record[WaveFormat::SIZE];
  format.ToBytes(record);
  // Only the 16-byte PCM part of the record is copied, so extraSize is dropped to match the fmt
  // size of 16.
  std::memcpy(p + 20, record, 16);
  std::memcpy(p + 36, "data", 4);
  StoreLE32(p + 40, static_cast<uint32_t>(size));
  if (size) std::memcpy(p + HEAD, samples, size);
  return out;
}

bool ParseWavFile(const uint8_t* data, size_t size, WaveFormat& format, std::vector<uint8_t>& samples,
                  std::string& reason) {
  WaveFileReader reader;
  if (reader.OpenMemory(data, size) != WaveFileReader::OK) {
    reason = "no readable WAVE file";
    return false;
  }
  format = reader.Format();
  samples.assign(reader.DataSize(), 0);
  // Shrinks to the bytes that actually arrived, so a truncated file yields a shorter sample.
  samples.resize(reader.Read(samples.data(), samples.size()));
  return true;
}

bool ConvertWavForLibrary(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& reason) {
  WaveFileReader reader;
  if (reader.OpenMemory(data, size) != WaveFileReader::OK) {
    reason = "no readable WAVE file";
    return false;
  }
  WavSamples samples;
  if (!ReadWavSamples(reader, samples)) {
    reason = samples.problem;
    return false;
  }
  out = WavFileBytes(samples.format, samples.data.data(), samples.data.size());
  return true;
}
