#pragma once
// Little-endian reads from a file held in memory. A read past the end returns false and leaves
// the value untouched, so every count and size a file claims is checked against its real length.

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <memory>
#include <string>

// A whole file in memory (not zero-filled first: every byte is read from the file).
struct FileImage {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Reads a whole file through RawFile; false if it cannot be opened or read completely.
bool LoadWholeFile(const std::string& path, FileImage& out);

class ByteReader {
public:
  ByteReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  explicit ByteReader(const FileImage& file) : ByteReader(file.data.get(), file.size) {}

  size_t Position() const { return m_pos; }
  size_t Size() const { return m_size; }
  size_t Remaining() const { return m_size - m_pos; }
  bool Seek(uint64_t pos) {
    if (pos > m_size) return false;
    m_pos = static_cast<size_t>(pos);
    return true;
  }
  bool Skip(uint64_t n) { return n <= Remaining() && Seek(m_pos + n); }

  bool Bytes(void* out, size_t n) {
    if (n > Remaining()) return false;
    if (n) std::memcpy(out, m_data + m_pos, n);
    m_pos += n;
    return true;
  }
  const uint8_t* Take(size_t n) {
    if (n > Remaining()) return nullptr;
    const uint8_t* p = m_data + m_pos;
    m_pos += n;
    return p;
  }
  template <class T>
  bool Value(T& out) {
    uint8_t raw[sizeof(T)];
    if (!Bytes(raw, sizeof raw)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(raw[i]) << (8 * i);
    if constexpr (std::is_same_v<T, float>) {
      uint32_t w = static_cast<uint32_t>(v);
      std::memcpy(&out, &w, sizeof out);
    } else {
      out = static_cast<T>(v);
    }
    return true;
  }
  // A string of `n` bytes.
  bool Text(size_t n, std::string& out) {
    const uint8_t* p = Take(n);
    if (!p) return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
  }

private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};
