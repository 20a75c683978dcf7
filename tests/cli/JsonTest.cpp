// JSON strings as beatdesk-cli prints them: the usual escapes, every control character, and
// bytes outside UTF-8 (file names) as \udcXX so the exact bytes can be recovered.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "CliRun.h"
#include "Json.h"
#include "TempDir.h"
#include "TvnFixture.h"

namespace {

// Returns the writer's full output, including the surrounding quotes.
std::string Quoted(const std::string& value) {
  std::ostringstream out;
  JsonWriter(out).String(value);
  return out.str();
}

void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | cp >> 6);
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xE0 | cp >> 12);
    out += char(0x80 | (cp >> 6 & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Reads a quoted JSON string back as a surrogate-escape reader does: \udc80-\udcff are bytes.
std::string Unquote(const std::string& json) {
  std::string out;
  // Starting at 1 and stopping one short of the end skips the opening and closing quotes.
  for (size_t i = 1; i + 1 < json.size(); ++i) {
    if (json[i] != '\\') {
      out += json[i];
      continue;
    }
    const char e = json[++i];
    if (e == 'n') out += '\n';
    else if (e == 'r') out += '\r';
    else if (e == 't') out += '\t';
    else if (e != 'u') out += e;
    else {
      const unsigned unit = std::stoul(json.substr(i + 1, 4), nullptr, 16);
      // Skips the four hex digits; the loop's ++i then moves past the last one.
      i += 4;
      if (unit >= 0xDC80 && unit <= 0xDCFF) out += char(unit & 0xFF);
      else AppendUtf8(out, unit);
    }
  }
  return out;
}

TEST(JsonStrings, EscapesAsExpected) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;  // between the quotes
  };
  const Case cases[] = {
      {"plain", "chart_5.tvn", "chart_5.tvn"},
      {"quote and backslash", "a\"b\\c", "a\\\"b\\\\c"},
      {"short escapes", "\n\r\t", "\\n\\r\\t"},
      {"other controls", std::string("\0\x01\x1f\x7f", 4), "\\u0000\\u0001\\u001f\\u007f"},
      {"C1 controls", "\xC2\x80\xC2\x9F", "\\u0080\\u009f"},
      {"valid sequences stay", "\xC2\xA0\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80", "\xC2\xA0\xC3\xA9\xED\x95\x9C\xF0\x9F\x98\x80"},
      {"edges of valid", "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF",
       "\xE0\xA0\x80\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
      {"Latin-1 name", "caf\xE9.tvn", "caf\\udce9.tvn"},
      {"CP949 name", "\xC7\xD1.tvn", "\\udcc7\\udcd1.tvn"},
      {"stray continuation bytes", "\x80\xBF", "\\udc80\\udcbf"},
      {"bytes never in UTF-8", "\xC0\xC1\xF5\xFE\xFF", "\\udcc0\\udcc1\\udcf5\\udcfe\\udcff"},
      {"overlong", "\xC0\xAF\xE0\x9F\xBF\xF0\x8F\xBF\xBF",
       "\\udcc0\\udcaf\\udce0\\udc9f\\udcbf\\udcf0\\udc8f\\udcbf\\udcbf"},
      {"encoded surrogate", "\xED\xA0\x80", "\\udced\\udca0\\udc80"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\\udcf4\\udc90\\udc80\\udc80"},
      {"cut short before ASCII", "\xE2\x82" "A", "\\udce2\\udc82A"},
      {"cut short at the end", "\xF0\x9F\x98", "\\udcf0\\udc9f\\udc98"},
      {"cut short before a valid one", "\xE2\xC3\xA9", "\\udce2\xC3\xA9"},
  };
  // Each expected string is compared with its quotes added, so any extra or missing quote also
  // fails.
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.in), "\"" + c.out + "\"") << c.what;
}

TEST(JsonStrings, AnyBytesComeBackExactly) {
  // Byte strings mixed from the bytes where UTF-8 decoding decides something.
  const std::string alphabet("a\"\\\n\x01\x7f\x80\x9f\xa0\xbf\xc2\xc3\xdf\xe0\xe2\xed\xef\xf0\xf4\xf5\xff", 21);
  // The fixed seed makes any failing string come back the same on every run.
  std::mt19937 rng(7);
  for (int round = 0; round < 3000; ++round) {
    std::string in(rng() % 12, ' ');
    for (char& ch : in) ch = alphabet[rng() % alphabet.size()];
    const std::string json = Quoted(in);
    ASSERT_EQ(Unquote(json), in) << json;
    // Bytes of 0x80 and above may appear raw as valid UTF-8, but no control byte or DEL may reach
    // the output unescaped.
    for (unsigned char ch : json) ASSERT_TRUE(ch >= 0x20 && ch != 0x7F) << json;
  }
}

TEST(JsonStrings, CommandPrintsANonUtf8PathEscaped) {
  TempDir dir;
  WriteWholeFile(dir.File("in.tvn"), BuildChart().b);
  const std::string out = dir.File("caf\xE9\xFF.tvn");
  // The single quotes keep the shell that popen runs from splitting or interpreting the raw bytes
  // in the name.
  CliResult r = RunCli("resave '" + dir.File("in.tvn") + "' '" + out + "'");
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "{\"saved\":\"" + dir.Path() + "/caf\\udce9\\udcff.tvn\"}\n");
  // The file exists under its raw byte name, so the escaping affects only what is printed.
  EXPECT_FALSE(ReadWholeFile(out).empty());
}

}  // namespace
