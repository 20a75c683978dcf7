// Loading an older .kmn chart: a bitmap of rows per level whose set bits consume note entries.

#include <array>
#include <memory>
#include <vector>

#include "ByteReader.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartLoadSteps.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"
#include "TextCodec.h"

namespace {

constexpr int KMN_ROWS_PER_CELL = 16;
constexpr int KMN_LANES = 7;
constexpr int KMN_BITMAP_SIZE = MAX_CELLS * KMN_ROWS_PER_CELL;           // 4800
constexpr uint32_t KMN_MAX_ENTRIES = KMN_BITMAP_SIZE * KMN_LANES;        // 33,600
constexpr int KMN_ROW_TICKS = TICKS_PER_CELL / KMN_ROWS_PER_CELL;        // 12
// These are flag bits of an entry word. Bit 31 sends the note to a lane channel rather than a
// background one. Bit 30 makes the entry use up a set bit without placing anything.
constexpr uint32_t KMN_ON_LANE = 1u << 31;
constexpr uint32_t KMN_NO_NOTE = 1u << 30;

// Reads a one-byte length and then that many bytes, so a text is at most 255 bytes. Returns false
// when either read runs short.
bool ReadShortString(ByteReader& in, std::string& out) {
  uint8_t n = 0;
  return in.Value(n) && in.Text(n, out);
}

// Puts one level's notes: each set bit of a row takes the next unconsumed entry.
void PlaceLevelNotes(CBeatDeskDoc& doc, const uint8_t* bitmap, const std::vector<uint32_t>& entries,
                     uint32_t entryCount) {
  // `next` walks the entries in bitmap order (cell, then row, then lane), so entry order in the
  // file must follow the order of the set bits.
  size_t next = 0;
  for (int c = 0; c < MAX_CELLS; ++c) {
    for (int r = 0; r < KMN_ROWS_PER_CELL; ++r) {
      const uint8_t row = bitmap[c * KMN_ROWS_PER_CELL + r];
      for (int n = 1; n <= KMN_LANES; ++n) {
        // Lane n is bit 7 - n: lane 1 is 0x40 and lane 7 is 0x01. The top bit is never read.
        if (!(row & (1u << (7 - n)))) continue;
        // The buffer holds KMN_MAX_ENTRIES words and is zero past this level's count, so running
        // off its end ends the level.
        if (next >= entries.size()) return;
        const uint32_t w = entries[next];
        if (w & KMN_NO_NOTE) {
          ++next;
          continue;
        }
        // When an entry is not placed, breaking leaves `next` on it. The rest of this row's set
        // bits are then dropped, and the same entry is tried again at a later set bit.
        const uint32_t sample = NoteSample(w);
        if (sample == 0 || sample > entryCount) break;  // left for the next row
        ++next;
        // For example, lane 3 goes to channel 4 with bit 31 set and to channel 11 without it.
        const int channel = (w & KMN_ON_LANE) ? 1 + n : 8 + n;
        // Row r sits at tick r * 12, so row 5 is tick 60.
        doc.PutNote(RecordIndex(c, channel), r * KMN_ROW_TICKS, w, nullptr);
      }
    }
  }
}

}  // namespace

bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx) {
  BeginChartLoad(doc, ctx);
  FileImage bytes;
  if (!LoadWholeFile(path, bytes)) {
    ctx.prompter.ShowMessage("Cannot open the file " + path + ".", "Error", MessageIcon::Error);
    return false;
  }
  ByteReader in(bytes);
  ChartHeader& h = doc.m_header;

  uint32_t songId = 0;
  std::string signature;
  // The file starts with a 4-byte song id and a three-letter signature, which is compared
  // case-insensitively.
  if (!in.Value(songId) || !in.Text(3, signature) || LowerAscii(signature) != "kmn") {
    ctx.prompter.ShowMessage("Not Kip's Note File.", "Error", MessageIcon::Error);
    return false;
  }
  h.SetSongId(songId);
  float version = 0.0f;
  // If the read fails, version stays 0 and is refused like any version below 1.5.
  if (!in.Value(version) || version < 1.5f) {
    ctx.prompter.ShowMessage("Version Check Please.", "Error", MessageIcon::None);
    return false;
  }
  h.SetFormatVersion(version);

  std::string title, artist, editor, libraryName, musicName;
  // From here on, a short read returns false without showing a message.
  if (!ReadShortString(in, title) || !ReadShortString(in, artist) || !ReadShortString(in, editor)) return false;
  h.SetTitle(TruncateCp949(title, ChartHeader::TITLE_WIDTH - 1));
  h.SetArtist(TruncateCp949(artist, ChartHeader::ARTIST_WIDTH - 1));
  h.SetEditor(TruncateCp949(editor, ChartHeader::EDITOR_WIDTH - 1));

  const std::string folder = DirectoryPart(path);
  if (!ReadShortString(in, libraryName)) return false;
  // The library and music names are resolved in the chart's own folder.
  ctx.sound.LoadOldSoundLibrary(folder + libraryName);
  uint16_t musicPosition = 0;
  if (!in.Value(musicPosition) || !ReadShortString(in, musicName)) return false;
  ctx.sound.ClearCompressedCatalogue();
  const bool musicLoaded = ctx.sound.RegisterCompressed(0, folder + musicName);
  const NoteWord musicWord = (musicLoaded ? 1u : 0u) | NOTE_FLAG_MSLOT;

  uint8_t levelAndGenre = 0;
  uint16_t bpm = 0;
  std::array<uint16_t, LEVEL_COUNT> counts{};
  // The top two bits of the level byte give one level number, which every level gets, and the low
  // six bits give the genre. For example, 0xC5 gives level 3 and genre 5. The 7 bytes after the
  // BPM are skipped.
  if (!in.Value(levelAndGenre) || !in.Value(bpm) || !in.Skip(1 + 6)) return false;
  for (auto& n : counts)
    if (!in.Value(n)) return false;
  for (int level = 0; level < LEVEL_COUNT; ++level) h.SetLevelNumber(level, levelAndGenre >> 6);
  h.SetGenre(levelAndGenre & 0x3F);
  h.SetBpm(bpm);
  ctx.info.RefreshFromDocument(doc);

  // Rows are sixteenths: the notes go in on a 1/16 grid whatever grid the editor has chosen,
  // so every note lands on its record's grid.
  const int savedGrid = doc.m_nMainGrid;
  doc.m_nMainGrid = 0;
  std::vector<uint32_t> entries(KMN_MAX_ENTRIES);
  bool ok = true;
  for (int level = 0; level < LEVEL_COUNT && ok; ++level) {
    const uint8_t* bitmap = in.Take(KMN_BITMAP_SIZE);
    const uint32_t count = counts[level];
    // The count is bounded before its block is taken, so an oversized count fails instead of
    // filling the buffer past its end.
    ok = bitmap != nullptr && count <= KMN_MAX_ENTRIES;
    const uint8_t* raw = ok ? in.Take(size_t{4} * count) : nullptr;
    ok = ok && raw != nullptr;
    if (!ok) break;
    // The buffer is cleared so that the previous level's words beyond this count are never read as
    // this level's.
    std::fill(entries.begin(), entries.end(), 0u);
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* p = raw + 4 * i;
      entries[i] = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    doc.m_nLevel = level;
    PlaceLevelNotes(doc, bitmap, entries, count);
    // The music note goes into each level at the same place. Position 37 is cell 2, row 5, tick
    // 60. A cell past MAX_CELLS is left out.
    const int musicCell = musicPosition / KMN_ROWS_PER_CELL;
    if (musicCell < MAX_CELLS)
      doc.PutNote(RecordIndex(musicCell, FIRST_BACKGROUND_CHANNEL), (musicPosition % KMN_ROWS_PER_CELL) * KMN_ROW_TICKS,
                  musicWord, nullptr);
  }
  doc.m_nMainGrid = savedGrid;
  // The grid and level are restored on success and on failure alike.
  doc.m_nLevel = 0;
  if (!ok) return false;

  doc.m_szChartPath = FileNamePart(path);
  FinishChartLoad(doc, ctx);
  return true;
}
