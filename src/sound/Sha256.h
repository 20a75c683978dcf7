#pragma once
// SHA-256 of a byte string, as 64 lower-case hex digits. Lets tools compare samples of two
// libraries without keeping them.

#include <cstddef>
#include <cstdint>
#include <string>

std::string Sha256Hex(const uint8_t* data, size_t n);
