/*
 * Every accessor reads or writes the bytes of m_bytes in place at a fixed offset, so nothing is
 * cached and a setter's change is seen at once by every getter and through Data. Numbers go
 * through the little-endian helpers, text goes through Str and SetStr, and the one flag byte is
 * indexed directly. A per-level field keeps the values of all levels side by side, at the field's
 * offset plus the level times the value's width.
 */
#pragma once
// The 300-byte chart header, kept in memory byte for byte as it stands in the chart file
// (little-endian). Fields are read and written through named accessors.

#include <array>
#include <cstdint>
#include <string>

#include "LittleEndian.h"

// Offsets and widths tile up to this size: the last field, SongImageOffset, takes bytes 296 to
// 299.
constexpr int TVN_HEADER_SIZE = 300;

class ChartHeader {
 public:
  // Offsets of the fields inside the header.
  enum Offset : int {
    OFF_SONG_ID = 0,
    OFF_SIGNATURE = 4,
    OFF_FORMAT_VERSION = 8,
    OFF_GENRE = 12,
    OFF_BPM = 16,
    OFF_LEVEL_NUMBER = 20,
    // Three levels fill each per-level block exactly: EventCount for levels 0, 1 and 2 sits at 28,
    // 32 and 36, and NoteCount follows at 40.
    OFF_EVENT_COUNT = 28,
    OFF_NOTE_COUNT = 40,
    OFF_LAST_CELL = 52,
    OFF_RECORD_COUNT = 64,
    OFF_WRITER_MARK = 76,
    OFF_SMALL_IMAGE_FLAG = 99,
    OFF_SMALL_IMAGE_SIZE = 100,
    OFF_FILE_VERSION = 104,
    // Title's 64 bytes end at 172, where Artist begins; each 32-byte text field after it ends
    // where the next one begins.
    OFF_TITLE = 108,
    OFF_ARTIST = 172,
    OFF_EDITOR = 204,
    OFF_SOUND_LIBRARY_NAME = 236,
    OFF_SONG_IMAGE_SIZE = 268,
    OFF_PLAY_TIME = 272,
    OFF_NOTE_DATA_OFFSET = 284,
    OFF_SONG_IMAGE_OFFSET = 296,
  };
  // Widths include the byte SetStr keeps as NUL, so a stored Title holds at most 63 bytes and a
  // stored Signature at most 3.
  static constexpr int SIGNATURE_WIDTH = 4;
  static constexpr int TITLE_WIDTH = 64;
  static constexpr int ARTIST_WIDTH = 32;
  static constexpr int EDITOR_WIDTH = 32;
  static constexpr int SOUND_LIBRARY_NAME_WIDTH = 32;

  ChartHeader() { Clear(); }
  void Clear() { m_bytes.fill(0); }

  uint8_t* Data() { return m_bytes.data(); }
  const uint8_t* Data() const { return m_bytes.data(); }

  uint32_t SongId() const { return U32(OFF_SONG_ID); }
  void SetSongId(uint32_t v) { SetU32(OFF_SONG_ID, v); }
  std::string Signature() const { return Str(OFF_SIGNATURE, SIGNATURE_WIDTH); }
  void SetSignature(const std::string& s) { SetStr(OFF_SIGNATURE, SIGNATURE_WIDTH, s); }
  float FormatVersion() const { return F32(OFF_FORMAT_VERSION); }
  void SetFormatVersion(float v) { SetF32(OFF_FORMAT_VERSION, v); }
  // The signed genre is kept as its 16-bit pattern: -1 is stored as 0xFFFF and read back as -1.
  int16_t Genre() const { return static_cast<int16_t>(U16(OFF_GENRE)); }
  void SetGenre(int16_t v) { SetU16(OFF_GENRE, static_cast<uint16_t>(v)); }
  float Bpm() const { return F32(OFF_BPM); }
  void SetBpm(float v) { SetF32(OFF_BPM, v); }

  // LevelNumber values are 2 bytes apart, so level 1 reads bytes 22 and 23; level must be 0 to
  // LEVEL_COUNT-1 here and in the other per-level accessors.
  uint16_t LevelNumber(int level) const { return U16(OFF_LEVEL_NUMBER + 2 * level); }
  void SetLevelNumber(int level, uint16_t v) { SetU16(OFF_LEVEL_NUMBER + 2 * level, v); }
  uint32_t EventCount(int level) const { return U32(OFF_EVENT_COUNT + 4 * level); }
  void SetEventCount(int level, uint32_t v) { SetU32(OFF_EVENT_COUNT + 4 * level, v); }
  uint32_t NoteCount(int level) const { return U32(OFF_NOTE_COUNT + 4 * level); }
  void SetNoteCount(int level, uint32_t v) { SetU32(OFF_NOTE_COUNT + 4 * level, v); }
  uint32_t LastCell(int level) const { return U32(OFF_LAST_CELL + 4 * level); }
  void SetLastCell(int level, uint32_t v) { SetU32(OFF_LAST_CELL + 4 * level, v); }
  uint32_t RecordCount(int level) const { return U32(OFF_RECORD_COUNT + 4 * level); }
  void SetRecordCount(int level, uint32_t v) { SetU32(OFF_RECORD_COUNT + 4 * level, v); }

  uint32_t WriterMark() const { return U32(OFF_WRITER_MARK); }
  void SetWriterMark(uint32_t v) { SetU32(OFF_WRITER_MARK, v); }
  uint8_t SmallImageFlag() const { return m_bytes[OFF_SMALL_IMAGE_FLAG]; }
  void SetSmallImageFlag(uint8_t v) { m_bytes[OFF_SMALL_IMAGE_FLAG] = v; }
  uint32_t SmallImageSize() const { return U32(OFF_SMALL_IMAGE_SIZE); }
  void SetSmallImageSize(uint32_t v) { SetU32(OFF_SMALL_IMAGE_SIZE, v); }
  float FileVersion() const { return F32(OFF_FILE_VERSION); }
  void SetFileVersion(float v) { SetF32(OFF_FILE_VERSION, v); }

  std::string Title() const { return Str(OFF_TITLE, TITLE_WIDTH); }
  void SetTitle(const std::string& s) { SetStr(OFF_TITLE, TITLE_WIDTH, s); }
  std::string Artist() const { return Str(OFF_ARTIST, ARTIST_WIDTH); }
  void SetArtist(const std::string& s) { SetStr(OFF_ARTIST, ARTIST_WIDTH, s); }
  std::string Editor() const { return Str(OFF_EDITOR, EDITOR_WIDTH); }
  void SetEditor(const std::string& s) { SetStr(OFF_EDITOR, EDITOR_WIDTH, s); }
  std::string SoundLibraryName() const { return Str(OFF_SOUND_LIBRARY_NAME, SOUND_LIBRARY_NAME_WIDTH); }
  void SetSoundLibraryName(const std::string& s) {
    SetStr(OFF_SOUND_LIBRARY_NAME, SOUND_LIBRARY_NAME_WIDTH, s);
  }

  uint32_t SongImageSize() const { return U32(OFF_SONG_IMAGE_SIZE); }
  void SetSongImageSize(uint32_t v) { SetU32(OFF_SONG_IMAGE_SIZE, v); }
  // Level 2's PlayTime takes bytes 280 to 283, right before NoteDataOffset at 284, whose three
  // values end at 296.
  uint32_t PlayTime(int level) const { return U32(OFF_PLAY_TIME + 4 * level); }
  void SetPlayTime(int level, uint32_t v) { SetU32(OFF_PLAY_TIME + 4 * level, v); }
  uint32_t NoteDataOffset(int level) const { return U32(OFF_NOTE_DATA_OFFSET + 4 * level); }
  void SetNoteDataOffset(int level, uint32_t v) { SetU32(OFF_NOTE_DATA_OFFSET + 4 * level, v); }
  uint32_t SongImageOffset() const { return U32(OFF_SONG_IMAGE_OFFSET); }
  void SetSongImageOffset(uint32_t v) { SetU32(OFF_SONG_IMAGE_OFFSET, v); }

  // Raw little-endian access for fields without a name (reserved bytes, tests).
  uint16_t U16(int off) const { return LoadLE16(m_bytes.data() + off); }
  // off goes straight into the pointer arithmetic, so off plus the value's width must stay within
  // the 300 bytes.
  uint32_t U32(int off) const { return LoadLE32(m_bytes.data() + off); }
  float F32(int off) const { return LoadLEFloat(m_bytes.data() + off); }
  void SetU16(int off, uint16_t v) { StoreLE16(m_bytes.data() + off, v); }
  void SetU32(int off, uint32_t v) { StoreLE32(m_bytes.data() + off, v); }
  void SetF32(int off, float v) { StoreLEFloat(m_bytes.data() + off, v); }
  // A NUL-padded fixed-width field: the bytes up to the first NUL.
  std::string Str(int off, int width) const;
  // Stores at most width-1 bytes and pads the rest of the field with NULs.
  void SetStr(int off, int width, const std::string& s);

 private:
  std::array<uint8_t, TVN_HEADER_SIZE> m_bytes;
};
// Holds because m_bytes is the only data member and bytes need no padding, so the object is
// exactly the header.
static_assert(sizeof(ChartHeader) == TVN_HEADER_SIZE);
