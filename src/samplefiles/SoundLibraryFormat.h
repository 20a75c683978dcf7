#pragma once
// The layout shared by the sound library (.tvm) and the sample path list (.tsp): a 20-byte
// header, then the WAV section of 56-byte record headers (each followed by its data or its
// path), then the compressed section of 36-byte record headers (each followed by its data or
// path). All numbers little-endian.
//
//   header: 0 signature char[4] ("TVM", "TMC" or "TSP", NUL-terminated), 4 W count u16,
//           6 M count u16, 8 WAV section offset u32 (20), 12 compressed section offset u32,
//           16 end offset u32 (the file length)
//   WAV record: 0 name char[32], 32 WaveFormat (18 bytes), 50 zero u16, 52 size u32
//   compressed record: 0 name char[32], 32 size u32
//
// A size of 0 marks an empty slot. In a path list the size is the path's length and the format
// bytes are zero. A name of 32 bytes has no NUL; longer names are cut to 32 bytes.

#include <cstddef>
#include <cstdint>
#include <string>

#include "WaveFormat.h"

constexpr size_t LIBRARY_HEADER_SIZE = 20;
constexpr size_t WAV_RECORD_HEADER_SIZE = 56;
constexpr size_t COMPRESSED_RECORD_HEADER_SIZE = 36;
constexpr size_t RECORD_NAME_WIDTH = 32;
// Where the header keeps the M count, and where each record keeps its size.
constexpr size_t LIBRARY_M_COUNT_FIELD = 6;
constexpr size_t WAV_RECORD_SIZE_FIELD = 52;
constexpr size_t COMPRESSED_RECORD_SIZE_FIELD = 32;
constexpr int LIBRARY_MAX_RECORDS = 1000;
// Source paths in a path list are at most this long.
constexpr size_t PATH_LIST_MAX_PATH = 259;

struct SoundLibraryHeader {
  std::string signature;
  uint16_t wavCount = 0;
  uint16_t compressedCount = 0;
  uint32_t wavOffset = LIBRARY_HEADER_SIZE;
  uint32_t compressedOffset = 0;
  uint32_t endOffset = 0;

  static SoundLibraryHeader FromBytes(const uint8_t* p);
  void ToBytes(uint8_t* p) const;
};

struct WavRecordHeader {
  std::string name;
  WaveFormat format;
  uint32_t size = 0;

  static WavRecordHeader FromBytes(const uint8_t* p);
  void ToBytes(uint8_t* p) const;
};

struct CompressedRecordHeader {
  std::string name;
  uint32_t size = 0;

  static CompressedRecordHeader FromBytes(const uint8_t* p);
  void ToBytes(uint8_t* p) const;
};

// The signatures a sound library may carry: "TVM" plain, "TMC" scrambled.
bool IsSoundLibrarySignature(const std::string& signature);
constexpr const char* PATH_LIST_SIGNATURE = "TSP";
