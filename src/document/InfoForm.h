#pragma once
// The chart information page as data: the texts its boxes show and the genre choice. The
// chart's header is the one source of the values: a typed box stores its own field into the
// header at once (Type), and the boxes are filled from the header (RefreshFromDocument). Nothing
// copies the boxes back into the header later, so a value the boxes show rounded (the BPM with
// two decimals) stays exact in the chart. Texts are CP949 bytes like the header fields.

#include <cstddef>
#include <string>

#include "TvnSave.h"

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

// The boxes the user can type in.
enum class InfoField { Title, Artist, Editor, SongId, Bpm, FormatVersion, FileVersion };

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

  // New chart: counters 0, texts empty, no genre (the header's genre becomes -1, which a save
  // refuses until one is chosen); the header's format version becomes 2.9.
  void Reset(CBeatDeskDoc& doc);
  // Shows the header and the current level's figures.
  void RefreshFromDocument(const CBeatDeskDoc& doc);
  // Only the figures that editing changes (note count, last cell, level number).
  void RefreshFigures(const CBeatDeskDoc& doc);
  // Shows the header's song number and BPM in their boxes (empty when 0, the BPM with two
  // decimals); the header is not touched.
  void WriteSongNumberAndBpm(const CBeatDeskDoc& doc);
  // The user typed `text` into a box: the box keeps the text as typed and the header takes the
  // field as the file keeps it (texts cut to their field at a character boundary, ID and the
  // versions and BPM as numbers).
  void Type(InfoField field, std::string text, ChartHeader& header);
  // The user chose genre `index` (-1: none) in the list; the header takes it.
  void ChooseGenre(int index, ChartHeader& header);
  // Every editable box into the header, as if each had just been typed as it stands (tools and
  // fixtures that fill a whole form; the editor types one field at a time).
  void StoreFields(ChartHeader& header) const;

 private:
  void StoreField(InfoField field, ChartHeader& header) const;
  std::string& Text(InfoField field);
};

// Leading decimal number of a box, as the boxes are read ("12abc" is 12, "" is 0).
long BoxInteger(const std::string& text);
double BoxNumber(const std::string& text);
