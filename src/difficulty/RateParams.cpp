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

 private:
  // Copies the characters up to the next line feed. At the second slash of the line, that
  // slash and the character before it are dropped and the rest of the line is skipped: "//"
  // starts a comment (and so does the second of two lone slashes, which also eats the
  // character in front of it).
  bool Fetch(std::string& line) {
    if (m_pos >= m_end) return false;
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

// Reads the leading decimal number of a token (an optional sign, then digits); false when the
// token does not start with one or the value does not fit.
template <class T>
bool LeadingNumber(const std::string& token, T& value) {
  const char* first = token.data();
  const char* last = first + token.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  T parsed{};
  auto [ptr, ec] = std::from_chars(first, last, parsed);
  if (ec != std::errc() || ptr == first) return false;
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// The value token of a line, when the line has one and it is not over-long.
bool ValueToken(const std::string& line, std::string& token) {
  if (line.size() > MAX_RATE_LINE) return false;
  std::vector<std::string> tokens = Tokens(line, 2);
  if (tokens.size() < 2) return false;
  token = std::move(tokens[1]);
  return true;
}

void ReadFloat(RateLineReader& lines, float& target, bool allowZero = true) {
  std::string line, token;
  if (!lines.Next(line) || !ValueToken(line, token)) return;
  float v;
  if (LeadingNumber(token, v) && (allowZero || v != 0.0f)) target = v;
}

void ReadCount(RateLineReader& lines, int& target) {
  std::string line, token;
  if (!lines.Next(line) || !ValueToken(line, token)) return;
  int v;
  if (LeadingNumber(token, v) && v >= 1) target = v;
}

}  // namespace

RateParams ParseRateText(const char* text, size_t size) {
  RateParams p;
  RateLineReader lines(text, size);
  ReadFloat(lines, p.noteCountWeight);
  ReadFloat(lines, p.densityWeight);
  ReadFloat(lines, p.changeWeight);
  ReadFloat(lines, p.sdWeight);
  ReadCount(lines, p.topCellCount);
  ReadFloat(lines, p.ratingOffset);
  ReadFloat(lines, p.ratingScale, false);
  ReadFloat(lines, p.ratingShift);
  ReadFloat(lines, p.tempoBase, false);
  ReadFloat(lines, p.followFactor);
  ReadFloat(lines, p.longNoteFactor);
  return p;
}

bool ReadRateFile(const std::string& path, RateParams& params) {
  std::vector<uint8_t> text;
  if (!ReadFileBytes(path, text)) return false;
  params = ParseRateText(reinterpret_cast<const char*>(text.data()), text.size());
  return true;
}

RateParams LoadRateParams(const std::string& path) {
  RateParams params;
  ReadRateFile(path, params);
  return params;
}

std::string RateFilePath(const std::string& workDir) { return JoinPath(workDir, RATE_FILE_NAME); }
