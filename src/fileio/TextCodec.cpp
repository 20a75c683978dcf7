/*
 * Converts chart text between CP949 and UTF-8 through iconv, and cuts CP949 text to a byte limit
 * without iconv. Both conversions share one loop that fills a 256-byte buffer per pass, appends
 * it, and swaps an unconvertible byte for a marker before going on.
 */
#include "TextCodec.h"

#include <iconv.h>

#include <cerrno>

namespace {
std::string Convert(const std::string& in, const char* from, const char* to, const char* replacement) {
  iconv_t cd = iconv_open(to, from);
  // When iconv cannot open the pair of code pages, the input comes back unconverted.
  if (cd == reinterpret_cast<iconv_t>(-1)) return in;
  std::string out;
  out.reserve(in.size() * 2);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[256];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (r == static_cast<size_t>(-1)) {
      // E2BIG only means buf filled up; its bytes were already appended, so the loop simply runs
      // again.
      if (errno == E2BIG) continue;
      // Invalid or incomplete sequence: replace one byte and go on.
      out += replacement;
      ++src;
      --srcLeft;
      // Resets the conversion state so the skipped byte leaves no partial sequence behind.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}
}  // namespace

std::string Cp949ToUtf8(const std::string& bytes) { return Convert(bytes, "CP949", "UTF-8", "\xEF\xBF\xBD"); }
std::string Utf8ToCp949(const std::string& text) { return Convert(text, "UTF-8", "CP949", "?"); }

std::string TruncateCp949(const std::string& bytes, size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  size_t i = 0;
  while (i < maxBytes) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    // A byte from 0x81 to 0xFE takes two bytes unless it is the last one; e.g. "A" then 0xB0 0xA1
    // with maxBytes 2: "A" brings i to 1, the pair would reach 3 > 2, so only "A" is kept.
    const size_t len = (lead >= 0x81 && lead <= 0xFE && i + 1 < bytes.size()) ? 2 : 1;
    if (i + len > maxBytes) break;
    i += len;
  }
  return bytes.substr(0, i);
}
