/*
 * Reads a BMS text chart in two passes over its '#' lines. The first pass only collects them and
 * looks for #BASE 62. The second passes each line through RandomBlocks, which consumes the
 * random-block commands and says whether the current line is taken. Taken lines become messages or
 * header and definition values. The messages are counted against a bound, then handed with the
 * definitions to BuildBmsChannels, which fills the output's measure lengths, notes, tempos and
 * stops.
 */
#include "BmsTextReader.h"

#include <cctype>
#include <cstdlib>

#include "BmsEncoding.h"
#include "BmsTextLines.h"

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Strips only spaces and tabs, so other control characters stay in the value.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && (s[a] == ' ' || s[a] == '\t')) ++a;
  while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t')) --b;
  return s.substr(a, b - a);
}

bool ParseDouble(const std::string& text, double& out) {
  const std::string t = Trim(text);
  if (t.empty()) return false;
  char* end = nullptr;
  // strtod reads the longest number prefix, so "120.5abc" gives 120.5; text that starts with no
  // number fails.
  const double v = std::strtod(t.c_str(), &end);
  if (end == t.c_str()) return false;
  out = v;
  return true;
}

// The leading integer of the text ("12", "12+", " 7 "); false when it does not start with one.
bool ParseLeadingInt(const std::string& text, int& out) {
  const std::string t = Trim(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size() || !std::isdigit(static_cast<unsigned char>(t[i]))) return false;
  long v = 0;
  for (; i < t.size() && std::isdigit(static_cast<unsigned char>(t[i])); ++i)
    if (v < 100000000) v = v * 10 + (t[i] - '0');
  out = static_cast<int>(negative ? -v : v);
  return true;
}

// A CRLF counts as one break. A final line without a break is kept, but no empty line follows a
// trailing break, so "a\r\nb\n" gives "a" and "b".
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A command line without its '#': the command word (upper case) and its value.
struct Command {
  std::string name;  // upper case
  std::string value;
  std::string raw;   // the command word as written (base-62 indexes are case-sensitive)
};

// The command word runs to the first blank. A message line such as "00111:0101" has none, so its
// whole body becomes the word; that is why IsMessage checks the body instead.
Command SplitCommand(const std::string& body) {
  size_t i = 0;
  while (i < body.size() && body[i] != ' ' && body[i] != '\t') ++i;
  return Command{Upper(body.substr(0, i)), Trim(body.substr(i)), body.substr(0, i)};
}

// Expects three measure digits, two channel characters, then ':'.
bool IsMessage(const std::string& body) {
  return body.size() >= 6 && std::isdigit(static_cast<unsigned char>(body[0])) &&
         std::isdigit(static_cast<unsigned char>(body[1])) && std::isdigit(static_cast<unsigned char>(body[2])) &&
         std::isalnum(static_cast<unsigned char>(body[3])) && std::isalnum(static_cast<unsigned char>(body[4])) &&
         body[5] == ':';
}

// The state of the random blocks: a stack of #RANDOM frames and #IF branches.
class RandomBlocks {
 public:
  explicit RandomBlocks(int branch) : m_branch(branch) {}
  bool Active() const { return m_stack.empty() || m_stack.back().active; }
  // Handles a random command; false when `name` is none.
  bool Handle(const Command& c, int line, BmsChangeLog& changes) {
    // Handled commands return true even inside skipped branches, so nesting stays counted where no
    // line is taken.
    int n = 0;
    if (c.name == "RANDOM" || c.name == "SETRANDOM") {
      ParseLeadingInt(c.value, n);
      int value = n;
      if (c.name == "RANDOM") {
        // Clamps the caller's branch to 1..n: with branch 5, #RANDOM 3 takes 3, and #RANDOM 0 or
        // an unreadable value takes 1. #SETRANDOM keeps its value as written.
        value = std::max(1, std::min(m_branch, n));
        if (Active())
          changes.Add(bmscode::RANDOM_CHOSEN, -1, "",
                      "#RANDOM " + std::to_string(n) + " (line " + std::to_string(line) + "): branch " +
                          std::to_string(value) + " taken");
      }
      // A #RANDOM frame inherits the activity around it, so lines in the block but outside every
      // #IF follow the enclosing branch.
      m_stack.push_back(Frame{true, Active(), false, value});
    } else if (c.name == "IF") {
      ParseLeadingInt(c.value, n);
      // The #IF matches against the innermost #RANDOM at any depth; without one, nothing matches
      // and the branch is skipped.
      const Frame* r = Random();
      const bool match = r && r->value == n;
      m_stack.push_back(Frame{false, OuterActive() && match, match, 0});
    } else if (c.name == "ELSEIF") {
      ParseLeadingInt(c.value, n);
      // A stray #ELSEIF is consumed but changes nothing.
      if (m_stack.empty() || m_stack.back().random) return true;
      Frame& f = m_stack.back();
      // Skips the #IF frame itself to reach its #RANDOM and the frame that encloses it.
      const Frame* r = Random(1);
      const bool match = !f.matched && r && r->value == n;
      f.active = OuterActive(1) && match;
      // Once a branch has matched, later #ELSEIF and #ELSE branches of the same #IF stay inactive.
      f.matched = f.matched || match;
    } else if (c.name == "ELSE") {
      if (m_stack.empty() || m_stack.back().random) return true;
      Frame& f = m_stack.back();
      f.active = OuterActive(1) && !f.matched;
      f.matched = true;
    } else if (c.name == "ENDIF" || c.name == "END") {
      CloseInnermost(false);  // with any #RANDOM left open inside the branch
    } else if (c.name == "ENDRANDOM") {
      CloseInnermost(true);  // with any #IF left open inside it
    } else {
      return false;
    }
    return true;
  }

 private:
  struct Frame {
    bool random;  // a #RANDOM frame, else an #IF branch
    bool active;
    bool matched;  // #IF: a branch of this #IF was taken
    int value;     // #RANDOM: the branch taken
  };
  // Closes the innermost frame of the kind and every frame above it; a closing command without
  // such a frame closes nothing.
  void CloseInnermost(bool random) {
    for (size_t i = m_stack.size(); i-- > 0;)
      if (m_stack[i].random == random) {
        m_stack.resize(i);
        return;
      }
  }
  // The innermost #RANDOM, skipping `skip` frames on top.
  const Frame* Random(size_t skip = 0) const {
    for (size_t i = m_stack.size() - skip; i-- > 0;)
      if (m_stack[i].random) return &m_stack[i];
    return nullptr;
  }
  bool OuterActive(size_t skip = 0) const {
    // True when there is no enclosing frame; otherwise, the activity of the frame `skip` places
    // below the top.
    return m_stack.size() <= skip || m_stack[m_stack.size() - 1 - skip].active;
  }
  int m_branch;
  std::vector<Frame> m_stack;
};

// Far beyond any real chart (tens of thousands); keeps the reader's memory bounded.
constexpr size_t MAX_OBJECTS = 4000000;

int DigitValue(char c, bool base62) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  // In base 36, lower case reads as upper case; in base 62, lower case takes 36..61.
  if (c >= 'a' && c <= 'z') return base62 ? c - 'a' + 36 : c - 'a' + 10;
  return -1;
}

}  // namespace

int DecodeBmsIndex(char a, char b, bool base62) {
  const int hi = DigitValue(a, base62), lo = DigitValue(b, base62);
  if (hi < 0 || lo < 0) return 0;
  // For example, "1Z" in base 36 is 1·36+35 = 71, and "zz" in base 62 is 61·62+61 = 3843.
  return hi * (base62 ? 62 : 36) + lo;
}

std::string EncodeBmsIndex(int index, bool base62) {
  static const char* digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int base = base62 ? 62 : 36;
  // For example, 71 in base 36: 71/36 = 1 gives '1' and 71%36 = 35 gives 'Z', so "1Z".
  return std::string{digits[(index / base) % base], digits[index % base]};
}

bool ReadBmsText(const std::string& bytes, const std::string& path, const BmsReadOptions& options, BmsSource& out,
                 std::string& error) {
  out.path = path;
  // The detected encoding is kept so that sample names can later be matched on disk in it as well.
  out.encoding = DetectSourceEncoding(bytes);
  const std::string text = SourceTextToUtf8(bytes, out.encoding);
  const std::vector<std::string> lines = SplitLines(text);

  BmsTextDefs defs;
  std::vector<std::pair<size_t, std::string>> commands;  // line number, the text after '#'
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& raw = lines[i];
    size_t a = 0;
    while (a < raw.size() && (raw[a] == ' ' || raw[a] == '\t')) ++a;
    if (a >= raw.size() || raw[a] != '#') continue;
    commands.emplace_back(i + 1, raw.substr(a + 1));
    const Command c = SplitCommand(commands.back().second);
    // #BASE 62 is looked for before any index is decoded, so it counts wherever it appears and
    // whichever random branch holds it.
    if (c.name == "BASE" && Trim(c.value) == "62") defs.base62 = true;  // indexes read before it too
  }
  if (commands.empty()) {
    error = "no command lines: not a BMS chart";
    return false;
  }

  RandomBlocks random(options.randomBranch);
  std::vector<BmsMessage> messages;
  // The index at the end of a command word (#WAVxx, #BPMxx), as written.
  const auto index = [&](const Command& c, size_t at) {
    // Only a word with exactly two index characters after the prefix gives an index; "#WAV1" or
    // "#WAV001" give 0, which the callers drop. The raw word keeps its case for base 62.
    return c.raw.size() == at + 2 ? DecodeBmsIndex(c.raw[at], c.raw[at + 1], defs.base62) : 0;
  };
  for (const auto& [lineNo, body] : commands) {
    const Command c = SplitCommand(body);
    // Random commands are handled before the activity check, so blocks nested in a skipped branch
    // still open and close.
    if (random.Handle(c, static_cast<int>(lineNo), out.changes) || !random.Active()) continue;
    if (IsMessage(body)) {
      BmsMessage m;
      // For example, "01203:..." is measure 12, channel 03.
      m.measure = (body[0] - '0') * 100 + (body[1] - '0') * 10 + (body[2] - '0');
      m.channel = Upper(body.substr(3, 2));
      for (size_t k = 6; k < body.size(); ++k)
        if (!std::isspace(static_cast<unsigned char>(body[k]))) m.data += body[k];
      messages.push_back(std::move(m));
      continue;
    }
    const std::string& n = c.name;
    double number = 0.0;
    // Later header lines overwrite earlier ones.
    if (n == "TITLE") out.title = c.value;
    else if (n == "SUBTITLE") out.subtitle = c.value;
    else if (n == "ARTIST") out.artist = c.value;
    else if (n == "SUBARTIST") out.subartist = c.value;
    else if (n == "GENRE") out.genre = c.value;
    else if (n == "MAKER") out.maker = c.value;
    else if (n == "BPM") {
      if (ParseDouble(c.value, number)) out.bpm = number;
    } else if (n == "PLAYLEVEL") {
      int level = 0;
      if (ParseLeadingInt(c.value, level)) out.playLevel = level;
    } else if (n == "DIFFICULTY") {
      int d = 0;
      if (ParseLeadingInt(c.value, d)) out.difficulty = d;
    } else if (n == "LNTYPE") {
      // An #LNTYPE without an integer leaves the previous value (1 at first).
      ParseLeadingInt(c.value, defs.lnType);
    } else if (n == "LNOBJ") {
      if (c.value.size() >= 2) defs.lnObjects.insert(DecodeBmsIndex(c.value[0], c.value[1], defs.base62));
    } else if (n.size() == 5 && n.compare(0, 3, "WAV") == 0) {
      if (const int i = index(c, 3)) out.samples[i] = c.value;
    } else if (n.size() == 5 && n.compare(0, 3, "BPM") == 0) {
      if (ParseDouble(c.value, number))
        if (const int i = index(c, 3)) defs.bpm[i] = number;
    } else if (n.size() == 7 && n.compare(0, 5, "EXBPM") == 0) {
      if (ParseDouble(c.value, number))
        if (const int i = index(c, 5)) defs.bpm[i] = number;
    } else if (n.size() == 6 && n.compare(0, 4, "STOP") == 0) {
      if (ParseDouble(c.value, number))
        if (const int i = index(c, 4)) defs.stop[i] = number;
    }
  }
  // Each pair is one possible object; they are counted before building, so an oversized file is
  // refused before any channel is built.
  size_t pairs = 0;
  for (const BmsMessage& m : messages) pairs += m.data.size() / 2;
  if (pairs > MAX_OBJECTS) {
    error = "more than " + std::to_string(MAX_OBJECTS) + " objects: no chart of this game holds that many";
    return false;
  }
  BuildBmsChannels(messages, defs, out);
  return true;
}
