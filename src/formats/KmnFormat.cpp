// The older .kmn chart: a bitmap of rows per level whose set bits consume note entries.

#include <array>
#include <cmath>
#include <vector>

#include "ByteReader.h"
#include "ChartFormats.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace {

constexpr int KMN_ROWS_PER_CELL = 16;
constexpr int KMN_LANES = 7;
constexpr int KMN_BITMAP_SIZE = MAX_CELLS * KMN_ROWS_PER_CELL;     // 4800
// A level claiming more entries than one per lane per row is not read.
constexpr uint32_t KMN_MAX_ENTRIES = KMN_BITMAP_SIZE * KMN_LANES;  // 33,600
constexpr int KMN_ROW_TICKS = TICKS_PER_CELL / KMN_ROWS_PER_CELL;  // 12
// Flags in the high bits of an entry word: bit 31 chooses the channel range for the lane, bit 30
// marks an entry that is consumed without placing a note.
constexpr uint32_t KMN_ON_LANE = 1u << 31;
constexpr uint32_t KMN_NO_NOTE = 1u << 30;
// Rows are sixteenths: notes go in on a 1/16 grid, so every note lands on its record's grid.
constexpr int KMN_GRID_DIVISION = 16;

// A string is one length byte then that many bytes, so at most 255 bytes.
bool ReadShortString(ByteReader& in, std::string& out) {
  uint8_t n = 0;
  return in.Value(n) && in.Text(n, out);
}

// Puts one level's notes: each set bit of a row takes the next unconsumed entry.
void PlaceLevelNotes(LevelEdit level, const uint8_t* bitmap, const uint8_t* raw, uint32_t entryCount) {
  // next indexes the entry the next set bit consumes; it only moves forward, so entries go out in
  // row order and lane 1 to 7 within a row.
  uint32_t next = 0;
  for (int c = 0; c < MAX_CELLS; ++c) {
    for (int r = 0; r < KMN_ROWS_PER_CELL; ++r) {
      const uint8_t row = bitmap[c * KMN_ROWS_PER_CELL + r];
      for (int n = 1; n <= KMN_LANES; ++n) {
        // Lane n is bit 7-n: lane 1 is 0x40 and lane 7 is 0x01; bit 0x80 is never read.
        if (!(row & (1u << (7 - n)))) continue;
        if (next >= KMN_MAX_ENTRIES) return;
        // Set bits beyond the level's entry count read the word 0 instead of reading past raw.
        const uint32_t w = next < entryCount ? LoadLE32(raw + 4 * size_t{next}) : 0u;
        if (w & KMN_NO_NOTE) {
          ++next;
          continue;
        }
        const uint32_t sample = NoteSample(w);
        // break leaves only the lane loop and next is not advanced, so the entry is tried again at
        // the next row's first set bit.
        if (sample == 0 || sample > entryCount) break;  // left for the next row
        ++next;
        // With bit 31 set, lane 3 goes to channel 4; without it, to channel 11.
        const int channel = (w & KMN_ON_LANE) ? 1 + n : 8 + n;
        // Row r lies r*12 ticks into the cell; e.g. row 5 is tick 60.
        level.PutNote(RecordIndex(c, channel), r * KMN_ROW_TICKS, w, KMN_GRID_DIVISION);
      }
    }
  }
}

bool Short(ByteReader& in, FormatError& error, const char* what) {
  error = FormatError::At(static_cast<int64_t>(in.Position()), std::string("the file ends inside ") + what);
  return false;
}

}  // namespace

bool KmnFormat::Read(const uint8_t* data, size_t size, OldChart& out, FormatError& error) const {
  ByteReader in(data, size);
  ChartHeader& h = out.chart.m_header;

  uint32_t songId = 0;
  std::string signature;
  // The three signature bytes follow the 4-byte song number and are compared in lower case; a
  // short read or a mismatch gives NOT_KMN at offset 4.
  if (!in.Value(songId) || !in.Text(3, signature) || LowerAscii(signature) != "kmn") {
    error = FormatError::At(4, NOT_KMN);
    return false;
  }
  h.SetSongId(songId);
  float version = 0.0f;
  // A version that is NaN, infinite or below 1.5 is refused at offset 7, where the float starts.
  if (!in.Value(version) || !std::isfinite(version) || version < 1.5f) {
    error = FormatError::At(7, BAD_VERSION);
    return false;
  }
  h.SetFormatVersion(version);

  std::string title, artist, editor;
  if (!ReadShortString(in, title) || !ReadShortString(in, artist) || !ReadShortString(in, editor))
    return Short(in, error, "the title, artist or editor");
  // Each text keeps at most one byte less than its width, cut on a character boundary.
  h.SetTitle(TruncateCp949(title, ChartHeader::TITLE_WIDTH - 1));
  h.SetArtist(TruncateCp949(artist, ChartHeader::ARTIST_WIDTH - 1));
  h.SetEditor(TruncateCp949(editor, ChartHeader::EDITOR_WIDTH - 1));
  if (!ReadShortString(in, out.libraryName)) return Short(in, error, "the sound library name");
  if (!in.Value(out.musicPosition) || !ReadShortString(in, out.musicName))
    return Short(in, error, "the music name");

  uint8_t levelAndGenre = 0;
  uint16_t bpm = 0;
  std::array<uint16_t, LEVEL_COUNT> counts{};
  // The 1 + 6 bytes after the tempo are skipped without being read.
  if (!in.Value(levelAndGenre) || !in.Value(bpm) || !in.Skip(1 + 6))
    return Short(in, error, "the level and tempo");
  for (auto& n : counts)
    if (!in.Value(n)) return Short(in, error, "the note counts");
  // The top two bits give every level the same number and the low six bits the genre; e.g. 0x85 is
  // level 2, genre 5.
  for (int level = 0; level < LEVEL_COUNT; ++level) h.SetLevelNumber(level, levelAndGenre >> 6);
  h.SetGenre(levelAndGenre & 0x3F);
  h.SetBpm(bpm);

  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const size_t at = in.Position();
    const uint8_t* bitmap = in.Take(KMN_BITMAP_SIZE);
    const uint32_t count = counts[level];
    // A count above the bound leaves raw null, and so does a short bitmap; in both cases a nonzero
    // count gives the notes message below.
    const uint8_t* raw = bitmap && count <= KMN_MAX_ENTRIES ? in.Take(size_t{4} * count) : nullptr;
    if (!raw && count != 0) {
      error = FormatError::At(static_cast<int64_t>(at), "the notes of level " + std::to_string(level + 1) +
                                                            " run past the end of the file");
      return false;
    }
    if (!bitmap) {
      error = FormatError::At(static_cast<int64_t>(at), "the rows of level " + std::to_string(level + 1) +
                                                            " run past the end of the file");
      return false;
    }
    // raw is null here only when count is 0, and then no entry is read from it.
    PlaceLevelNotes(LevelEdit(out.chart, level), bitmap, raw, count);
  }
  return true;
}

void KmnFormat::PlaceMusicNote(OldChart& old, bool musicLoaded) {
  PlaceMusicNote(old.chart, old.musicPosition, musicLoaded);
}

void KmnFormat::PlaceMusicNote(Chart& chart, uint16_t position, bool musicLoaded) {
  const NoteWord musicWord = (musicLoaded ? 1u : 0u) | NOTE_FLAG_MSLOT;
  // position is in sixteenths; e.g. 50 is cell 3, row 2, tick 24.
  const int musicCell = position / KMN_ROWS_PER_CELL;
  // A position past the last cell places nothing in any level.
  if (musicCell >= MAX_CELLS) return;
  for (int level = 0; level < LEVEL_COUNT; ++level)
    LevelEdit(chart, level)
        .PutNote(RecordIndex(musicCell, FIRST_BACKGROUND_CHANNEL), (position % KMN_ROWS_PER_CELL) * KMN_ROW_TICKS,
                 musicWord, KMN_GRID_DIVISION);
}
