#pragma once
// Chart strings are 8-bit text in the chart's code page (CP949). The editor and the
// command-line tool work in UTF-8; these convert at that boundary. Bytes that cannot be
// converted become U+FFFD (to UTF-8) or '?' (to CP949); nothing is dropped silently.

#include <string>

std::string Cp949ToUtf8(const std::string& bytes);
std::string Utf8ToCp949(const std::string& text);

// Cuts CP949 text to at most maxBytes bytes without splitting a two-byte character.
std::string TruncateCp949(const std::string& bytes, size_t maxBytes);
