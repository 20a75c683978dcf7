/*
 * Builds test inputs byte by byte. Little-endian writers feed the chunk and record builders.
 * MakeWave assembles a RIFF WAVE file from a WaveSpec, and LibraryImage::Build lays out a library
 * or path list as a 20-byte header followed by two record sections. ReferenceScramble reproduces
 * the "TMC" scrambling one byte at a time, so tests can compare a writer's output against it.
 */
#include "SoundFixtures.h"

#include "LibraryScrambler.h"

// Little-endian: 0x1234 is written as 0x34 and then 0x12.
void PutU16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Always writes exactly width bytes: longer text is cut and shorter text is followed by NULs, so
// PutText(b, "hit", 32) appends h, i, t and 29 zeros.
void PutText(Bytes& b, const std::string& s, size_t width) {
  for (size_t i = 0; i < width; ++i) b.push_back(i < s.size() ? static_cast<uint8_t>(s[i]) : 0);
}
// The size word holds the unpadded body size. With pad set, an odd body gets one trailing zero so
// the next chunk starts on an even offset; the outer RIFF chunk is built with pad off.
void PutChunk(Bytes& b, const char* id, const Bytes& body, bool pad) {
  b.insert(b.end(), id, id + 4);
  PutU32(b, static_cast<uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2) b.push_back(0);
}

// The int sum wraps through the uint8_t cast, so Ramp(4, 3) is 0, 3, 6, 9, and Ramp(300, 3) wraps
// past 255.
Bytes Ramp(size_t n, int step, int start) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + static_cast<int>(i) * step);
  return b;
}

// Eighteen bytes: tag 1, the derived byte rate and block alignment, then a zero extra-size word.
// PcmFormat(2, 22050, 16) gives a byte rate of 88200 and a block alignment of 4.
Bytes PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
  Bytes f;
  PutU16(f, 1);
  PutU16(f, channels);
  PutU32(f, rate);
  PutU32(f, rate * channels * (bits / 8));
  PutU16(f, static_cast<uint16_t>(channels * (bits / 8)));
  PutU16(f, bits);
  PutU16(f, 0);
  return f;
}

Bytes MakeWave(const WaveSpec& s) {
  Bytes fmt;
  PutU16(fmt, s.tag);
  PutU16(fmt, s.channels);
  PutU32(fmt, s.rate);
  PutU32(fmt, s.rate * s.channels * (s.bits / 8));
  PutU16(fmt, static_cast<uint16_t>(s.channels * (s.bits / 8)));
  PutU16(fmt, s.bits);
  // Only non-PCM tags get the extra-size word and extra bytes; a PCM fmt grows past 16 bytes only
  // through the zero padding below.
  if (s.tag != 1) {
    PutU16(fmt, static_cast<uint16_t>(s.extra.size()));
    fmt.insert(fmt.end(), s.extra.begin(), s.extra.end());
  }
  while (fmt.size() < s.fmtSize) fmt.push_back(0);
  Bytes body = {'W', 'A', 'V', 'E'};
  if (s.listChunk) PutChunk(body, "LIST", Bytes{'I', 'N', 'F', 'O', 'x'});
  PutChunk(body, "fmt ", fmt);
  // A non-negative dataSizeField is written as the data size, but only data.size() bytes follow,
  // unpadded, so the file ends before the size it claims.
  if (s.dataSizeField >= 0) {
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    PutU32(body, static_cast<uint32_t>(s.dataSizeField));
    body.insert(body.end(), s.data.begin(), s.data.end());
  } else {
    PutChunk(body, "data", s.data);
  }
  Bytes file;
  PutChunk(file, "RIFF", body, false);
  return file;
}

// A WAV record is a 32-byte name, an 18-byte format, a zero word, a size word and the payload: 56
// bytes plus the payload. A compressed record drops the format and the zero word: 36 bytes plus
// the payload.
Bytes LibraryImage::Build() const {
  Bytes wavSection, mSection;
  for (const FixtureRecord& r : wav) {
    PutText(wavSection, r.name, 32);
    const Bytes format = r.format.empty() ? Bytes(18, 0) : r.format;
    wavSection.insert(wavSection.end(), format.begin(), format.end());
    PutU16(wavSection, 0);
    PutU32(wavSection, r.sizeField == UINT32_MAX ? static_cast<uint32_t>(r.payload.size()) : r.sizeField);
    wavSection.insert(wavSection.end(), r.payload.begin(), r.payload.end());
  }
  for (const FixtureRecord& r : compressed) {
    PutText(mSection, r.name, 32);
    PutU32(mSection, r.sizeField == UINT32_MAX ? static_cast<uint32_t>(r.payload.size()) : r.sizeField);
    mSection.insert(mSection.end(), r.payload.begin(), r.payload.end());
  }
  // The header is 20 bytes: signature, two counts and three words. The WAV section starts at 20,
  // and the last word equals the size of the whole file. Counts of 0xFFFF and size fields of
  // UINT32_MAX are replaced by the real counts and sizes.
  Bytes file;
  PutText(file, signature, 4);
  PutU16(file, wavCount == 0xFFFF ? static_cast<uint16_t>(wav.size()) : wavCount);
  PutU16(file, compressedCount == 0xFFFF ? static_cast<uint16_t>(compressed.size()) : compressedCount);
  PutU32(file, 20);
  PutU32(file, static_cast<uint32_t>(20 + wavSection.size()));
  PutU32(file, static_cast<uint32_t>(20 + wavSection.size() + mSection.size()));
  file.insert(file.end(), wavSection.begin(), wavSection.end());
  file.insert(file.end(), mSection.begin(), mSection.end());
  return file;
}

// mask and bit live outside the sample loop, so the inversion pattern runs on across all samples
// of the section instead of restarting. A byte is inverted when the current bit of mask, counted
// from the top, is set; after every eighth byte, the inverted byte just stored becomes the next
// mask.
std::vector<Bytes> ReferenceScramble(const std::vector<Bytes>& samples, RefOrder order) {
  int mask = INITIAL_MASK_BYTE, bit = 0;
  std::vector<Bytes> out;
  for (const Bytes& plain : samples) {
    Bytes inverted(plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
      const bool invert = ((mask << bit) & 0x80) != 0;
      inverted[k] = invert ? static_cast<uint8_t>(~plain[k]) : plain[k];
      if (bit < 7) {
        ++bit;
      } else {
        bit = 0;
        mask = inverted[k];
      }
    }
    // n bytes are split into `blocks` parts of b = n / blocks bytes. Row r = n % blocks of the
    // order table names the source block for each stored block, and the r leftover bytes stay at
    // the end. For n = 40 and 16 blocks, b is 2 and r is 8. Samples shorter than the block count
    // are only inverted.
    const size_t blocks = order == RefOrder::BLOCKS16 ? 16 : 17;
    if (order == RefOrder::INVERT_ONLY || inverted.size() < blocks) {
      out.push_back(inverted);
      continue;
    }
    const size_t n = inverted.size(), b = n / blocks, r = n % blocks;
    Bytes stored;
    for (size_t j = 0; j < blocks; ++j) {
      const size_t from = (blocks == 16 ? BLOCK_ORDER_16[r][j] : BLOCK_ORDER_17[r][j]) * b;
      for (size_t k = 0; k < b; ++k) stored.push_back(inverted[from + k]);
    }
    for (size_t k = blocks * b; k < n; ++k) stored.push_back(inverted[k]);
    out.push_back(stored);
  }
  return out;
}
