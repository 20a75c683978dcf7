#pragma once
// Text encodings of the open formats. The BMS text formats name no encoding: files are mostly
// Shift_JIS, some EUC-KR, newer ones UTF-8 (with or without a byte-order mark). The reader turns
// the whole file into UTF-8 once; header text then goes into the chart's code page (CP949), where
// a character it cannot hold becomes '?'.

#include <string>

// The encoding of a source file's bytes: "UTF-8" (a byte-order mark, or bytes that are valid
// UTF-8), else what the detector finds among Shift_JIS (as "CP932", whose 0x5C is a backslash)
// and EUC-KR (as "CP949"); Shift_JIS when it finds neither.
std::string DetectSourceEncoding(const std::string& bytes);

// The bytes as UTF-8 (a leading byte-order mark dropped; undecodable bytes become U+FFFD).
std::string SourceTextToUtf8(const std::string& bytes, const std::string& encoding);

// UTF-8 text in the chart's code page; each character it cannot hold becomes '?' and is counted
// in `unrepresentable`.
std::string Utf8ToChartText(const std::string& utf8, int& unrepresentable);

// Whether the bytes are well-formed UTF-8.
bool IsValidUtf8(const std::string& bytes);
