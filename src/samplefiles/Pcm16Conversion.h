#pragma once
// Brings the samples of a WAVE file to the form the sound library keeps: plain 16-bit PCM.
//
// The library record holds an 18-byte format record and the data, and the game reads 8- and
// 16-bit PCM from it; wider integer samples (24 and 32 bits), floating-point samples (32 and
// 64 bits) and the extensible header (format tag 0xFFFE, whose sub-format names PCM or float)
// are converted to 16-bit PCM with the same rate and channels when a file is registered. Plain
// 8- and 16-bit PCM passes unchanged. Anything else (ADPCM, A-law, MPEG in a WAVE, ...) is
// refused with a reason a user can act on.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "WaveFormat.h"

struct Pcm16Conversion {
  bool ok = false;
  // Set when the samples were rewritten: what they were, e.g. "24-bit PCM" or "32-bit float".
  std::string convertedFrom;
  // Why the samples were refused (when !ok).
  std::string reason;
  WaveFormat format;          // plain PCM, 8 or 16 bits (when ok)
  std::vector<uint8_t> data;  // the samples in `format` (when converted; otherwise untouched)
};

// One integer PCM sample of `bytes` bytes (1: unsigned around 0x80; 2, 3, 4: signed) as the
// nearest 16-bit value.
int16_t IntegerSampleTo16(const uint8_t* p, int bytes);

class Pcm16Converter {
 public:
  static constexpr uint16_t TAG_IEEE_FLOAT = 3;
  static constexpr uint16_t TAG_EXTENSIBLE = 0xFFFE;
  // The extensible header's extra bytes: valid bits (2), channel mask (4), sub-format GUID (16)
  // whose first two bytes are the format tag it stands for.
  static constexpr size_t EXTENSIBLE_EXTRA_SIZE = 22;

  // Decides what the samples are. `extra` are the format bytes after the 18-byte record.
  Pcm16Converter(const WaveFormat& format, const std::vector<uint8_t>& extra);

  // Plain 8- or 16-bit PCM whose fields agree: stored as it is.
  bool IsNative() const { return m_kind == Kind::NATIVE; }
  bool IsSupported() const { return m_kind != Kind::UNSUPPORTED; }
  // What the file holds, for messages ("24-bit PCM", "32-bit float", "format tag 0x0011").
  const std::string& Description() const { return m_description; }
  // Why the samples are refused (empty when they are supported).
  const std::string& Reason() const { return m_reason; }

  // Converts `size` bytes of samples (a torn last frame is dropped). When the format is native
  // the result carries the format and no data: the caller keeps its bytes.
  Pcm16Conversion Convert(const uint8_t* samples, size_t size) const;

 private:
  enum class Kind { NATIVE, INTEGER, FLOAT, UNSUPPORTED };
  void Refuse(std::string why);

  Kind m_kind = Kind::UNSUPPORTED;
  WaveFormat m_format;
  uint16_t m_containerBits = 0;  // bits each sample takes in the data
  std::string m_description;
  std::string m_reason;
};
