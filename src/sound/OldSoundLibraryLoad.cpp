// Reading an older sound library (.ksl) into the W catalogue.
//
//   0 signature "ksl" (any case, no NUL), 3 entry count u16, then the entries:
//   name length L u16, name (L bytes, with its NUL), WaveFormat (18 bytes), data size D u32,
//   D bytes of plain PCM. Entry i goes into W-slot i.
//
// Entries beyond the 1000 W-slots, and an entry that runs past the end of the file, end the
// walk: what was loaded before stays (and the load is reported incomplete).
#include <algorithm>
#include <new>
#include <vector>

#include "ByteReader.h"
#include "Prompter.h"
#include "RawFile.h"
#include "SoundLibrary.h"

namespace {
constexpr size_t KSL_SIGNATURE_SIZE = 3;

bool IsKslSignature(const uint8_t* s) {
  return (s[0] | 0x20) == 'k' && (s[1] | 0x20) == 's' && (s[2] | 0x20) == 'l';
}
}  // namespace

bool SoundLibrary::LoadOldSoundLibrary(const std::string& path) {
  m_lastLoad = LibraryLoadResult{};
  m_cat.ClearWavCatalogue();
  RawFile file;
  if (!file.OpenRead(path)) {
    LoadFailed(path, FormatError{file.Error()});
    CannotOpen(path);
    return false;
  }
  uint8_t signature[KSL_SIGNATURE_SIZE];
  if (file.Read(signature, KSL_SIGNATURE_SIZE) != KSL_SIGNATURE_SIZE || !IsKslSignature(signature)) {
    file.Close();
    LoadFailed(path, FormatError::At(0, "no \"ksl\" signature"));
    m_prompter.ShowMessage("Not Kip's Sound Library.", "Error", MessageIcon::Error);
    return false;
  }
  std::vector<uint8_t> rest;
  try {
    rest.resize(file.Size() - KSL_SIGNATURE_SIZE);
  } catch (const std::bad_alloc&) {
    file.Close();
    LoadFailed(path, FormatError{"the file is too large to read"});
    m_prompter.ShowMessage("Memory Failed.", "Error", MessageIcon::Error);
    return false;
  }
  const bool complete = rest.empty() || file.Read(rest.data(), rest.size()) == rest.size();
  file.Close();
  if (!complete) {
    LoadFailed(path, FormatError{"the file could not be read whole: " + file.Error()});
    m_prompter.ShowMessage("File Read Failed.", "Error", MessageIcon::Error);
    return false;
  }

  // Offsets in messages count from the start of the file, signature included.
  ByteReader in(rest.data(), rest.size());
  auto at = [&](size_t pos) { return static_cast<int64_t>(KSL_SIGNATURE_SIZE + pos); };
  uint16_t count = 0;
  if (!in.Value(count)) LoadFailed(path, FormatError::At(at(0), "the entry count is cut short"));
  if (count > SampleCatalogue::SLOTS)
    LoadFailed(path, FormatError::At(at(0), std::to_string(count) + " entries; only the first " +
                                                std::to_string(SampleCatalogue::SLOTS) + " have a W-slot"));
  SampleCatalogue& wav = m_cat.Wav();
  for (int i = 0; i < std::min<int>(count, SampleCatalogue::SLOTS); ++i) {
    const size_t entryAt = in.Position();
    uint16_t nameLength = 0;
    uint32_t size = 0;
    const uint8_t* name = nullptr;
    const uint8_t* format = nullptr;
    const uint8_t* data = nullptr;
    if (!in.Value(nameLength) || !(name = in.Take(nameLength)) || !(format = in.Take(WaveFormat::SIZE)) ||
        !in.Value(size) || !(data = in.Take(size))) {
      LoadFailed(path, FormatError::At(at(entryAt),
                                       "entry " + std::to_string(i) + " runs past the end of the file"));
      break;
    }
    if (!m_cat.Bank().CreateWavFromMemory(i, data, size, WaveFormat::FromBytes(format))) {
      LoadFailed(
          path, FormatError::At(at(entryAt), "entry " + std::to_string(i) + " cannot be made into a sample"));
      m_prompter.ShowMessage("CreateFromMemory Failed.", "Error", MessageIcon::Error);
      return false;
    }
    m_cat.SetWavRow(i, FixedText(name, nameLength), false);
    if (nameLength != 0) wav.SetCount(i + 1);
    wav.AddCapacity(size + SampleCatalogue::W_RECORD_HEADER);
  }
  m_cat.SelectWav(0);
  m_cat.CapacityChanged();
  return true;
}
