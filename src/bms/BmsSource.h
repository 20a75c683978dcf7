#pragma once
// A source chart of the open formats as read, before it meets this game's chart: measures with
// their lengths, notes at exact positions (long notes already paired), tempo changes and stops,
// and the sample definitions. Both readers (the BMS text and bmson) produce it; the mapping onto
// the chart works on it alone.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BmsChanges.h"
#include "Ratio.h"

// A place in the source: a measure and the fraction of it already passed (0 <= fraction < 1).
struct BmsPosition {
  int measure = 0;
  Ratio fraction;
  friend bool operator<(const BmsPosition& a, const BmsPosition& b) {
    return a.measure != b.measure ? a.measure < b.measure : a.fraction < b.fraction;
  }
  friend bool operator==(const BmsPosition& a, const BmsPosition& b) {
    return a.measure == b.measure && a.fraction == b.fraction;
  }
};

// Where a note plays in this game's chart.
enum class BmsRole {
  LANE,           // one of the seven keys (lane 0..6)
  SCRATCH,        // the first player's scratch: background
  SECOND_PLAYER,  // the second player's side: background
  BACKGROUND,     // played automatically
};

struct BmsNote {
  BmsPosition pos;
  int sample = 0;      // the source's sample index (0: none)
  BmsRole role = BmsRole::BACKGROUND;
  int lane = 0;        // LANE: 0..6
  std::string channel; // the source's channel, for reports
  bool isLong = false;
  BmsPosition end;     // isLong: where the long note ends
  int endSample = 0;   // isLong: the sound the source gives the end (0: none)
  bool endIsMarker = false;  // the end is a marker without sound of its own (#LNOBJ)
};

struct BmsTempo {
  BmsPosition pos;
  double bpm = 0.0;
  std::string channel;
};

struct BmsStop {
  BmsPosition pos;
  double length192 = 0.0;  // in 1/192 of a whole note at the tempo in force
  std::string channel;
};

// A source file after reading.
struct BmsSource {
  std::string path;
  std::string encoding;  // of the file's text ("UTF-8", "CP932", "CP949"): file names on disk may use it
  // Header text in UTF-8 (converted from the file's encoding).
  std::string title, subtitle, artist, subartist, genre, maker;
  std::optional<double> bpm;    // #BPM (none: not given)
  std::optional<int> playLevel; // the leading integer of #PLAYLEVEL
  std::optional<int> difficulty;
  // Measure lengths (whole notes; absent: 1) of the measures that set one.
  std::map<int, Ratio> lengths;
  std::vector<BmsNote> notes;
  std::vector<BmsTempo> tempos;
  std::vector<BmsStop> stops;
  // Sample index -> file name as written (UTF-8, separators as written).
  std::map<int, std::string> samples;
  // The measures the lines of the file are laid out in: true when the lengths of measures that do
  // not fit the chart's cell fractions are to become scaled tempos (text formats); bmson's bar
  // lines instead move.
  bool scaleOddMeasures = true;
  // What the reader dropped or chose (codes of BmsChanges.h).
  BmsChangeLog changes;
};
