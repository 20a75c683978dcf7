// Loading an older sound library (.ksl) into the W catalogue: entry i into W-slot i. What loaded
// before an entry that ends the walk stays, and the load is reported incomplete.
#include <algorithm>

#include "KslFile.h"
#include "Prompter.h"
#include "SoundLibrary.h"

bool SoundLibrary::LoadOldSoundLibrary(const std::string& path) {
  // The result and the W catalogue are cleared before reading, so any failure below leaves an
  // empty or partly filled catalogue.
  m_lastLoad = LibraryLoadResult{};
  m_cat.ClearWavCatalogue();
  KslContents ksl;
  FormatError error;
  switch (ReadKslFile(path, ksl, error)) {
    case KslRead::OK:
      break;
    case KslRead::CANNOT_OPEN:
      LoadFailed(path, error);
      CannotOpen(path);
      return false;
    case KslRead::NO_SIGNATURE:
      LoadFailed(path, error);
      m_prompter.ShowMessage("Not Kip's Sound Library.", "Error", MessageIcon::Error);
      return false;
    case KslRead::TOO_LARGE:
      LoadFailed(path, error);
      m_prompter.ShowMessage("Memory Failed.", "Error", MessageIcon::Error);
      return false;
    case KslRead::READ_FAILED:
      LoadFailed(path, error);
      m_prompter.ShowMessage("File Read Failed.", "Error", MessageIcon::Error);
      return false;
  }
  // A problem found while reading is recorded, but the entries read before it are still loaded.
  if (ksl.problem.Failed()) LoadFailed(path, ksl.problem);

  SampleCatalogue& wav = m_cat.Wav();
  for (size_t i = 0; i < ksl.entries.size(); ++i) {
    const KslEntry& e = ksl.entries[i];
    const int slot = static_cast<int>(i);
    if (!m_cat.Bank().CreateWavFromMemory(slot, e.data, e.size, e.format)) {
      LoadFailed(path, FormatError::At(e.offset, "entry " + std::to_string(i) + " cannot be made into a sample"));
      m_prompter.ShowMessage("CreateFromMemory Failed.", "Error", MessageIcon::Error);
      return false;
    }
    m_cat.SetWavRow(slot, e.name, false);
    // The count follows the last named entry: with entries 0 to 4 and entry 2 the last named, the
    // count ends at 3, though all five are loaded.
    if (e.named) wav.SetCount(slot + 1);
    // Every entry adds its data plus one record header to the capacity, named or not.
    wav.AddCapacity(e.size + SampleCatalogue::W_RECORD_HEADER);
  }
  m_cat.SelectWav(0);
  m_cat.CapacityChanged();
  return true;
}
