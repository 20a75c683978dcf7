#pragma once
// A small JSON writer: objects and arrays are opened and closed explicitly; commas are placed
// automatically. Strings are escaped as JSON requires, and so is every control character
// (U+0000-U+001F, U+007F-U+009F). Strings need not be UTF-8, since file names are bytes: each
// byte that is not part of a well-formed UTF-8 sequence is written as the lone surrogate
// \udcXX (XX its value in lower-case hex). That is the surrogate-escape convention, so a
// reader that follows it gets the exact bytes back.

#include <cstdint>
#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

class JsonWriter {
public:
  explicit JsonWriter(std::ostream& out) : m_out(out) {}
  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  JsonWriter& Key(const std::string& key);
  JsonWriter& String(const std::string& value);
  JsonWriter& Int(int64_t value);
  JsonWriter& UInt(uint64_t value);
  JsonWriter& Float(float value);  // shortest text that reads back to the same float
  JsonWriter& Bool(bool value);
  JsonWriter& Null();
  // Key + value in one call.
  JsonWriter& Field(const std::string& key, const std::string& v) { return Key(key).String(v); }
  JsonWriter& Field(const std::string& key, const char* v) { return Key(key).String(v); }
  JsonWriter& Field(const std::string& key, float v) { return Key(key).Float(v); }
  JsonWriter& Field(const std::string& key, bool v) { return Key(key).Bool(v); }
  template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
  JsonWriter& Field(const std::string& key, T v) {
    if constexpr (std::is_signed_v<T>)
      return Key(key).Int(static_cast<int64_t>(v));
    else
      return Key(key).UInt(static_cast<uint64_t>(v));
  }

private:
  void BeforeValue();
  void WriteQuoted(const std::string& value);
  void WriteEscape(unsigned unit);  // \uXXXX
  std::ostream& m_out;
  std::vector<bool> m_first;  // per open container: no element written yet
  bool m_afterKey = false;
};
