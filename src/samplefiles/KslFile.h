#pragma once
// The older sound library (.ksl):
//
//   0 signature "ksl" (any case, no NUL), 3 entry count u16, then the entries:
//   name length L u16, name (L bytes, with its NUL), WaveFormat (18 bytes), data size D u32,
//   D bytes of plain PCM. Entry i belongs in W-slot i.
//
// Entries beyond the 1000 W-slots, and an entry that runs past the end of the file, end the
// walk: the entries before it are kept, and the problem says where the walk ended.

#include <cstdint>
#include <string>
#include <vector>

#include "FileFormat.h"
#include "WaveFormat.h"

struct KslEntry {
  std::string name;
  WaveFormat format;
  const uint8_t* data = nullptr;  // into KslContents::bytes
  uint32_t size = 0;
  int64_t offset = 0;  // of the entry, from the start of the file
  bool named = false;  // its name field is not empty (it may hold only its NUL)
};

struct KslContents {
  std::vector<uint8_t> bytes;  // the file after its signature
  std::vector<KslEntry> entries;
  FormatError problem;  // why the walk ended early (empty: every entry was read)
};

enum class KslRead { OK, CANNOT_OPEN, NO_SIGNATURE, TOO_LARGE, READ_FAILED };

// Reads the file at `path`. Anything but OK comes with the reason in `error`.
KslRead ReadKslFile(const std::string& path, KslContents& out, FormatError& error);
