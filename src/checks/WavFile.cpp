#include "WavFile.h"

#include "AtomicFile.h"
#include "ByteWriter.h"
#include "DecodedSample.h"

std::vector<uint8_t> WavFileBytes(const std::vector<int16_t>& pcm) {
  constexpr uint16_t CHANNELS = 2, BITS = 16, BLOCK = CHANNELS * BITS / 8;
  const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * sizeof(int16_t));
  ByteWriter w;
  w.Reserve(44 + dataBytes);
  w.Text("RIFF").Value(static_cast<uint32_t>(36 + dataBytes)).Text("WAVE");
  w.Text("fmt ").Value(uint32_t{16}).Value(WaveFormat::TAG_PCM).Value(CHANNELS);
  w.Value(static_cast<uint32_t>(OUTPUT_RATE)).Value(static_cast<uint32_t>(OUTPUT_RATE * BLOCK));
  w.Value(BLOCK).Value(BITS);
  w.Text("data").Value(dataBytes);
  std::vector<uint8_t> samples(dataBytes);
  for (size_t i = 0; i < pcm.size(); ++i) StoreLE16(samples.data() + 2 * i, static_cast<uint16_t>(pcm[i]));
  w.Bytes(samples);
  return w.Take();
}

bool WriteWavFile(const std::string& path, const std::vector<int16_t>& pcm, std::string& error) {
  if (pcm.size() * sizeof(int16_t) > UINT32_MAX - 44) {
    error = "the render is too long for a WAVE file";
    return false;
  }
  const std::vector<uint8_t> bytes = WavFileBytes(pcm);
  AtomicFile out;
  if (!out.Open(path) || out.File().Write(bytes.data(), bytes.size()) != bytes.size() || !out.Commit()) {
    error = out.Error().empty() ? "the file could not be written" : out.Error();
    return false;
  }
  return true;
}
