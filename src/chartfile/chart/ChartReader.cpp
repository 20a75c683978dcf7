// Loading a .tvn chart into the document.

#include <cmath>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartLoadSteps.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "SoundLibraryPort.h"

namespace {

// The format version in tenths, rounded up after taking 0.9 off (2.9 and 2.95 give 29, 2.0 gives
// 20); kept as the 16-bit number older charts were tested with.
uint16_t VersionTenths(float version) {
  const double r = std::ceil(static_cast<double>(version) * 10.0 - 0.9);
  if (!std::isfinite(r) || r > 1e15 || r < -1e15) return 0;
  return static_cast<uint16_t>(static_cast<int64_t>(r));
}

// Reads the blocks of the current level. A block the model cannot hold (cell >= 300, channel
// >= 34, division 0 or above 192) is skipped; a block cut short by the end of the file ends the
// level.
void ReadLevelBlocks(CBeatDeskDoc& doc, ByteReader& in, uint32_t blocks) {
  for (uint32_t b = 0; b < blocks; ++b) {
    uint32_t cell = 0;
    uint16_t channel = 0, division = 0;
    if (!in.Value(cell) || !in.Value(channel) || !in.Value(division)) return;
    const uint8_t* entries = in.Take(size_t{4} * division);
    if (!entries) return;
    if (cell >= MAX_CELLS || channel >= CHANNELS_PER_CELL || division == 0 || division > TICKS_PER_CELL)
      continue;
    CellChannel* rec = doc.GetCellChannel(RecordIndex(static_cast<int>(cell), channel));
    if (rec->division != 0) std::memset(rec->ticks, 0, sizeof rec->ticks);  // a repeated block replaces
    rec->channel = channel;
    rec->division = division;
    const int step = TICKS_PER_CELL / division;
    for (int k = 0; k < division; ++k) {
      const uint8_t* p = entries + 4 * k;
      const uint32_t e = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
      const bool present = channel < FIRST_LANE_CHANNEL ? WordToFloat(e) != 0.0f : e != 0;
      if (present) rec->ticks[k * step] = e;
    }
  }
}

bool ReadImage(ByteReader& in, uint32_t size, std::vector<uint8_t>& out) {
  const uint8_t* p = in.Take(size);
  if (!p) return false;
  out.assign(p, p + size);
  return true;
}

}  // namespace

void BeginChartLoad(CBeatDeskDoc& doc, ChartFileContext& ctx) {
  if (ctx.pages) ctx.pages->ResetSettingsPage();
  doc.ClearChartData();  // releases the display handles of every level first
  doc.m_nLevel = 0;
  // Changing the spacing redraws the whole view; the load redraws it once at the end anyway.
  if (doc.m_nLineSpacing != 1) doc.SetLineSpacing(1);
  doc.EmptyHistory();
}

void FinishChartLoad(CBeatDeskDoc& doc, ChartFileContext& ctx) {
  ctx.info.WriteSongNumberAndBpm(doc);
  if (ctx.pages) {
    ctx.pages->InfoFormChanged();
    ctx.pages->RedrawChartView();
  }
}

bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx) {
  BeginChartLoad(doc, ctx);
  doc.m_szChartPath = path;
  FileImage bytes;
  if (!LoadWholeFile(path, bytes)) return false;
  ByteReader in(bytes);

  ChartHeader& h = doc.m_header;
  if (!in.Bytes(h.Data(), TVN_HEADER_SIZE) || LowerAscii(h.Signature()) != "tvn") return false;
  h.SetSongId(h.SongId() & 0xFFFFu);
  const uint16_t tenths = VersionTenths(h.FormatVersion());
  const bool scrambledLibrary = tenths < 29 || h.WriterMark() == WriterMarkFor(doc);

  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (h.LastCell(level) >= MAX_CELLS) {
      doc.m_nLevel = 0;
      return false;
    }
    doc.m_nLevel = level;
    ReadLevelBlocks(doc, in, h.RecordCount(level));
  }
  doc.m_nLevel = 0;

  // A picture larger than what the file holds fails the load; nothing half-read stays.
  bool picturesOk = true;
  if (h.SongImageSize() != 0) {
    if (ctx.pages) ctx.pages->MarkSongImagePresent();
    picturesOk = in.Seek(h.SongImageOffset()) && ReadImage(in, h.SongImageSize(), doc.m_pSongImage);
  }
  if (picturesOk && h.SmallImageSize() != 0) {
    if (ctx.pages) ctx.pages->MarkSmallImagePresent();
    picturesOk = ReadImage(in, h.SmallImageSize(), doc.m_pSmallImage);
  }
  if (!picturesOk) {
    doc.ClearChartData();
    if (ctx.pages) ctx.pages->ResetSettingsPage();
    return false;
  }

  if (withSoundLibrary) {
    const std::string libraryName = h.SoundLibraryName();
    if (tenths >= 20) {
      ctx.sound.LoadSoundLibrary(DirectoryPart(path) + libraryName, scrambledLibrary);
    } else if (tenths <= 15) {
      ctx.sound.LoadOldSoundLibrary(libraryName);
      const std::string music =
          (libraryName.size() >= 4 ? libraryName.substr(0, libraryName.size() - 4) : std::string()) + ".mp3";
      ctx.sound.ClearCompressedCatalogue();
      ctx.sound.RegisterCompressed(0, music);
    }
  }

  ctx.info.RefreshFromDocument(doc);
  FinishChartLoad(doc, ctx);
  return true;
}
