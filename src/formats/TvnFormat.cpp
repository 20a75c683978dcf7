// The .tvn chart file: a 300-byte header, the blocks of each level (cell, channel, division and
// `division` entries), then the song picture (JPG) and the small picture (BMP).

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "ByteReader.h"
#include "ChartFormats.h"
#include "FormatVersion.h"
#include "LittleEndian.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace {

constexpr size_t BLOCK_HEAD_BYTES = 8;

// Reads the blocks of one level. A block the model cannot hold (cell >= 300, channel >= 34,
// division 0 or above 192) is skipped; a block cut short by the end of the file ends the level.
// Returns the number of blocks read whole.
uint32_t ReadLevelBlocks(ChartLevel& level, ByteReader& in, uint32_t blocks) {
  uint32_t read = 0;
  for (uint32_t b = 0; b < blocks; ++b) {
    uint32_t cell = 0;
    uint16_t channel = 0, division = 0;
    if (!in.Value(cell) || !in.Value(channel) || !in.Value(division)) return read;
    const uint8_t* entries = in.Take(size_t{4} * division);
    if (!entries) return read;
    ++read;
    if (cell >= MAX_CELLS || channel >= CHANNELS_PER_CELL || division == 0 || division > TICKS_PER_CELL)
      continue;
    CellChannel& rec = level.Mutable(RecordIndex(static_cast<int>(cell), channel));
    if (rec.division != 0) std::memset(rec.ticks, 0, sizeof rec.ticks);  // a repeated block replaces
    rec.division = division;
    const int step = TICKS_PER_CELL / division;
    if (channel >= FIRST_LANE_CHANNEL) {
      // A note word of 0 is no entry, which is what the empty record holds already. A full
      // record is the file's bytes as they stand on a little-endian machine.
      if (std::endian::native == std::endian::little && division == TICKS_PER_CELL)
        std::memcpy(rec.ticks, entries, sizeof rec.ticks);
      else
        for (int k = 0; k < division; ++k) rec.ticks[k * step] = LoadLE32(entries + 4 * k);
    } else {
      for (int k = 0; k < division; ++k) {
        const uint32_t e = LoadLE32(entries + 4 * k);
        if (WordToFloat(e) != 0.0f) rec.ticks[k * step] = e;  // -0.0 is no value either
      }
    }
  }
  return read;
}

int WrittenLastCell(const Chart& chart, int level) {
  return static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
}

}  // namespace

bool ChartUsesScrambledLibrary(const ChartHeader& h) {
  return VersionTenths(h.FormatVersion()) < 29 || h.WriterMark() == SCRAMBLED_LIBRARY_MARK;
}

bool TvnFormat::Read(const uint8_t* data, size_t size, Chart& out, FormatError& error) const {
  return Read(data, size, out, error, nullptr);
}

bool TvnFormat::Read(const uint8_t* data, size_t size, Chart& out, FormatError& error,
                     TvnReadReport* report) const {
  ByteReader in(data, size);
  ChartHeader& h = out.m_header;
  if (!in.Bytes(h.Data(), TVN_HEADER_SIZE)) {
    error = FormatError::At(static_cast<int64_t>(size), "the file is shorter than a chart header (" +
                                                            std::to_string(size) + " of 300 bytes)");
    return false;
  }
  if (LowerAscii(h.Signature()) != "tvn") {
    error = FormatError::At(ChartHeader::OFF_SIGNATURE, "not a chart file: its signature is not \"tvn\"");
    return false;
  }
  h.SetSongId(h.SongId() & 0xFFFFu);

  TvnReadReport local;
  TvnReadReport& r = report ? *report : local;
  r = TvnReadReport{};
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    if (h.LastCell(level) >= MAX_CELLS) {
      error = FormatError::At(ChartHeader::OFF_LAST_CELL + 4 * level,
                              "level " + std::to_string(level + 1) + " claims last cell " +
                                  std::to_string(h.LastCell(level)) + " (the chart has 300 cells)");
      return false;
    }
  }
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const uint32_t claimed = h.RecordCount(level);
    const uint32_t read = r.truncated ? 0 : ReadLevelBlocks(out.m_levels[level], in, claimed);
    r.blocksClaimed += claimed;
    r.blocksRead += read;
    if (read < claimed)
      r.truncated = true;
    else if (!r.truncated)
      ++r.levelsRead;
  }

  // A picture larger than what the file holds fails the load; nothing half-read stays.
  if (h.SongImageSize() != 0) {
    const uint8_t* p = in.Seek(h.SongImageOffset()) ? in.Take(h.SongImageSize()) : nullptr;
    if (!p) {
      error = FormatError::At(
          ChartHeader::OFF_SONG_IMAGE_SIZE,
          "the song picture (" + std::to_string(h.SongImageSize()) + " bytes) runs past the end of the file");
      return false;
    }
    out.m_pSongImage.assign(p, p + h.SongImageSize());
  }
  if (h.SmallImageSize() != 0) {
    const size_t at = in.Position();
    const uint8_t* p = in.Take(h.SmallImageSize());
    if (!p) {
      error = FormatError::At(static_cast<int64_t>(at), "the small picture (" +
                                                            std::to_string(h.SmallImageSize()) +
                                                            " bytes) runs past the end of the file");
      return false;
    }
    out.m_pSmallImage.assign(p, p + h.SmallImageSize());
  }
  return true;
}

TvnLayout TvnFormat::Layout(const Chart& chart) {
  TvnLayout layout;
  layout.offsets[0] = TVN_HEADER_SIZE;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    size_t bytes = 0;
    uint32_t blocks = 0;
    const int last = WrittenLastCell(chart, level);
    for (int i = 0; i < RecordIndex(last + 1, 0); ++i) {
      const int division = chart.Record(level, i).division;
      if (division == 0) continue;
      bytes += BLOCK_HEAD_BYTES + 4 * static_cast<size_t>(division);
      ++blocks;
    }
    layout.recordCounts[level] = blocks;
    layout.offsets[level + 1] = layout.offsets[level] + static_cast<uint32_t>(bytes);
  }
  layout.total = layout.offsets[LEVEL_COUNT] + chart.m_pSongImage.size() + chart.m_pSmallImage.size();
  return layout;
}

void TvnFormat::StoreLayout(Chart& chart) { StoreLayout(chart.m_header, Layout(chart), chart); }

void TvnFormat::StoreLayout(ChartHeader& h, const TvnLayout& layout, const Chart& chart) {
  for (int level = 0; level < LEVEL_COUNT; ++level) h.SetRecordCount(level, layout.recordCounts[level]);
  for (int i = 0; i <= LEVEL_COUNT; ++i)
    h.SetU32(ChartHeader::OFF_NOTE_DATA_OFFSET + 4 * i, layout.offsets[i]);
  h.SetSongImageSize(static_cast<uint32_t>(chart.m_pSongImage.size()));
  h.SetSmallImageSize(static_cast<uint32_t>(chart.m_pSmallImage.size()));
}

bool TvnFormat::Write(const Chart& original, std::vector<uint8_t>& out, FormatError& /*error*/) const {
  // Notes beyond a shortened cell go (with their long-note partners) in a copy: no partner
  // already in the file can lose its other end, and the caller's chart stays as it is. A chart
  // without such notes (the usual case) is written as it stands.
  std::optional<Chart> trimmed;
  if (original.HasEntriesBeyondFractions(/*keepValues=*/true)) {
    trimmed.emplace(original);
    trimmed->RemoveEntriesBeyondFractions(/*keepValues=*/true);
  }
  const Chart& chart = trimmed ? *trimmed : original;
  const TvnLayout layout = Layout(chart);
  ChartHeader header = chart.m_header;
  StoreLayout(header, layout, chart);

  // Blocks are stored straight into the file image, which the layout sized exactly.
  out.resize(layout.total);
  uint8_t* p = out.data();
  std::memcpy(p, header.Data(), TVN_HEADER_SIZE);
  p += TVN_HEADER_SIZE;
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    const int last = WrittenLastCell(chart, level);
    for (int c = 0; c <= last; ++c) {
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
        const int division = rec.division;
        if (division == 0) continue;
        const int step = rec.Step();
        // The model never holds more than 192 positions; anything above is written empty.
        const int positions = std::min(division, TICKS_PER_CELL);
        StoreLE32(p, static_cast<uint32_t>(c));
        StoreLE16(p + 4, static_cast<uint16_t>(ch));
        StoreLE16(p + 6, static_cast<uint16_t>(division));
        p += BLOCK_HEAD_BYTES;
        for (int k = 0; k < division; ++k, p += 4) {
          uint32_t e = k < positions ? rec.ticks[k * step] : 0u;
          if (ch < FIRST_LANE_CHANNEL && WordToFloat(e) == 0.0f) e = 0;  // -0.0 is "no value" too
          StoreLE32(p, e);
        }
      }
    }
  }
  if (!chart.m_pSongImage.empty()) std::memcpy(p, chart.m_pSongImage.data(), chart.m_pSongImage.size());
  p += chart.m_pSongImage.size();
  if (!chart.m_pSmallImage.empty()) std::memcpy(p, chart.m_pSmallImage.data(), chart.m_pSmallImage.size());
  return true;
}
