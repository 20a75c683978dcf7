/*
 * Carries out each catalogue operation on a SampleCatalogue and the sample bank together, so that
 * rows, count, capacity and revision follow what the bank holds. Row changes go through SetWavRow
 * or SetCompressedRow, which raise the revision and tell the view, and every capacity change ends
 * in CapacityChanged. W samples are installed through InstallWav with a callback that makes the
 * voice; M samples go through the compressed set's file loader. The constructor registers this
 * object as the bank's slot link and the destructor removes it, so the bank must outlive it.
 */
#include "SampleCatalogues.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "PathUtil.h"
#include "Prompter.h"
#include "SampleSet.h"
#include "TextCodec.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;

// The name a file gets in its catalogue: the file-name part in the chart's code page.
std::string FileNameOf(const std::string& path) { return Utf8ToCp949(FileNamePart(path)); }
}  // namespace

SampleCatalogues::SampleCatalogues(SampleBank& bank, Prompter& prompter)
    : m_bank(bank), m_prompter(prompter) {
  m_bank.SetWavSlotLink(this);
}

SampleCatalogues::~SampleCatalogues() { m_bank.SetWavSlotLink(nullptr); }

void SampleCatalogues::CapacityChanged() {
  if (m_view) m_view->CapacityChanged();
}

void SampleCatalogues::SetWavRow(int slot, const std::string& name, bool select) {
  // The revision rises even when the new row text equals the old one.
  ++m_revision;
  m_wav.SetRow(slot, name);
  if (m_view) m_view->RowChanged(WAV_PAGE, slot);
  if (select) SelectWav(slot);
}

void SampleCatalogues::SetCompressedRow(int slot, const std::string& name, bool select) {
  ++m_revision;
  m_m.SetRow(slot, name);
  if (m_view) m_view->RowChanged(M_PAGE, slot);
  if (select) SelectCompressed(slot);
}

void SampleCatalogues::SelectWav(int slot) {
  m_wav.Select(slot);
  if (m_view) m_view->SelectionChanged(WAV_PAGE, slot);
}

void SampleCatalogues::SelectCompressed(int slot) {
  m_m.Select(slot);
  if (m_view) m_view->SelectionChanged(M_PAGE, slot);
}

// The size is read from the bank, so callers run this before the sample is released; an empty slot
// subtracts nothing.
void SampleCatalogues::Forget(int page, int slot) {
  if (page == WAV_PAGE) {
    if (const WavVoice* v = m_bank.WavAt(slot))
      m_wav.SubtractCapacity(v->DataSize() + SampleCatalogue::W_RECORD_HEADER);
  } else if (m_bank.Compressed().HasCompressed(M_BASE + slot)) {
    const auto size = static_cast<uint32_t>(m_bank.Compressed().CompressedBytes(M_BASE + slot).size());
    m_m.SubtractCapacity(size + SampleCatalogue::M_RECORD_HEADER);
  }
}

bool SampleCatalogues::RegisterWav(int slot, const std::string& path) {
  std::string name = FileNameOf(path);
  // Exactly four characters go, whatever they are: "kick.wav" gives "kick", "a.flac" gives "a."; a
  // name under four characters becomes empty.
  name.resize(name.size() >= 4 ? name.size() - 4 : 0);  // the extension with its dot
  // The message covers both failures of InstallWav: a slot out of range and a file the bank cannot
  // use.
  if (InstallWav(slot, name, [&](int s) { return m_bank.CreateWavFromFile(s, path); })) return true;
  m_prompter.ShowMessage("Failed loading wave file", "Error", MessageIcon::Error);
  return false;
}

bool SampleCatalogues::RegisterWavBytes(int slot, const std::string& name, const std::vector<uint8_t>& wave,
                                        const std::string& sourcePath) {
  WaveFormat format;
  std::vector<uint8_t> pcm;
  std::string reason;
  // Unlike RegisterWav, a rejected WAVE shows no message; the caller only gets false.
  if (!ParseWavFile(wave.data(), wave.size(), format, pcm, reason) || !format.IsPlayablePcm() || pcm.empty())
    return false;
  // A source that is not there would make the path list name a file that loads nothing; without
  // one the library keeps the sample's own bytes.
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  const std::string source = std::filesystem::is_regular_file(sourcePath, error) ? sourcePath : std::string();
  const size_t dot = name.rfind('.');
  // Only the suffix after the last dot goes: "a.b.wav" gives "a.b"; a name without a dot stays
  // whole.
  const std::string row = dot == std::string::npos ? name : name.substr(0, dot);
  return InstallWav(slot, row, [&](int s) {
    return m_bank.CreateWavFromMemory(s, pcm.data(), pcm.size(), format, source);
  });
}

bool SampleCatalogues::InstallWav(int slot, const std::string& row, const std::function<bool(int)>& create) {
  // COUNT_SLOT appends after the highest filled slot: with a count of 12 the sample goes to slot
  // 12.
  if (slot == COUNT_SLOT) slot = m_wav.Count();
  if (!SampleCatalogue::ValidSlot(slot)) return false;  // every slot up to 999 is in use
  // The slot's sample, row and capacity stay as they were when the file cannot be used.
  const uint32_t oldBytes = m_bank.WavAt(slot) ? m_bank.WavAt(slot)->DataSize() + SampleCatalogue::W_RECORD_HEADER : 0;
  if (!create(slot)) {
    if (oldBytes && !m_bank.WavAt(slot)) {  // a sample made from memory lets the old one go first
      m_wav.SubtractCapacity(oldBytes);
      SetWavRow(slot, std::string(), false);
      CapacityChanged();
    }
    return false;
  }
  // Old bytes come off only once the new sample is in: replacing a 1000-byte sample with a
  // 3000-byte one changes capacity by +2000, the headers cancelling.
  m_wav.SubtractCapacity(oldBytes);
  SetWavRow(slot, row, true);
  m_wav.Filled(slot);
  m_wav.AddCapacity(m_bank.WavAt(slot)->DataSize() + SampleCatalogue::W_RECORD_HEADER);
  CapacityChanged();
  return true;
}

bool SampleCatalogues::RegisterCompressed(int slot, const std::string& path) {
  if (slot == COUNT_SLOT) slot = m_m.Count();
  // An out-of-range slot, including COUNT_SLOT once all 1000 are counted, shows the same message
  // as a failed load.
  if (!SampleCatalogue::ValidSlot(slot)) {
    m_prompter.ShowMessage("Failed loading Ogg file", "Error", MessageIcon::Error);
    return false;
  }
  const bool occupied = m_bank.Compressed().HasCompressed(M_BASE + slot);
  // Measured before the load replaces the sample; when the load fails, no row or capacity changes.
  const uint32_t oldBytes =
      occupied ? static_cast<uint32_t>(m_bank.Compressed().CompressedBytes(M_BASE + slot).size()) +
                     SampleCatalogue::M_RECORD_HEADER
               : 0;
  if (!m_bank.Compressed().LoadCompressedFromFile(M_BASE + slot, path)) {
    m_prompter.ShowMessage("Failed loading Ogg file", "Error", MessageIcon::Error);
    return false;
  }
  m_m.SubtractCapacity(oldBytes);
  // M rows keep the whole file name, extension included; SampleDisplayName trims it when the name
  // is shown.
  SetCompressedRow(slot, FileNameOf(path), true);
  m_m.Filled(slot);
  const auto size = static_cast<uint32_t>(m_bank.Compressed().CompressedBytes(M_BASE + slot).size());
  m_m.AddCapacity(size + SampleCatalogue::M_RECORD_HEADER);
  CapacityChanged();
  return true;
}

void SampleCatalogues::DeleteWav(int slot) {
  if (!SampleCatalogue::ValidSlot(slot)) return;
  Forget(WAV_PAGE, slot);
  m_bank.ReleaseWav(slot);
  // The row is emptied and selected even when the slot held nothing.
  SetWavRow(slot, std::string(), true);
  CapacityChanged();
}

void SampleCatalogues::DeleteCompressed(int slot) {
  if (!SampleCatalogue::ValidSlot(slot)) return;
  Forget(M_PAGE, slot);
  m_bank.Compressed().FreeCompressed(M_BASE + slot);
  SetCompressedRow(slot, std::string(), true);
  CapacityChanged();
}

// Only the row is reset here; capacity, count and selection are left to ClearWavCatalogue.
void SampleCatalogues::WavSlotEmptied(int slot) { SetWavRow(slot, std::string(), false); }

void SampleCatalogues::ClearWavCatalogue() {
  ++m_revision;
  m_bank.ReleaseAllWav();
  // The bank's release still sees the old count; the loop then blanks every row below it, occupied
  // or not, and the count is reset only after.
  for (int i = 0; i < m_wav.Count(); ++i) SetWavRow(i, std::string(), false);
  SelectWav(0);
  m_wav.SetCount(0);
  m_wav.ResetCapacity();
  CapacityChanged();
}

void SampleCatalogues::ClearCompressedCatalogue() {
  ++m_revision;
  // FreeCompressed runs first for all 1000 indexes, so samples above the count are freed too; a
  // row is blanked when something was freed or it lies below the count.
  for (int i = 0; i < SampleCatalogue::SLOTS; ++i)
    if (m_bank.Compressed().FreeCompressed(M_BASE + i) || i < m_m.Count())
      SetCompressedRow(i, std::string(), false);
  SelectCompressed(0);
  m_kept = KeptLibrary();
  m_m.SetCount(0);
  m_m.ResetCapacity();
  CapacityChanged();
}

void SampleCatalogues::ClearAllSamples() {
  // Each page is shown before it is cleared, ending on the W page; the view hears of a page only
  // when it actually changes.
  ShowSamplePage(WAV_PAGE);
  ClearWavCatalogue();
  ShowSamplePage(M_PAGE);
  ClearCompressedCatalogue();
  ShowSamplePage(WAV_PAGE);
}

int SampleCatalogues::NextFreeWavSlot() const {
  // Rows before the selection are not searched. Example: selection 3, count 6, rows 3 and 4
  // filled, row 5 empty gives 5; with no empty row the count is returned.
  for (int i = std::max(0, m_wav.Selected()); i < m_wav.Count(); ++i)
    if (m_wav.RowIsEmpty(i)) return i;
  return m_wav.Count();
}

void SampleCatalogues::ShowSamplePage(int page) {
  if (page != WAV_PAGE && page != M_PAGE) return;
  if (page == m_activePage) return;
  m_activePage = page;
  if (m_view) m_view->PageShown(page);
}

int SampleCatalogues::SelectedSlot() const {
  return m_activePage == M_PAGE ? m_m.Selected() : m_wav.Selected();
}

void SampleCatalogues::MoveSlotSelection(int delta) {
  // From slot 998 a delta of +5 selects 999; from 1 a delta of -5 selects 0.
  const int slot = std::clamp(SelectedSlot() + delta, 0, SampleCatalogue::SLOTS - 1);
  if (m_activePage == M_PAGE) {
    SelectCompressed(slot);
  } else {
    SelectWav(slot);
    Listen(WAV_PAGE);
  }
}

void SampleCatalogues::SelectRow(int page, int slot) {
  if (!SampleCatalogue::ValidSlot(slot)) return;
  if (page == M_PAGE) {
    SelectCompressed(slot);
  } else {
    SelectWav(slot);
    Listen(WAV_PAGE);
  }
}

// W samples play at full volume (16) and centre pan (8); a failed play, such as a slot without a
// voice, is ignored.
void SampleCatalogues::Listen(int page) {
  if (page == M_PAGE)
    m_bank.Compressed().PlayCompressed(M_BASE + m_m.Selected());
  else
    m_bank.PlayWav(m_wav.Selected(), 16, 8);
}

void SampleCatalogues::StopListening(int page) {
  if (page == M_PAGE)
    m_bank.Compressed().StopCompressed(M_BASE + m_m.Selected());
  else
    m_bank.StopWav(m_wav.Selected());
}

void SampleCatalogues::DeleteSelected(int page) {
  if (page == M_PAGE)
    DeleteCompressed(m_m.Selected());
  else
    DeleteWav(m_wav.Selected());
}

std::string SampleCatalogues::SampleDisplayName(int slot, int page, const std::string& fallback) const {
  if (page != WAV_PAGE && page != M_PAGE) return fallback;
  if (!SampleCatalogue::ValidSlot(slot)) return std::string();
  if (page == WAV_PAGE) return m_wav.Name(slot);
  const std::string name = m_m.Name(slot);
  // Names of five characters or fewer give an empty string.
  return name.size() > 5 ? name.substr(0, name.size() - 5) : std::string();
}
