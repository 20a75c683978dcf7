#pragma once
// The 18-byte wave format record, as it stands in WAVE files, in library records (offsets 32 to
// 49 of a WAV record header) and in older .ksl entries. Little-endian on disk.

#include <cstddef>
#include <cstdint>

struct WaveFormat {
  static constexpr size_t SIZE = 18;
  static constexpr uint16_t TAG_PCM = 1;

  uint16_t formatTag = 0;
  uint16_t channels = 0;
  uint32_t samplesPerSec = 0;
  uint32_t avgBytesPerSec = 0;
  uint16_t blockAlign = 0;
  uint16_t bitsPerSample = 0;
  uint16_t extraSize = 0;  // format bytes that follow the record (0 for PCM)

  // Reads the first 18 bytes at p (or the first 16 when `n` is 16: extraSize stays 0).
  static WaveFormat FromBytes(const uint8_t* p, size_t n = SIZE);
  // Plain 16-bit PCM of `channels` at `rate` frames a second, its sizes worked out.
  static WaveFormat Pcm16(uint16_t channels, uint32_t rate) {
    WaveFormat f;
    f.formatTag = TAG_PCM;
    f.channels = channels;
    f.samplesPerSec = rate;
    f.bitsPerSample = 16;
    f.blockAlign = static_cast<uint16_t>(channels * 2);
    f.avgBytesPerSec = rate * f.blockAlign;
    return f;
  }
  void ToBytes(uint8_t* p) const;

  // Plain integer PCM whose fields agree with each other: what a voice can be made of. A
  // record that fails this would make a buffer of a different length than its data or none.
  bool IsPlayablePcm() const;
  // The byte that sounds as silence: unsigned 8-bit samples centre on 0x80, all others on 0.
  uint8_t SilenceByte() const { return bitsPerSample == 8 ? 0x80 : 0x00; }

  bool operator==(const WaveFormat&) const = default;
};
