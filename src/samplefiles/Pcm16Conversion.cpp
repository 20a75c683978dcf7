/*
 * Decides once, in the constructor, whether a WAVE format is kept as it is, converted, or refused,
 * and then converts sample bytes on request. The constructor looks through an extensible header to
 * its sub-format tag, builds the description, checks the sample width and the consistency of the
 * fields, and records the outcome in m_kind. For a refusal it stores the reason, and Convert hands
 * that reason back. Integer samples are rounded to 16 bits; float samples are scaled by 32768 and
 * clipped.
 */
#include "Pcm16Conversion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "LittleEndian.h"

namespace {
std::string TagText(uint16_t tag) {
  char text[32];
  std::snprintf(text, sizeof text, "format tag 0x%04X", static_cast<unsigned>(tag));
  return text;
}

int16_t Clamp16(int64_t v) {
  return static_cast<int16_t>(std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(),
                                                  std::numeric_limits<int16_t>::max()));
}

// Floating-point samples run from -1.0 to 1.0; beyond that they clip, and what is no number is
// silence.
int16_t FloatSample(const uint8_t* p, int bytes) {
  const double v = bytes == 4 ? static_cast<double>(LoadLE<float>(p)) : LoadLE<double>(p);
  if (std::isnan(v)) return 0;
  // Scaling by 32768 maps -1.0 to -32768 exactly, while 1.0 gives 32768, which Clamp16 brings down
  // to 32767.
  return Clamp16(static_cast<int64_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32768.0)));
}
}  // namespace

int16_t IntegerSampleTo16(const uint8_t* p, int bytes) {
  switch (bytes) {
    case 1:
      // 8-bit PCM is unsigned around 0x80, so 0x00 gives -32768 and 0xFF gives 32512.
      return static_cast<int16_t>((p[0] - 0x80) * 256);
    case 2:
      return static_cast<int16_t>(LoadLE16(p));
    case 3: {
      // The three bytes go into the top of a 32-bit word, and the arithmetic shift by 8
      // sign-extends them.
      const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                             static_cast<uint32_t>(p[2]) << 24) >>
                        8;
      // Adding half of 256 before the shift rounds to the nearest value. For example, 0x7FFFFF
      // becomes 32768 and is clamped to 32767.
      return Clamp16((static_cast<int64_t>(v) + 0x80) >> 8);
    }
    default:
      // The same rounding with half of 65536 and a shift of 16.
      return Clamp16((static_cast<int64_t>(static_cast<int32_t>(LoadLE32(p))) + 0x8000) >> 16);
  }
}

Pcm16Converter::Pcm16Converter(const WaveFormat& format, const std::vector<uint8_t>& extra) : m_format(format) {
  uint16_t tag = format.formatTag;
  const bool extensible = tag == TAG_EXTENSIBLE;
  m_containerBits = format.bitsPerSample;
  if (extensible) {
    if (extra.size() < EXTENSIBLE_EXTRA_SIZE) {
      Refuse("an extensible WAVE header without its sub-format");
      return;
    }
    // The sub-format's tag follows the 2-byte valid bits and the 4-byte channel mask, at offset 6.
    tag = LoadLE16(extra.data() + 6);
  }
  const char* kind = tag == WaveFormat::TAG_PCM ? "PCM" : tag == TAG_IEEE_FLOAT ? "float" : nullptr;
  m_description = kind ? std::to_string(m_containerBits) + "-bit " + kind : TagText(tag);
  if (extensible) m_description += " (extensible header)";
  if (!kind) {
    Refuse(m_description + " is not supported; use PCM or floating-point WAVE files");
    return;
  }
  const bool integer = tag == WaveFormat::TAG_PCM;
  const uint16_t bits = m_containerBits;
  const bool knownWidth = integer ? (bits == 8 || bits == 16 || bits == 24 || bits == 32) : (bits == 32 || bits == 64);
  if (!knownWidth) {
    Refuse(m_description + " is not supported (" + (integer ? "8, 16, 24 or 32" : "32 or 64") +
           "-bit samples are)");
    return;
  }
  // blockAlign must equal channels times bytes per sample; stereo 24-bit, for example, needs 6.
  // Together with nonzero channels this makes blockAlign nonzero, which Convert divides by.
  if (format.channels == 0 || format.samplesPerSec == 0 || format.blockAlign != format.channels * (bits / 8)) {
    Refuse("the WAVE format record is inconsistent (" + std::to_string(format.channels) + " channels, " +
           std::to_string(bits) + " bits, block of " + std::to_string(format.blockAlign) + " bytes)");
    return;
  }
  // Only non-extensible 8- and 16-bit PCM is native. An extensible 16-bit file still goes through
  // the INTEGER path and comes out with a plain header.
  if (!extensible && integer && (bits == 8 || bits == 16))
    m_kind = Kind::NATIVE;
  else
    m_kind = integer ? Kind::INTEGER : Kind::FLOAT;
}

void Pcm16Converter::Refuse(std::string why) {
  m_kind = Kind::UNSUPPORTED;
  m_reason = std::move(why);
}

Pcm16Conversion Pcm16Converter::Convert(const uint8_t* samples, size_t size) const {
  Pcm16Conversion result;
  if (m_kind == Kind::UNSUPPORTED) {
    result.reason = m_reason;
    return result;
  }
  if (m_kind == Kind::NATIVE) {
    result.ok = true;
    result.format = m_format;
    result.format.extraSize = 0;
    return result;
  }
  const int bytes = m_containerBits / 8;
  // Frames are counted first so that a torn frame is dropped. For example, size 10 with blockAlign
  // 4 and 2 channels gives 2 frames, 4 samples and 8 output bytes.
  const size_t count = size / m_format.blockAlign * m_format.channels;  // whole frames only
  // Guards against a result whose byte size would not fit the 32-bit size of a library record.
  if (count * 2 > std::numeric_limits<uint32_t>::max()) {
    result.reason = "the converted samples would not fit a library record";
    return result;
  }
  result.data.resize(count * 2);
  uint8_t* out = result.data.data();
  const bool integer = m_kind == Kind::INTEGER;
  for (size_t i = 0; i < count; ++i, samples += bytes, out += 2) {
    const int16_t v = integer ? IntegerSampleTo16(samples, bytes) : FloatSample(samples, bytes);
    StoreLE16(out, static_cast<uint16_t>(v));
  }
  result.ok = true;
  result.convertedFrom = m_description;
  result.format = WaveFormat::Pcm16(m_format.channels, m_format.samplesPerSec);
  return result;
}
