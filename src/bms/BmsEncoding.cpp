/*
 * Detects which encoding a BMS file's bytes use, turns them into UTF-8, and turns UTF-8 header
 * text into CP949 for the chart. Detection trusts a byte-order mark or well-formed UTF-8 before
 * asking uchardet. Both conversions go through iconv and do not stop on bad input: undecodable
 * source bytes become U+FFFD, and characters CP949 cannot hold become '?', counted for the caller.
 */
#include "BmsEncoding.h"

#include <iconv.h>
#include <uchardet.h>

#include <cctype>
#include <cerrno>
#include <cstring>

namespace {
constexpr const char* BOM = "\xEF\xBB\xBF";

bool HasBom(const std::string& bytes) { return bytes.compare(0, 3, BOM) == 0; }

// Converts with iconv; an undecodable byte becomes `replacement` and the conversion goes on.
std::string Convert(const char* data, size_t size, const char* from, const char* to, const char* replacement) {
  iconv_t cd = iconv_open(to, from);
  // If iconv lacks this pair of encodings, the bytes come back unconverted.
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(data, size);
  std::string out;
  out.reserve(size * 3 / 2 + 16);
  char* src = const_cast<char*>(data);
  size_t left = size;
  char buf[4096];
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    const size_t r = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, static_cast<size_t>(dst - buf));
    // E2BIG only means the 4096-byte buffer is full, and the loop flushes it and goes on. Any
    // other error turns the byte at src into the replacement; that byte is skipped and the
    // converter state reset.
    if (r == static_cast<size_t>(-1) && errno != E2BIG) {
      out += replacement;
      ++src;
      --left;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

// Length of the UTF-8 sequence that starts at s[i] (0: not a well-formed sequence).
size_t Utf8Length(const std::string& s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned min = 0;
  if ((c & 0xE0) == 0xC0) n = 2, min = 0x80;
  else if ((c & 0xF0) == 0xE0) n = 3, min = 0x800;
  else if ((c & 0xF8) == 0xF0) n = 4, min = 0x10000;
  else return 0;
  if (i + n > s.size()) return 0;
  // Keeps the lead byte's payload bits: mask 0x1F for two bytes, 0x0F for three, 0x07 for four.
  unsigned cp = c & (0xFF >> (n + 1));
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  // Refuses overlong forms (C0 80 decodes to 0, under the two-byte minimum 0x80), values past
  // U+10FFFF and surrogates.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}
}  // namespace

bool IsValidUtf8(const std::string& bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const size_t n = Utf8Length(bytes, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

std::string DetectSourceEncoding(const std::string& bytes) {
  // Plain ASCII is valid UTF-8, so it is reported as UTF-8 without running the detector.
  if (HasBom(bytes) || IsValidUtf8(bytes)) return "UTF-8";
  std::string found;
  if (uchardet_t detector = uchardet_new()) {
    if (uchardet_handle_data(detector, bytes.data(), bytes.size()) == 0) {
      uchardet_data_end(detector);
      if (const char* name = uchardet_get_charset(detector)) found = name;
    }
    uchardet_delete(detector);
  }
  for (char& c : found) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Any Korean name maps to CP949; everything else, a failed detection included, to CP932.
  if (found == "EUC-KR" || found == "UHC" || found == "CP949" || found == "ISO-2022-KR") return "CP949";
  return "CP932";
}

std::string SourceTextToUtf8(const std::string& bytes, const std::string& encoding) {
  if (encoding == "UTF-8") {
    const size_t skip = HasBom(bytes) ? 3 : 0;
    if (IsValidUtf8(bytes)) return bytes.substr(skip);
    // A UTF-8-to-UTF-8 conversion, used only to replace malformed bytes.
    return Convert(bytes.data() + skip, bytes.size() - skip, "UTF-8", "UTF-8", "\xEF\xBF\xBD");
  }
  return Convert(bytes.data(), bytes.size(), encoding.c_str(), "UTF-8", "\xEF\xBF\xBD");
}

std::string Utf8ToChartText(const std::string& utf8, int& unrepresentable) {
  std::string out;
  iconv_t cd = iconv_open("CP949", "UTF-8");
  // Converts one character at a time, so a character CP949 lacks costs one '?' and the rest still
  // converts; a malformed byte is taken alone and also becomes '?'.
  for (size_t i = 0; i < utf8.size();) {
    size_t n = Utf8Length(utf8, i);
    if (n == 0) n = 1;
    if (n == 1 && static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i];
    } else {
      char in[4], res[8];
      std::memcpy(in, utf8.data() + i, n);
      char* src = in;
      size_t left = n;
      char* dst = res;
      size_t room = sizeof res;
      if (cd != reinterpret_cast<iconv_t>(-1) && iconv(cd, &src, &left, &dst, &room) != static_cast<size_t>(-1) &&
          left == 0) {
        out.append(res, static_cast<size_t>(dst - res));
      } else {
        out += '?';
        ++unrepresentable;
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv(cd, nullptr, nullptr, nullptr, nullptr);
      }
    }
    i += n;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}
