// Reading an older sound library (.ksl) into the W catalogue.
//
//   0 signature "ksl" (any case, no NUL), 3 entry count u16, then the entries:
//   name length L u16, name (L bytes, with its NUL), WaveFormat (18 bytes), data size D u32,
//   D bytes of plain PCM. Entry i goes into W-slot i.
//
// Entries beyond the 1000 W-slots, and an entry that runs past the end of the file, end the
// walk: what was loaded before stays.
#include <algorithm>
#include <new>
#include <vector>

#include "LibraryFileReader.h"
#include "Prompter.h"
#include "SoundLibrary.h"

namespace {
bool IsKslSignature(const uint8_t* s) {
  return (s[0] | 0x20) == 'k' && (s[1] | 0x20) == 's' && (s[2] | 0x20) == 'l';
}
}  // namespace

bool SoundLibrary::LoadOldSoundLibrary(const std::string& path) {
  m_cat.ClearWavCatalogue();
  RawFile file;
  if (!file.OpenRead(path)) {
    CannotOpen(path);
    return false;
  }
  uint8_t signature[3];
  if (file.Read(signature, 3) != 3 || !IsKslSignature(signature)) {
    file.Close();
    m_prompter.ShowMessage("Not Kip's Sound Library.", "Error", MessageIcon::Error);
    return false;
  }
  std::vector<uint8_t> rest;
  try {
    rest.resize(file.Size() - 3);
  } catch (const std::bad_alloc&) {
    file.Close();
    m_prompter.ShowMessage("Memory Failed.", "Error", MessageIcon::Error);
    return false;
  }
  const bool complete = rest.empty() || file.Read(rest.data(), rest.size()) == rest.size();
  file.Close();
  if (!complete) {
    m_prompter.ShowMessage("File Read Failed.", "Error", MessageIcon::Error);
    return false;
  }

  const size_t end = rest.size();
  const int count = end >= 2 ? std::min<int>(LoadU16(rest.data()), SampleCatalogue::SLOTS) : 0;
  size_t pos = 2;
  SampleCatalogue& wav = m_cat.Wav();
  for (int i = 0; i < count; ++i) {
    if (end - pos < 2) break;
    const size_t nameLength = LoadU16(&rest[pos]);
    if (end - pos - 2 < nameLength + WaveFormat::SIZE + 4) break;
    const uint8_t* name = &rest[pos + 2];
    const WaveFormat format = WaveFormat::FromBytes(name + nameLength);
    const uint32_t size = LoadU32(name + nameLength + WaveFormat::SIZE);
    const size_t dataAt = pos + 2 + nameLength + WaveFormat::SIZE + 4;
    if (end - dataAt < size) break;
    if (!m_cat.Bank().CreateWavFromMemory(i, &rest[dataAt], size, format)) {
      m_prompter.ShowMessage("CreateFromMemory Failed.", "Error", MessageIcon::Error);
      return false;
    }
    m_cat.SetWavRow(i, FixedField(name, nameLength), false);
    if (nameLength != 0) wav.SetCount(i + 1);
    wav.AddCapacity(size + SampleCatalogue::W_RECORD_HEADER);
    pos = dataAt + size;
  }
  m_cat.SelectWav(0);
  m_cat.CapacityChanged();
  return true;
}
