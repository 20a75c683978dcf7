#pragma once
// The chart file formats: the .tvn chart (read and write) and the older .kmn chart (read).
// Readers build a fresh chart from bytes; the writer serialises a chart it does not change.

#include <cstdint>
#include <string>

#include "Chart.h"
#include "FileFormat.h"

// The value the writer stores at header offset 76 ("TMC" and a zero): the chart's library was
// written in the scrambled form by this editor.
constexpr uint32_t SCRAMBLED_LIBRARY_MARK = 0x00434D54u;

// Whether the chart's sound library holds its WAV data in the scrambled form: charts before
// version 2.9, and charts this editor wrote.
bool ChartUsesScrambledLibrary(const ChartHeader& header);

// What a .tvn read found beyond the chart itself: a file that ends inside the note data is read
// as far as it goes.
struct TvnReadReport {
  bool truncated = false;
  int levelsRead = 0;       // levels whose blocks were all there
  uint32_t blocksRead = 0;  // blocks of all levels that were read whole
  uint32_t blocksClaimed = 0;
};

// Where the writer puts each level's blocks and the pictures, and how many blocks each level has.
struct TvnLayout {
  uint32_t recordCounts[LEVEL_COUNT] = {};
  uint32_t offsets[LEVEL_COUNT + 1] = {};  // level blocks, then the song picture
  size_t total = 0;
};

class TvnFormat : public FileFormat<Chart> {
 public:
  const char* Name() const override { return "chart"; }
  const char* Extension() const override { return "tvn"; }
  const char* NameFilter() const override { return "Music Files ( *.tvn )|*.tvn|"; }
  bool CanWrite() const override { return true; }

  bool Read(const uint8_t* data, size_t size, Chart& out, FormatError& error) const override;
  bool Read(const uint8_t* data, size_t size, Chart& out, FormatError& error, TvnReadReport* report) const;
  // The file holds the header as the chart has it, except the fields that describe the file's
  // own layout (record counts, block offsets, picture sizes), which follow what is written.
  // Entries of channels 2..33 at or beyond a shortened cell are not written (with their
  // long-note partners); beat fractions and tempo changes are written as stored.
  bool Write(const Chart& chart, std::vector<uint8_t>& out, FormatError& error) const override;

  // The layout Write gives `chart`; StoreLayout puts it into the chart's own header, so that the
  // file's header and the chart's are the same bytes.
  static TvnLayout Layout(const Chart& chart);
  static void StoreLayout(Chart& chart);

 private:
  // Puts `layout` (the layout of `chart`) into the header `h`.
  static void StoreLayout(ChartHeader& h, const TvnLayout& layout, const Chart& chart);
};

// An older .kmn chart: the chart, and what the editor must fetch beside it (the old library and
// the music file, whose note is placed once it is known whether the music loaded).
struct OldChart {
  Chart chart;
  std::string libraryName;
  std::string musicName;
  uint16_t musicPosition = 0;  // in sixteenths of a cell
};

class KmnFormat : public FileFormat<OldChart> {
 public:
  // The two refusals the editor shows as they stand.
  static constexpr const char* NOT_KMN = "Not Kip's Note File.";
  static constexpr const char* BAD_VERSION = "Version Check Please.";

  const char* Name() const override { return "old chart"; }
  const char* Extension() const override { return "kmn"; }
  const char* NameFilter() const override { return "Old Mudic Files ( *.kmn )|*.kmn|"; }
  bool Read(const uint8_t* data, size_t size, OldChart& out, FormatError& error) const override;

  // Puts the music note (M-slot 1, or an empty M-slot word when the music did not load) into
  // every level, as the old format places it.
  static void PlaceMusicNote(OldChart& old, bool musicLoaded);
  // The same for a chart read before, its music at `position` sixteenths of a cell.
  static void PlaceMusicNote(Chart& chart, uint16_t position, bool musicLoaded);
};
