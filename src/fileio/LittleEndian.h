#pragma once
// Little-endian numbers at a byte address: every number in the editor's files (charts, sound
// libraries, path lists, WAVE, skins, pictures) is stored this way, whatever the machine's own
// order. The caller has checked that the bytes are there; ByteReader and ByteWriter do that for
// files walked front to back, fixed-layout headers check their length once.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

// T is an integer (signed numbers are two's complement) or float/double (IEEE 754 bits).
template <class T>
concept LittleEndianValue = (std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_same_v<T, float> ||
                            std::is_same_v<T, double>;

namespace little_endian_detail {
template <size_t N>
using Unsigned =
    std::conditional_t<N == 1, uint8_t,
                       std::conditional_t<N == 2, uint16_t, std::conditional_t<N == 4, uint32_t, uint64_t>>>;
}  // namespace little_endian_detail

template <LittleEndianValue T>
constexpr T LoadLE(const uint8_t* p) {
  using U = little_endian_detail::Unsigned<sizeof(T)>;
  U v = 0;
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::memcpy(&v, p, sizeof v);  // one load: the byte loop below is not always merged into one
  } else {
    for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<U>(static_cast<U>(p[i]) << (8 * i));
  }
  if constexpr (std::is_floating_point_v<T>)
    return std::bit_cast<T>(v);
  else
    return static_cast<T>(v);
}

template <LittleEndianValue T>
constexpr void StoreLE(uint8_t* p, T value) {
  using U = little_endian_detail::Unsigned<sizeof(T)>;
  U v;
  if constexpr (std::is_floating_point_v<T>)
    v = std::bit_cast<U>(value);
  else
    v = static_cast<U>(value);
  if (!std::is_constant_evaluated() && std::endian::native == std::endian::little) {
    std::memcpy(p, &v, sizeof v);
    return;
  }
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint16_t LoadLE16(const uint8_t* p) { return LoadLE<uint16_t>(p); }
constexpr uint32_t LoadLE32(const uint8_t* p) { return LoadLE<uint32_t>(p); }
constexpr float LoadLEFloat(const uint8_t* p) { return LoadLE<float>(p); }
constexpr void StoreLE16(uint8_t* p, uint16_t v) { StoreLE(p, v); }
constexpr void StoreLE32(uint8_t* p, uint32_t v) { StoreLE(p, v); }
constexpr void StoreLEFloat(uint8_t* p, float v) { StoreLE(p, v); }

// A four-character code ("RIFF", "fmt ") as the 32-bit number its bytes read as.
constexpr uint32_t FourCC(const char (&s)[5]) {
  const uint8_t b[4] = {static_cast<uint8_t>(s[0]), static_cast<uint8_t>(s[1]), static_cast<uint8_t>(s[2]),
                        static_cast<uint8_t>(s[3])};
  return LoadLE32(b);
}
