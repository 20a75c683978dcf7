#include "RateParams.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <vector>

#include "FolderFiles.h"
#include "PathUtil.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Hands out the lines of the text that carry something, one per parameter.
class RateLineReader {
 public:
  RateLineReader(const char* text, size_t size) : m_pos(text), m_end(text + size) {}

  // The next non-empty line; false once the text is used up.
  bool Next(std::string& line) {
    while (Fetch(line))
      if (!IsEmpty(line)) return true;
    return false;
  }
  // The number (from 1) of the line Next gave last.
  int LineNumber() const { return m_line; }

 private:
  // Copies the characters up to the next line feed. At the second slash of the line, that
  // slash and the character before it are dropped and the rest of the line is skipped: "//"
  // starts a comment (and so does the second of two lone slashes, which also eats the
  // character in front of it).
  bool Fetch(std::string& line) {
    if (m_pos >= m_end) return false;
    ++m_line;
    line.clear();
    int slashes = 0;
    while (m_pos < m_end && *m_pos != '\n') {
      const char c = *m_pos++;
      if (c == '/' && ++slashes == 2) {
        line.pop_back();
        while (m_pos < m_end && *m_pos != '\n') ++m_pos;
        break;
      }
      line.push_back(c);
    }
    if (m_pos < m_end) ++m_pos;  // the line feed
    return true;
  }

  static bool IsEmpty(const std::string& line) {
    if (line.size() <= 1) return true;
    for (char c : line)
      if (!IsBlank(c)) return false;
    return true;
  }

  const char* m_pos;
  const char* m_end;
  int m_line = 0;
};

// The tokens of a "%s%f" line: blanks, tabs and carriage returns separate them; a token that
// starts with a double quote runs to the next double quote (the quotes are not part of it).
std::vector<std::string> Tokens(const std::string& line, size_t wanted) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (tokens.size() < wanted) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    size_t start = i, stop;
    if (line[i] == '"') {
      start = i + 1;
      stop = line.find('"', start);
      if (stop == std::string::npos) stop = line.size();
      i = stop + 1;
    } else {
      stop = i;
      while (stop < line.size() && !IsBlank(line[stop])) ++stop;
      i = stop;
    }
    tokens.push_back(line.substr(start, stop - start));
  }
  return tokens;
}

// Reads the leading decimal number of a token (an optional sign, then digits; what follows is
// not read). Empty when it is one the type holds as a finite value, else why not.
template <class T>
std::string LeadingNumber(const std::string& token, T& value) {
  const char* first = token.data();
  const char* last = first + token.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return "\"" + token + "\" is not a number";
  }
  T parsed{};
  auto [ptr, ec] = std::from_chars(first, last, parsed);
  if (ec == std::errc::result_out_of_range) return "\"" + token + "\" is out of range";
  if (ec != std::errc() || ptr == first) return "\"" + token + "\" is not a number";
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(parsed)) return "\"" + token + "\" is not a finite number";
  value = parsed;
  return {};
}

// Bytes no text line holds (random or binary data): control characters other than tab and CR.
bool HoldsNonText(const std::string& line) {
  for (const char c : line) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && b != '\t' && b != '\r') || b == 0x7F) return true;
  }
  return false;
}

// The parameters in turn, each from the next non-empty line; the first refusal is kept.
class RateParser {
 public:
  RateParser(const char* text, size_t size) : m_lines(text, size) {}

  // `nonZero`: the value divides (0 is refused).
  void Float(const char* name, float& target, bool nonZero = false) {
    std::string token;
    if (!Value(name, token)) return;
    float v;
    std::string why = LeadingNumber(token, v);
    if (why.empty() && nonZero && v == 0.0f) why = "must not be 0";
    if (!why.empty()) return Refuse(name, why);
    target = v;
  }
  void Count(const char* name, int& target) {
    std::string token;
    if (!Value(name, token)) return;
    int v;
    std::string why = LeadingNumber(token, v);
    if (why.empty() && v < 1) why = "must be 1 or more";
    if (!why.empty()) return Refuse(name, why);
    target = v;
  }
  const std::string& Problem() const { return m_problem; }

 private:
  // The value token of the parameter's line; false when there is none (the default stays) or
  // the line is refused.
  bool Value(const char* name, std::string& token) {
    std::string line;
    if (!m_problem.empty() || !m_lines.Next(line)) return false;
    if (line.size() > MAX_RATE_LINE)
      Refuse(name, "the line is longer than " + std::to_string(MAX_RATE_LINE) + " characters");
    else if (HoldsNonText(line))
      Refuse(name, "the line holds bytes that are not text");
    if (!m_problem.empty()) return false;
    std::vector<std::string> tokens = Tokens(line, 2);
    if (tokens.size() < 2) return false;  // a label alone uses up its parameter, which keeps its default
    token = std::move(tokens[1]);
    return true;
  }
  void Refuse(const char* name, const std::string& why) {
    m_problem = "line " + std::to_string(m_lines.LineNumber()) + " (" + name + "): " + why;
  }

  RateLineReader m_lines;
  std::string m_problem;
};

}  // namespace

bool ParseRateText(const char* text, size_t size, RateParams& params, std::string& problem) {
  RateParams p;
  RateParser in(text, size);
  in.Float("NoteCountWeight", p.noteCountWeight);
  in.Float("DensityWeight", p.densityWeight);
  in.Float("ChangeWeight", p.changeWeight);
  in.Float("SdWeight", p.sdWeight);
  in.Count("TopCellCount", p.topCellCount);
  in.Float("RatingOffset", p.ratingOffset);
  in.Float("RatingScale", p.ratingScale, true);
  in.Float("RatingShift", p.ratingShift);
  in.Float("TempoBase", p.tempoBase, true);
  in.Float("FollowFactor", p.followFactor);
  in.Float("LongNoteFactor", p.longNoteFactor);
  problem = in.Problem();
  if (!problem.empty()) return false;
  params = p;
  return true;
}

bool ReadRateFile(const std::string& path, RateParams& params, std::string* problem) {
  std::vector<uint8_t> text;
  std::string why;
  if (!ReadFileBytes(path, text, why, MAX_RATE_FILE_BYTES)) {
    if (problem) *problem = why;
    return false;
  }
  std::string refusal;
  if (ParseRateText(reinterpret_cast<const char*>(text.data()), text.size(), params, refusal)) return true;
  if (problem) *problem = refusal;
  return false;
}

RateParams LoadRateParams(const std::string& path) {
  RateParams params;
  ReadRateFile(path, params);
  return params;
}

std::string RateFilePath(const std::string& workDir) { return JoinPath(workDir, RATE_FILE_NAME); }
