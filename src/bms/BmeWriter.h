#pragma once
// Writes a song as BME text, one file per level, with its sample files beside it:
// - headers: #PLAYER 1, #GENRE, #TITLE with [EZ]/[NM]/[HD], #ARTIST, #MAKER, #BPM, #PLAYLEVEL (the
//   level number), #DIFFICULTY 1/2/3, #LNTYPE 1, and #WAVxx for every sample the notes use (W slots,
//   then M slots, base 36 from 01; #BASE 62 past 1295);
// - cells: a shortened cell as channel 02; integer tempos 1-255 on 03, others on 08 with #BPMxx;
//   lanes on 11-15, 18, 19; long notes on 51-59 (LNTYPE 1, the start's index at both ends); each
//   background channel in use as its own 01 line;
// - each data string uses the smallest division that places every object of it exactly.
// Header text is written in the chart's code page, as the chart holds it. What BMS cannot hold
// (volume, pan) is listed as a loss.

#include <map>
#include <string>
#include <vector>

#include "BmsChanges.h"
#include "Song.h"

// The index each used sample gets: key (M-slot flag, sample number) -> index.
using BmeSampleIndexes = std::map<std::pair<bool, int>, int>;

// The index table for the levels to write (level -1: all).
BmeSampleIndexes BmeIndexesFor(const Chart& chart, int level);

// The text of one level, with the sample file names per index. Losses are added to `losses`.
std::string BmeLevelText(const Chart& chart, int level, const BmeSampleIndexes& indexes,
                         const std::map<int, std::string>& fileNames, BmsChangeLog& losses);

// Whether a level holds nothing on the lanes and background channels (export leaves it out).
bool IsEmptyLevel(const Chart& chart, int level);

// A file name that stands on its own in a folder: separators and device characters become '_';
// "." and ".." become empty.
std::string SafeName(const std::string& name);

struct BmeExportResult {
  std::vector<std::string> written;
  std::vector<BmsChange> losses;
};

// Writes `base`_EZ.bme / _NM.bme / _HD.bme (the non-empty levels, or only `level` when it is 0..2)
// and the sample files into `folder`. A file that is one of `inputs` is never written over: an
// identical file is left as it is, another one takes a new name. False with the reason when a file
// cannot be written.
bool ExportBme(const Song& song, const std::string& folder, const std::string& base, int level,
               const std::vector<std::string>& inputs, BmeExportResult& result, std::string& error);
