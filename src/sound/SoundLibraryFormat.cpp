/*
 * Converts the library header and the WAV and compressed record headers between bytes and structs,
 * each field at a fixed offset. Text fields are fixed-width: FixedField reads up to the first NUL
 * or the width, and StoreFixedField zero-fills the field, then copies.
 */
#include "SoundLibraryFormat.h"

#include <cstring>

std::string FixedField(const uint8_t* p, size_t width) {
  size_t n = 0;
  while (n < width && p[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(p), n);
}

void StoreFixedField(uint8_t* p, size_t width, const std::string& s) {
  // Text is cut to the width. A 40-character name in a 32-byte field keeps 32 bytes and no NUL,
  // which FixedField reads back whole because it stops at the width.
  const size_t n = s.size() < width ? s.size() : width;
  std::memset(p, 0, width);
  std::memcpy(p, s.data(), n);
}

SoundLibraryHeader SoundLibraryHeader::FromBytes(const uint8_t* p) {
  SoundLibraryHeader h;
  h.signature = FixedField(p, 4);
  h.wavCount = LoadU16(p + 4);
  h.compressedCount = LoadU16(p + 6);
  h.wavOffset = LoadU32(p + 8);
  h.compressedOffset = LoadU32(p + 12);
  h.endOffset = LoadU32(p + 16);
  return h;
}

void SoundLibraryHeader::ToBytes(uint8_t* p) const {
  StoreFixedField(p, 4, signature.substr(0, 3));  // keeps the terminating NUL
  StoreU16(p + 4, wavCount);
  StoreU16(p + 6, compressedCount);
  StoreU32(p + 8, wavOffset);
  StoreU32(p + 12, compressedOffset);
  StoreU32(p + 16, endOffset);
}

WavRecordHeader WavRecordHeader::FromBytes(const uint8_t* p) {
  WavRecordHeader h;
  h.name = FixedField(p, RECORD_NAME_WIDTH);
  h.format = WaveFormat::FromBytes(p + 32);
  h.size = LoadU32(p + 52);
  return h;
}

void WavRecordHeader::ToBytes(uint8_t* p) const {
  StoreFixedField(p, RECORD_NAME_WIDTH, name);
  format.ToBytes(p + 32);
  // The format fills bytes 32 to 49, so the two bytes before the size are written as zero rather
  // than left as they were.
  StoreU16(p + 50, 0);
  StoreU32(p + 52, size);
}

CompressedRecordHeader CompressedRecordHeader::FromBytes(const uint8_t* p) {
  CompressedRecordHeader h;
  h.name = FixedField(p, RECORD_NAME_WIDTH);
  h.size = LoadU32(p + 32);
  return h;
}

void CompressedRecordHeader::ToBytes(uint8_t* p) const {
  StoreFixedField(p, RECORD_NAME_WIDTH, name);
  StoreU32(p + 32, size);
}
