// Saving a chart: the pre-save check, the companion files, and the .tvn file itself.

#include <cmath>
#include <cstring>
#include <memory>

#include "AtomicFile.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"
#include "TextCodec.h"

namespace {

// "TMC" and a zero: the chart's library was written in the scrambled form by this editor.
constexpr uint32_t SCRAMBLED_LIBRARY_MARK = 0x00434D54u;

bool Refuse(ChartFileContext& ctx, const char* text) {
  ctx.prompter.ShowMessage(text, "Caution", MessageIcon::None);
  return false;
}

// The companion base name: the file name up to its first underscore, or without its extension.
std::string CompanionBase(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore != std::string::npos) return name.substr(0, underscore);
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// The number after the first underscore of the file name (stage_3.tvn gives 3; 0 without one).
uint32_t FileNameSuffixNumber(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  std::string rest = name.substr(underscore + 1);
  rest = rest.size() >= 4 ? rest.substr(0, rest.size() - 4) : std::string();
  uint32_t n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
}

// Whatever version is typed, the file holds 2.9 plus the last two decimals of its thousandths.
float StoredFormatVersion(double typed) {
  double m = std::ceil(typed * 1000.0);
  if (!std::isfinite(m) || m > 2147483647.0 || m < -2147483648.0) m = 0.0;
  const int32_t thousandths = static_cast<int32_t>(m);
  const int32_t d = (thousandths % 1000) % 100;
  return static_cast<float>(d) * 0.001f + 2.9f;
}

void PutLE32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v), p[1] = uint8_t(v >> 8), p[2] = uint8_t(v >> 16), p[3] = uint8_t(v >> 24);
}
void PutLE16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }

// Bytes the blocks of the current level take in the file.
size_t LevelBlockBytes(CBeatDeskDoc& doc) {
  size_t bytes = 0;
  const int last = std::min<uint32_t>(doc.LastCell(), MAX_CELLS - 1);
  for (int i = 0; i < RecordIndex(last + 1, 0); ++i) {
    const int division = doc.GetCellChannel(i)->division;
    if (division) bytes += 8 + 4 * static_cast<size_t>(division);
  }
  return bytes;
}

// Writes the blocks of the current level at `p` (exactly LevelBlockBytes of them); returns the
// number of blocks.
uint32_t WriteLevelBlocks(CBeatDeskDoc& doc, uint8_t* p) {
  uint32_t blocks = 0;
  const int last = std::min<uint32_t>(doc.LastCell(), MAX_CELLS - 1);
  for (int c = 0; c <= last; ++c) {
    for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
      const CellChannel* rec = doc.GetCellChannel(RecordIndex(c, ch));
      const int division = rec->division;
      if (division == 0) continue;
      ++blocks;
      const int step = rec->Step();
      // The model never holds more than 192 positions; anything above is written empty.
      const int positions = std::min(division, TICKS_PER_CELL);
      PutLE32(p, static_cast<uint32_t>(c));
      PutLE16(p + 4, static_cast<uint16_t>(ch));
      PutLE16(p + 6, static_cast<uint16_t>(division));
      p += 8;
      for (int k = 0; k < division; ++k, p += 4) {
        uint32_t e = k < positions ? rec->ticks[k * step] : 0u;
        if (ch < FIRST_LANE_CHANNEL && WordToFloat(e) == 0.0f) e = 0;  // -0.0 is "no value" too
        PutLE32(p, e);
      }
    }
  }
  return blocks;
}

}  // namespace

uint32_t WriterMarkFor(const CBeatDeskDoc&) { return SCRAMBLED_LIBRARY_MARK; }

bool PreSaveCheck(CBeatDeskDoc& doc, ChartFileContext& ctx) {
  ChartHeader& h = doc.m_header;
  const InfoForm& f = ctx.info;
  h.SetSongId(static_cast<uint32_t>(static_cast<int32_t>(BoxInteger(f.songId))));
  h.SetSignature("tvn");
  if (f.genre < 0) return Refuse(ctx, "Please choose the category.");
  h.SetGenre(static_cast<int16_t>(f.genre));
  const float bpm = static_cast<float>(BoxNumber(f.bpm));
  h.SetBpm(bpm);
  if (bpm == 0.0f) return Refuse(ctx, "Please input BPM.");
  h.SetTitle(TruncateCp949(f.title, ChartHeader::TITLE_WIDTH - 1));
  if (f.title.empty()) return Refuse(ctx, "Please input a music Name.");
  h.SetArtist(TruncateCp949(f.artist, ChartHeader::ARTIST_WIDTH - 1));
  if (f.artist.empty()) return Refuse(ctx, "Please input the song to producer.");
  h.SetEditor(TruncateCp949(f.editor, ChartHeader::EDITOR_WIDTH - 1));
  if (f.editor.empty()) return Refuse(ctx, "Please input the note to manufacture the person.");
  if (h.NoteCount(0) == 0) return Refuse(ctx, "After the hypothesis note please store up.");
  return true;
}

bool SaveChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx) {
  if (!PreSaveCheck(doc, ctx)) return false;
  ChartHeader& h = doc.m_header;

  if (withSoundLibrary) {
    const std::string dir = DirectoryPart(path);
    const std::string base = CompanionBase(path);
    const std::string libraryName = base + ".tvm";
    // The header's library field holds 31 bytes; a longer name could not be found again.
    if (base.empty() || libraryName.size() > ChartHeader::SOUND_LIBRARY_NAME_WIDTH - 1)
      return Refuse(ctx, "The file name is too long for its sound library: use at most 27 characters "
                         "before the first underscore or the extension.");
    doc.m_szChartPath = path;
    h.SetSoundLibraryName(libraryName);
    if (!ctx.sound.SaveSoundLibrary(dir + libraryName, true)) return false;
    ctx.sound.SaveSamplePathList(dir + base + ".tsp");
  }

  AtomicFile out;
  if (!out.Open(path)) return false;
  doc.ReleaseDisplayHandles();

  h.SetFormatVersion(StoredFormatVersion(BoxNumber(ctx.info.formatVersion)));
  h.SetFileVersion(static_cast<float>(BoxNumber(ctx.info.fileVersion)));
  h.SetWriterMark(WriterMarkFor(doc));
  h.SetSongId(h.SongId() | (FileNameSuffixNumber(path) << 16));
  // The sizes always describe the pictures that are written.
  h.SetSongImageSize(static_cast<uint32_t>(doc.m_pSongImage.size()));
  h.SetSmallImageSize(static_cast<uint32_t>(doc.m_pSmallImage.size()));

  // Entries beyond a shortened cell go (with their long-note partners) before anything is
  // measured or written, so no partner already in the file can lose its other end.
  const int savedLevel = doc.m_nLevel;
  uint32_t offsets[LEVEL_COUNT + 1] = {TVN_HEADER_SIZE};
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc.m_nLevel = level;
    doc.RemoveEntriesBeyondFractionsOfLevel();
    offsets[level + 1] = offsets[level] + static_cast<uint32_t>(LevelBlockBytes(doc));
  }
  const size_t total = offsets[LEVEL_COUNT] + doc.m_pSongImage.size() + doc.m_pSmallImage.size();
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[total]);
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc.m_nLevel = level;
    h.SetRecordCount(level, WriteLevelBlocks(doc, bytes.get() + offsets[level]));
  }
  doc.m_nLevel = savedLevel;

  std::memcpy(bytes.get(), h.Data(), TVN_HEADER_SIZE);
  for (int i = 0; i <= LEVEL_COUNT; ++i)
    PutLE32(bytes.get() + ChartHeader::OFF_NOTE_DATA_OFFSET + 4 * i, offsets[i]);
  uint8_t* pictures = bytes.get() + offsets[LEVEL_COUNT];
  if (!doc.m_pSongImage.empty()) std::memcpy(pictures, doc.m_pSongImage.data(), doc.m_pSongImage.size());
  pictures += doc.m_pSongImage.size();
  if (!doc.m_pSmallImage.empty()) std::memcpy(pictures, doc.m_pSmallImage.data(), doc.m_pSmallImage.size());

  if (out.File().Write(bytes.get(), total) != total) return false;
  return out.Commit();
}
