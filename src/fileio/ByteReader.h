#pragma once
// Little-endian reads from a file held in memory. A read past the end returns false and leaves
// the value untouched, so every count and size a file claims is checked against its real length.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "LittleEndian.h"

// A whole file in memory (not zero-filled first: every byte is read from the file).
struct FileImage {
  std::unique_ptr<uint8_t[]> data;
  size_t size = 0;
};

// Reads a whole file through RawFile; false if it cannot be opened or read completely.
bool LoadWholeFile(const std::string& path, FileImage& out);

// The text of a fixed-width field at p: up to its first NUL, or all `width` bytes without one.
std::string FixedText(const uint8_t* p, size_t width);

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
  template <LittleEndianValue T>
  bool Value(T& out) {
    const uint8_t* p = Take(sizeof(T));
    if (!p) return false;
    out = LoadLE<T>(p);
    return true;
  }
  // A string of `n` bytes.
  bool Text(size_t n, std::string& out) {
    const uint8_t* p = Take(n);
    if (!p) return false;
    out.assign(reinterpret_cast<const char*>(p), n);
    return true;
  }
  // A fixed-width field of `width` bytes: its text runs up to the first NUL (or fills it).
  bool FixedText(size_t width, std::string& out) {
    const uint8_t* p = Take(width);
    if (!p) return false;
    out = ::FixedText(p, width);
    return true;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};
