/*
 * Reads a .ksl sound library whole into memory after checking its signature, then walks the
 * entries in place. Each entry's data pointer points into KslContents::bytes, so entries are
 * usable only while that vector is not resized or destroyed. Failures to open or read return a
 * KslRead code with the reason in error; a damaged entry list still returns OK with the entries
 * read so far and the reason in out.problem.
 */
#include "KslFile.h"

#include <algorithm>
#include <new>

#include "ByteReader.h"
#include "RawFile.h"

namespace {
constexpr size_t KSL_SIGNATURE_SIZE = 3;
constexpr int KSL_MAX_ENTRIES = 1000;  // the W-slots

// OR-ing 0x20 folds ASCII capitals to lower case, so "KSL" and "Ksl" match too.
bool IsKslSignature(const uint8_t* s) {
  return (s[0] | 0x20) == 'k' && (s[1] | 0x20) == 's' && (s[2] | 0x20) == 'l';
}

void WalkEntries(KslContents& out) {
  // Offsets in messages count from the start of the file, signature included.
  ByteReader in(out.bytes.data(), out.bytes.size());
  // The bytes start after the signature, so a position is shifted by 3: the count at 0 is reported
  // at file offset 3.
  auto at = [&](size_t pos) { return static_cast<int64_t>(KSL_SIGNATURE_SIZE + pos); };
  uint16_t count = 0;
  // A short count leaves count at 0, so no entry is walked.
  if (!in.Value(count)) out.problem = FormatError::At(at(0), "the entry count is cut short");
  // The walk goes on with the first 1000; a later damaged entry does not replace this problem.
  if (count > KSL_MAX_ENTRIES)
    out.problem = FormatError::At(at(0), std::to_string(count) + " entries; only the first " +
                                             std::to_string(KSL_MAX_ENTRIES) + " have a W-slot");
  for (int i = 0; i < std::min<int>(count, KSL_MAX_ENTRIES); ++i) {
    const size_t entryAt = in.Position();
    uint16_t nameLength = 0;
    KslEntry e;
    const uint8_t* name = nullptr;
    const uint8_t* format = nullptr;
    // The reads stop at the first failure in the chain; a null from Take counts as running past
    // the end.
    if (!in.Value(nameLength) || !(name = in.Take(nameLength)) || !(format = in.Take(WaveFormat::SIZE)) ||
        !in.Value(e.size) || !(e.data = in.Take(e.size))) {
      if (!out.problem.Failed())
        out.problem = FormatError::At(at(entryAt), "entry " + std::to_string(i) + " runs past the end of the file");
      return;
    }
    e.name = FixedText(name, nameLength);
    e.format = WaveFormat::FromBytes(format);
    e.offset = at(entryAt);
    e.named = nameLength != 0;
    out.entries.push_back(std::move(e));
  }
}
}  // namespace

KslRead ReadKslFile(const std::string& path, KslContents& out, FormatError& error) {
  // Cleared first so nothing from an earlier read survives a failure.
  out = KslContents{};
  RawFile file;
  // The file is closed on every way out.
  struct Closer {
    RawFile& f;
    ~Closer() { f.Close(); }
  } closer{file};
  if (!file.OpenRead(path)) {
    error = FormatError{file.Error()};
    return KslRead::CANNOT_OPEN;
  }
  uint8_t signature[KSL_SIGNATURE_SIZE];
  if (file.Read(signature, KSL_SIGNATURE_SIZE) != KSL_SIGNATURE_SIZE || !IsKslSignature(signature)) {
    error = FormatError::At(0, "no \"ksl\" signature");
    return KslRead::NO_SIGNATURE;
  }
  try {
    // The signature was already read, so the size is at least 3 here; a failed allocation becomes
    // TOO_LARGE.
    out.bytes.resize(file.Size() - KSL_SIGNATURE_SIZE);
  } catch (const std::bad_alloc&) {
    error = FormatError{"the file is too large to read"};
    return KslRead::TOO_LARGE;
  }
  // A file of only the signature reads nothing here and the walk then reports the count as cut
  // short.
  if (!out.bytes.empty() && file.Read(out.bytes.data(), out.bytes.size()) != out.bytes.size()) {
    error = FormatError{"the file could not be read whole: " + file.Error()};
    return KslRead::READ_FAILED;
  }
  WalkEntries(out);
  return KslRead::OK;
}
