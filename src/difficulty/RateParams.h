#pragma once
// The eleven tuning parameters of the difficulty analysis and their reader.
//
// Rate.txt holds one parameter per non-empty line, in the order of the fields below. A line is
// a free label followed by the value ("NoteCountWeight 1.2"); "//" starts a comment. Whatever
// the file leaves out keeps its default; the editor never writes the file.
//
// Values that would break the arithmetic are refused and the default kept: TopCellCount below
// 1, a RatingScale or TempoBase of 0, any value that is not a finite number (inf, nan, out of
// range), and any line longer than MAX_RATE_LINE characters (the line is used up by its
// parameter, which keeps its default).

#include <cstddef>
#include <string>

inline constexpr const char* RATE_FILE_NAME = "Rate.txt";
inline constexpr size_t MAX_RATE_LINE = 255;

struct RateParams {
  float noteCountWeight = 1.0f;  // weight of the note-count measure and its share in the cell score
  float densityWeight = 1.0f;
  float changeWeight = 1.0f;
  float sdWeight = 1.0f;
  int topCellCount = 20;  // N: cells summed, divisor of the averages
  float ratingOffset = 6.0f;
  float ratingScale = 2.4f;
  float ratingShift = 0.0f;
  float tempoBase = 150.0f;     // the tempo that gives a note the weight 1
  float followFactor = 0.5f;    // second and later contributions within one tick
  float longNoteFactor = 2.0f;  // long-note starts and ends, and notes played while one is held

  bool operator==(const RateParams&) const = default;
};

// Parses the text of a tuning file. Any bytes are accepted.
RateParams ParseRateText(const char* text, size_t size);
inline RateParams ParseRateText(const std::string& text) { return ParseRateText(text.data(), text.size()); }

// Reads a tuning file; false (and `params` untouched) when it cannot be opened. An empty file
// gives the defaults.
bool ReadRateFile(const std::string& path, RateParams& params);
// The tuning file of a folder; the defaults when it is missing or unreadable.
RateParams LoadRateParams(const std::string& path);
// Where the analysis looks for Rate.txt: in the document's working folder.
std::string RateFilePath(const std::string& workDir);
