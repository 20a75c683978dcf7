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

void JsonWriter::WriteQuoted(const std::string& value) {
  m_out << '"';
  for (unsigned char c : value) {
    switch (c) {
      case '"': m_out << "\\\""; break;
      case '\\': m_out << "\\\\"; break;
      case '\n': m_out << "\\n"; break;
      case '\r': m_out << "\\r"; break;
      case '\t': m_out << "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          m_out << buf;
        } else {
          m_out << static_cast<char>(c);
        }
    }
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
