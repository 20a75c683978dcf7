#include "Json.h"

#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

void JsonWriter::BeforeValue() {
  if (m_afterKey) {
    m_afterKey = false;
    return;
  }
  if (!m_first.empty()) {
    if (!m_first.back()) m_out << ",";
    m_first.back() = false;
  }
}

JsonWriter& JsonWriter::BeginObject() {
  BeforeValue();
  m_out << "{";
  m_first.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndObject() {
  m_out << "}";
  m_first.pop_back();
  if (m_first.empty()) m_out << "\n";
  return *this;
}

JsonWriter& JsonWriter::BeginArray() {
  BeforeValue();
  m_out << "[";
  m_first.push_back(true);
  return *this;
}

JsonWriter& JsonWriter::EndArray() {
  m_out << "]";
  m_first.pop_back();
  return *this;
}

JsonWriter& JsonWriter::Key(const std::string& key) {
  BeforeValue();
  WriteQuoted(key);
  m_out << ":";
  m_afterKey = true;
  return *this;
}

JsonWriter& JsonWriter::String(const std::string& value) {
  BeforeValue();
  WriteQuoted(value);
  return *this;
}

namespace {
// The length of the well-formed UTF-8 sequence that starts at s[i], 0 when none does: a stray
// continuation byte, an overlong form, an encoded surrogate, a value past U+10FFFF or a
// sequence cut short are not well-formed.
size_t Utf8SequenceAt(const std::string& s, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t len = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range the second byte must lie in
  if (lead >= 0xC2 && lead <= 0xDF) len = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
  else return 0;
  if (lead == 0xE0) low = 0xA0;   // E0 80..9F: overlong
  if (lead == 0xED) high = 0x9F;  // ED A0..BF: surrogates
  if (lead == 0xF0) low = 0x90;   // F0 80..8F: overlong
  if (lead == 0xF4) high = 0x8F;  // F4 90..BF: past U+10FFFF
  if (s.size() - i < len || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < len; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return len;
}
}  // namespace

void JsonWriter::WriteEscape(unsigned unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04x", unit);
  m_out << buf;
}

void JsonWriter::WriteQuoted(const std::string& value) {
  m_out << '"';
  for (size_t i = 0; i < value.size();) {
    const unsigned char c = static_cast<unsigned char>(value[i]);
    const size_t len = Utf8SequenceAt(value, i);
    if (len == 0) {
      // A byte outside UTF-8 becomes the lone surrogate U+DC00 + byte, which readers that
      // follow the surrogate-escape convention turn back into the same byte.
      WriteEscape(0xDC00 | c);
      ++i;
      continue;
    }
    switch (c) {
      case '"': m_out << "\\\""; break;
      case '\\': m_out << "\\\\"; break;
      case '\n': m_out << "\\n"; break;
      case '\r': m_out << "\\r"; break;
      case '\t': m_out << "\\t"; break;
      default:
        if (c < 0x20 || c == 0x7F) {
          WriteEscape(c);
        } else if (c == 0xC2 && static_cast<unsigned char>(value[i + 1]) < 0xA0) {
          WriteEscape(static_cast<unsigned char>(value[i + 1]));  // C1 controls, U+0080..U+009F
        } else {
          m_out.write(value.data() + i, static_cast<std::streamsize>(len));
        }
    }
    i += len;
  }
  m_out << '"';
}

JsonWriter& JsonWriter::Int(int64_t value) {
  BeforeValue();
  m_out << value;
  return *this;
}

JsonWriter& JsonWriter::UInt(uint64_t value) {
  BeforeValue();
  m_out << value;
  return *this;
}

JsonWriter& JsonWriter::Float(float value) {
  BeforeValue();
  if (!std::isfinite(value)) {
    m_out << "null";  // JSON has no NaN or infinity
    return *this;
  }
  // The shortest decimal text that reads back to the same single-precision value; plain
  // notation for the magnitudes charts use, exponents only for the extremes.
  char buf[64];
  const float magnitude = std::fabs(value);
  const bool plain = magnitude == 0.0f || (magnitude >= 1e-4f && magnitude < 1e15f);
  for (int digits = plain ? 0 : 1; digits <= (plain ? 12 : 9); ++digits) {
    std::snprintf(buf, sizeof buf, plain ? "%.*f" : "%.*g", digits, static_cast<double>(value));
    if (std::strtof(buf, nullptr) == value) break;
  }
  m_out << buf;
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  BeforeValue();
  m_out << (value ? "true" : "false");
  return *this;
}

JsonWriter& JsonWriter::Null() {
  BeforeValue();
  m_out << "null";
  return *this;
}
