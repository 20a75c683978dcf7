#pragma once
// The chart information page as data: the texts of its boxes and the genre choice. The page
// keeps no chart data of its own; what the user types stays here until a save copies it into
// the header. The Qt page shows and edits this form; the chart writer's pre-save check and the
// command-line tool read it directly. Texts are CP949 bytes like the header fields.

#include <cstddef>
#include <string>

class CBeatDeskDoc;
class ChartHeader;

inline constexpr int GENRE_COUNT = 11;
inline constexpr const char* GENRE_NAMES[GENRE_COUNT] = {"Ballad",    "Rock[락]",    "Dance", "Techno",
                                                         "Hip-hop",   "Soul/R&B",    "Jazz",  "Funk",
                                                         "Classical", "Traditional", "Etc."};

// The most CP949 bytes the header keeps of the three text boxes (each field ends with a NUL).
// The boxes take no more, so nothing typed is cut when the chart is saved.
inline constexpr size_t TITLE_BYTES = 63, ARTIST_BYTES = 31, EDITOR_BYTES = 31;
// Whether UTF-8 text takes at most `maxBytes` bytes in CP949 (Hangul syllables take two).
bool FitsCp949(const std::string& utf8, size_t maxBytes);

struct InfoForm {
  std::string title, artist, editor;  // boxes 1001..1003
  int genre = -1;                     // 1008: list index, -1 = no selection
  std::string songId;                 // 1009
  std::string bpm;                    // 1005
  std::string levelNumber;            // 1004 (display only)
  std::string noteCount;              // 1006 (display only)
  std::string lastCell;               // 1007 (display only)
  std::string formatVersion;          // 1010
  std::string fileVersion;            // 1011

  // New chart: counters 0, texts empty, no genre; the header's format version becomes 2.9.
  void Reset(CBeatDeskDoc& doc);
  // Shows the header and the current level's figures.
  void RefreshFromDocument(const CBeatDeskDoc& doc);
  // Only the figures that editing changes (note count, last cell, level number).
  void RefreshFigures(const CBeatDeskDoc& doc);
  // Copies the ID and BPM boxes into the header (the whole ID word) and rewrites the boxes.
  void WriteSongNumberAndBpm(CBeatDeskDoc& doc);
  // Copies every typed field into the header as the file keeps it (texts cut to their fields at
  // a character boundary, the genre when one is chosen, ID and BPM as numbers); the boxes stay.
  void StoreFields(ChartHeader& header) const;
};

// How box 1010 shows a format version: "%.3f", "%.2f" or "%.1f" by its thousandths.
std::string FormatVersionText(float version);
// Leading decimal number of a box, as the boxes are read ("12abc" is 12, "" is 0).
long BoxInteger(const std::string& text);
double BoxNumber(const std::string& text);
