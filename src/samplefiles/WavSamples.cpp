/*
 * Turns an opened WAVE reader into the bytes a library record keeps. Native formats pass through
 * unchanged, and all others go through Pcm16Converter.
 */
#include "WavSamples.h"

#include "Pcm16Conversion.h"

bool ReadWavSamples(WaveFileReader& reader, WavSamples& out) {
  out = WavSamples{};
  if (reader.DataSize() == 0) {
    out.problem = "the WAVE file holds no samples";
    return false;
  }
  const Pcm16Converter converter(reader.Format(), reader.ExtraFormatBytes());
  if (!converter.IsSupported()) {
    out.problem = converter.Reason();
    return false;
  }
  if (converter.IsNative()) {
    out.format = reader.Format();
    // Pre-filled with the silence byte so that a short read leaves silence, not zero bytes, in
    // 8-bit data.
    out.data.assign(reader.DataSize(), out.format.SilenceByte());
    reader.Read(out.data.data(), out.data.size());
    return true;
  }
  std::vector<uint8_t> raw(reader.DataSize(), 0);
  // Only the bytes that arrived are converted; a result holding no whole frame is refused.
  raw.resize(reader.Read(raw.data(), raw.size()));
  Pcm16Conversion converted = converter.Convert(raw.data(), raw.size());
  if (!converted.ok || converted.data.empty()) {
    out.problem = converted.ok ? "the WAVE file holds less than one sample frame" : converted.reason;
    return false;
  }
  out.format = converted.format;
  out.data = std::move(converted.data);
  out.convertedFrom = converted.convertedFrom;
  return true;
}
