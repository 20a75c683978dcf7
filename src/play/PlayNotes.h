#pragma once
// The notes of one level as a player meets them from a start cell: per lane in time order, long
// notes paired, with their times from the level's timing (the one that render, check and the
// status line use), in seconds from the start of the start cell.
//
// - Only played entries count: grid ticks of their record, before a shortened cell's end.
// - A long-note start pairs with the first later end of the same sample number in its lane (an
//   end closes the oldest start still open for its sample). A start with no end is played as a
//   plain note; an end with no start is not played.
// - Notes in cells before the start cell are not played, nor the end of a long note whose start
//   lies there.
// - The background channels (9..33) are kept as a list of sounds in time order, long-note ends
//   included (an end stops its sample).

#include <string>
#include <vector>

#include "Chart.h"

inline constexpr int PLAY_LANES = LAST_LANE_CHANNEL - FIRST_LANE_CHANNEL + 1;

// Where an entry is in the chart.
struct NotePlace {
  int cell = 0;
  int channel = 0;
  int tick = 0;
};

struct PlayNote {
  int lane = 0;            // 0..6
  NotePlace place;        // the note or the long note's start
  double time = 0.0;       // seconds from the start cell
  NoteWord word = 0;
  bool isLong = false;     // a paired long-note start; the fields below describe its end
  bool isStart = false;    // a long-note start (paired or not)
  NotePlace endPlace;
  double endTime = 0.0;
  NoteWord endWord = 0;
};

struct BackgroundSound {
  double time = 0.0;
  NoteWord word = 0;  // a long-note end stops its sample
};

class PlayNotes {
 public:
  // False with `error` set when the level has no usable tempo or the arguments are out of range.
  bool Build(const Chart& chart, int level, int fromCell, std::string& error);

  // Notes of each lane in time order.
  const std::vector<PlayNote>& Lane(int lane) const { return m_lanes[static_cast<size_t>(lane)]; }
  const std::vector<BackgroundSound>& Background() const { return m_background; }
  // Seconds from the start cell to the end of the level's last cell (at least 0).
  double Length() const { return m_length; }
  // Judgements the whole level gives: a note, or a long note's start and end.
  int JudgementCount() const;
  int FromCell() const { return m_fromCell; }
  // Seconds from the start cell to the start of `cell`, for cells at or after it; the cell a time
  // lies in (the start cell for times before it, the last cell for times past the end).
  double CellTime(int cell) const { return m_cellStart[static_cast<size_t>(cell)] - m_origin; }
  int CellAt(double seconds) const;

 private:
  std::vector<std::vector<PlayNote>> m_lanes = std::vector<std::vector<PlayNote>>(PLAY_LANES);
  std::vector<BackgroundSound> m_background;
  std::vector<double> m_cellStart;  // MAX_CELLS + 1 starts from the start of cell 0
  double m_origin = 0.0;
  double m_length = 0.0;
  int m_fromCell = 0;
  int m_lastCell = 0;
};
