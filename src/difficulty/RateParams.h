#pragma once
// The eleven tuning parameters of the difficulty analysis and their reader.
//
// Rate.txt holds one parameter per non-empty line, in the order of the fields below. A line is
// a free label followed by the value ("NoteCountWeight 1.2"; what follows the number is not
// read); "//" starts a comment. Whatever the file leaves out keeps its default; the editor never
// writes the file.
//
// The file is read strictly (a line with a label alone uses up its parameter, which keeps its
// default): a value that is no number, that
// the parameter's type cannot hold (inf, nan, 1e308) or that would break the arithmetic
// (TopCellCount below 1, a RatingScale or TempoBase of 0), a line longer than MAX_RATE_LINE
// characters and a line holding control bytes (random or binary data) refuse the whole file,
// naming the line and the reason.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr const char* RATE_FILE_NAME = "Rate.txt";
inline constexpr size_t MAX_RATE_LINE = 255;
inline constexpr uint64_t MAX_RATE_FILE_BYTES = 1 << 20;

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

// Parses the text of a tuning file into `params`. False when the text is refused: `problem`
// then names the line and the reason ("line 3 (ChangeWeight): \"nan\" is not a finite
// number"), and `params` is left as it was.
bool ParseRateText(const char* text, size_t size, RateParams& params, std::string& problem);

// Reads a tuning file; false (and `params` untouched) when it cannot be read or is refused, with
// the reason in `problem` when given. An empty file gives the defaults.
bool ReadRateFile(const std::string& path, RateParams& params, std::string* problem = nullptr);
// The tuning file of a folder; the defaults when it is missing, unreadable or refused.
RateParams LoadRateParams(const std::string& path);
// Where the analysis looks for Rate.txt: in the document's working folder.
std::string RateFilePath(const std::string& workDir);
