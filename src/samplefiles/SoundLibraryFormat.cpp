/*
 * Converts the library header and the two record headers between their byte layouts and struct
 * fields, with each FromBytes reading its fields back from the offsets its ToBytes writes them to.
 */
#include "SoundLibraryFormat.h"

#include "ByteReader.h"
#include "ByteWriter.h"
#include "LittleEndian.h"

bool IsSoundLibrarySignature(const std::string& signature) {
  // A path list's "TSP" is not accepted here.
  return signature == "TVM" || signature == "TMC";
}

SoundLibraryHeader SoundLibraryHeader::FromBytes(const uint8_t* p) {
  SoundLibraryHeader h;
  h.signature = FixedText(p, 4);
  h.wavCount = LoadLE16(p + 4);
  h.compressedCount = LoadLE16(p + LIBRARY_M_COUNT_FIELD);
  h.wavOffset = LoadLE32(p + 8);
  h.compressedOffset = LoadLE32(p + 12);
  h.endOffset = LoadLE32(p + 16);
  return h;
}

void SoundLibraryHeader::ToBytes(uint8_t* p) const {
  StoreFixedText(p, 4, signature.substr(0, 3));  // keeps the terminating NUL
  StoreLE16(p + 4, wavCount);
  StoreLE16(p + LIBRARY_M_COUNT_FIELD, compressedCount);
  StoreLE32(p + 8, wavOffset);
  StoreLE32(p + 12, compressedOffset);
  StoreLE32(p + 16, endOffset);
}

WavRecordHeader WavRecordHeader::FromBytes(const uint8_t* p) {
  WavRecordHeader h;
  h.name = FixedText(p, RECORD_NAME_WIDTH);
  // Reads the full 18-byte record, so extraSize also comes from the library.
  h.format = WaveFormat::FromBytes(p + 32);
  h.size = LoadLE32(p + WAV_RECORD_SIZE_FIELD);
  return h;
}

void WavRecordHeader::ToBytes(uint8_t* p) const {
  StoreFixedText(p, RECORD_NAME_WIDTH, name);
  format.ToBytes(p + 32);
  // The two bytes after the format record are written as zero and are not read back by FromBytes.
  StoreLE16(p + 50, 0);
  StoreLE32(p + WAV_RECORD_SIZE_FIELD, size);
}

CompressedRecordHeader CompressedRecordHeader::FromBytes(const uint8_t* p) {
  CompressedRecordHeader h;
  h.name = FixedText(p, RECORD_NAME_WIDTH);
  h.size = LoadLE32(p + COMPRESSED_RECORD_SIZE_FIELD);
  return h;
}

void CompressedRecordHeader::ToBytes(uint8_t* p) const {
  StoreFixedText(p, RECORD_NAME_WIDTH, name);
  StoreLE32(p + COMPRESSED_RECORD_SIZE_FIELD, size);
}
