/*
 * Fills the chart header from a BMS file's header fields. The title loses a trailing difficulty
 * mark and falls back to the file name, and an empty artist or maker becomes "Unknown". The genre
 * is matched by keyword to one of the chart's genres, and every text is fitted to the chart's code
 * page and field width. Each substitution, lost character or cut is logged in the change log.
 */
#include "BmsHeader.h"

#include <cctype>
#include <vector>

#include "BmsEncoding.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace {
constexpr int GENRE_ETC = GENRE_COUNT - 1;

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.pop_back();
  return s;
}

// Splits the text into runs of letters and digits, drops a run's trailing digits, and compares the
// run whole with the words, so "ANOTHER 7" matches on ANOTHER while "EXTRA" matches nothing.
bool HoldsDifficultyWord(const std::string& inside) {
  static const char* words[] = {"BEGINNER", "NORMAL", "HYPER", "ANOTHER", "INSANE", "EASY", "HARD", "EX", "LIGHT",
                                "EZ", "NM", "HD"};  // the last three: the marks export writes
  const std::string upper = Upper(inside);
  std::string token;
  const auto check = [&] {
    std::string t = token;
    while (!t.empty() && std::isdigit(static_cast<unsigned char>(t.back()))) t.pop_back();  // "LIGHT7"
    for (const char* w : words)
      if (t == w) return true;
    return false;
  };
  // Runs to i == size so that a token ending the text is checked too.
  for (size_t i = 0; i <= upper.size(); ++i) {
    if (i < upper.size() && std::isalnum(static_cast<unsigned char>(upper[i]))) {
      token += upper[i];
      continue;
    }
    if (!token.empty() && check()) return true;
    token.clear();
  }
  return false;
}

// Text in the chart's code page, at most `width` bytes; reports characters it cannot hold and
// text it had to cut.
std::string ChartText(const std::string& utf8, size_t width, const char* field, BmsChangeLog& changes) {
  int unrepresentable = 0;
  std::string text = Utf8ToChartText(utf8, unrepresentable);
  if (unrepresentable > 0)
    changes.Add(bmscode::TEXT_NOT_REPRESENTABLE, -1, "",
                std::string("the ") + field + " has " + std::to_string(unrepresentable) +
                    " character(s) the chart's code page cannot hold; they became '?'");
  // The width is checked after conversion, since it counts code-page bytes, not UTF-8 ones.
  if (text.size() > width) {
    text = TruncateCp949(text, width);
    changes.Add(bmscode::TEXT_NOT_REPRESENTABLE, -1, "",
                std::string("the ") + field + " is longer than the chart's " + std::to_string(width) + " bytes: cut");
  }
  return text;
}
}  // namespace

// Strips a closing mark ending in ], ) or - when the text between it and the nearest matching
// opener before it holds a difficulty word: "Song [HYPER]" gives "Song", and "Song -ANOTHER-"
// gives "Song".
std::string TitleWithoutDifficulty(const std::string& title) {
  const std::string t = TrimRight(title);
  if (t.size() < 2) return t;
  const char close = t.back();
  const char open = close == ']' ? '[' : close == ')' ? '(' : close == '-' ? '-' : '\0';
  if (!open) return t;
  const size_t at = t.rfind(open, t.size() - 2);
  // An opener at the very start means the mark is the whole title, which is kept.
  if (at == std::string::npos || at == 0) return t;
  if (!HoldsDifficultyWord(t.substr(at + 1, t.size() - at - 2))) return t;
  return TrimRight(t.substr(0, at));
}

int NearestGenre(const std::string& genre) {
  struct Keys {
    int index;
    std::vector<const char*> words;
  };
  // More particular words first ("HARDCORE" before "CORE", "TRANCE" before "DANCE").
  static const std::vector<Keys> table = {
      {3, {"TECHNO", "TRANCE", "HOUSE", "ELECTRO", "HARDCORE", "DRUM", "BREAK", "DUBSTEP", "EDM", "CORE", "TEKNO"}},
      {4, {"HIP", "RAP"}},
      {5, {"SOUL", "R&B", "RNB"}},
      {0, {"BALLAD"}},
      {1, {"ROCK", "METAL", "PUNK", "락"}},
      {2, {"DANCE", "EUROBEAT", "DISCO", "POP"}},
      {6, {"JAZZ", "SWING"}},
      {7, {"FUNK", "FUSION"}},
      {8, {"CLASSIC", "ORCHESTRA", "SYMPHON", "BAROQUE", "PIANO"}},
      {9, {"TRADITIONAL", "FOLK", "ETHNIC", "WORLD"}},
  };
  // The first table word found anywhere in the upper-cased genre decides, in table order: "POP
  // ROCK" gives 1 because the ROCK row precedes the POP row; no match gives the last genre.
  const std::string upper = Upper(genre);
  for (const Keys& k : table)
    for (const char* w : k.words)
      if (upper.find(w) != std::string::npos) return k.index;
  return GENRE_ETC;
}

void ApplyBmsHeader(const BmsSource& source, double startBpm, ChartHeader& header, BmsChangeLog& changes) {
  std::string title = TitleWithoutDifficulty(source.title);
  if (title.empty()) {
    // With no usable #TITLE (a whitespace-only one included), the file name without its last
    // extension is used; a name whose only dot leads it is kept whole.
    std::string name = FileNamePart(source.path);
    const size_t dot = name.rfind('.');
    title = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    // File names can hold the source encoding's bytes, so non-UTF-8 ones are converted like the
    // file's text.
    if (!IsValidUtf8(title)) title = SourceTextToUtf8(title, source.encoding);
    changes.Add(bmscode::EMPTY_NAME, -1, "", "no #TITLE: the title is the file's name");
  }
  const auto named = [&](const std::string& text, const char* command) {
    // Whitespace-only counts as missing, but a present value is kept untrimmed.
    if (!TrimRight(text).empty()) return text;
    changes.Add(bmscode::EMPTY_NAME, -1, "", std::string("no ") + command + ": \"Unknown\" was used");
    return std::string("Unknown");
  };
  header.SetTitle(ChartText(title, ChartHeader::TITLE_WIDTH - 1, "title", changes));
  header.SetArtist(ChartText(named(source.artist, "#ARTIST"), ChartHeader::ARTIST_WIDTH - 1, "artist", changes));
  header.SetEditor(ChartText(named(source.maker, "#MAKER"), ChartHeader::EDITOR_WIDTH - 1, "editor", changes));
  header.SetGenre(static_cast<int16_t>(NearestGenre(source.genre)));
  header.SetBpm(static_cast<float>(startBpm));
  header.SetFormatVersion(2.9f);
}
