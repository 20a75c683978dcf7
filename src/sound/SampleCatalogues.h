#pragma once
// The model behind the sample pane: the W catalogue (WAV samples, page 0) and the M catalogue
// (OGG/MP3 samples, page 1), which page is active, and every operation on them that the pages,
// the chart view, the document and the library code call. The Qt pages only show this model and
// forward their buttons to it; they hear of changes through CatalogueView.
//
// Slot numbering: W-slot k is the bank's voice k; M-slot k is the bank's compressed index
// 1000 + k. A note's sample number is the slot + 1.
//
// The capacity totals always equal the space that the occupied slots take in a library: a
// sample that is replaced or released takes its bytes with it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "SampleBank.h"
#include "SampleCatalogue.h"

class Prompter;

// What the pages and the status line need to hear. Defaults do nothing.
class CatalogueView {
 public:
  virtual ~CatalogueView() = default;
  virtual void RowChanged(int /*page*/, int /*slot*/) {}
  virtual void SelectionChanged(int /*page*/, int /*slot*/) {}
  virtual void PageShown(int /*page*/) {}
  // A capacity total changed: the status line shows CapacityTotal().
  virtual void CapacityChanged() {}
};

// The library the M catalogue was last loaded from: its 20-byte header (M count limited to
// 1000), the 36-byte header of each M record and each record's data (none for a path list).
struct KeptLibrary {
  std::array<uint8_t, 20> header{};
  std::vector<std::array<uint8_t, 36>> records;
  std::vector<std::vector<uint8_t>> data;
  bool Empty() const { return records.empty(); }
};

class SampleCatalogues : public WavSlotLink {
 public:
  enum Page { WAV_PAGE = 0, M_PAGE = 1 };
  static constexpr int COUNT_SLOT = 0xFFFF;  // "the slot after the highest one in use"

  SampleCatalogues(SampleBank& bank, Prompter& prompter);
  ~SampleCatalogues() override;

  void SetView(CatalogueView* view) { m_view = view; }
  SampleBank& Bank() { return m_bank; }
  const SampleBank& Bank() const { return m_bank; }
  SampleCatalogue& Wav() { return m_wav; }
  const SampleCatalogue& Wav() const { return m_wav; }
  SampleCatalogue& Compressed() { return m_m; }
  const SampleCatalogue& Compressed() const { return m_m; }
  KeptLibrary& Kept() { return m_kept; }
  const KeptLibrary& Kept() const { return m_kept; }

  // --- registering, deleting, clearing ---
  bool RegisterWav(int slot, const std::string& path);
  bool RegisterCompressed(int slot, const std::string& path);
  // A WAV sample from a whole WAVE file in memory (see SoundLibraryPort::RegisterWavBytes).
  bool RegisterWavBytes(int slot, const std::string& name, const std::vector<uint8_t>& wave,
                        const std::string& sourcePath);
  void DeleteWav(int slot);
  void DeleteCompressed(int slot);
  void ClearWavCatalogue();
  void ClearCompressedCatalogue();
  void ClearAllSamples();
  int NextFreeWavSlot() const;

  // --- pages and selection ---
  int ActiveSamplePage() const { return m_activePage; }
  void ShowSamplePage(int page);
  // The selected row of the active page.
  int SelectedSlot() const;
  // Moves the active page's selection, clamped to 0..999; the W page then listens to it.
  void MoveSlotSelection(int delta);
  // The user picked a row: the W page listens to it, the M page only selects.
  void SelectRow(int page, int slot);
  void Listen(int page);  // the page's listen button, on its selected slot
  void StopListening(int page);
  void DeleteSelected(int page);

  // --- names and figures ---
  // Page 0: the W-slot's name; page 1: the M-slot's name less its last five characters; any
  // other page: `fallback`. A slot outside 0..999 has no name.
  std::string SampleDisplayName(int slot, int page, const std::string& fallback) const;
  uint32_t CapacityTotal() const { return m_wav.Capacity() + m_m.Capacity(); }

  // Grows with every change of what the library would save (a row set or emptied, a catalogue
  // cleared, a sample's bytes or volume replaced): the document compares it with the revision of
  // its last open or save to know whether the samples changed since.
  uint64_t Revision() const { return m_revision; }
  // For changes made to the samples outside this class.
  void MarkSamplesChanged() { ++m_revision; }

  // Row changes that also tell the view (the loaders use these).
  void SetWavRow(int slot, const std::string& name, bool select);
  void SetCompressedRow(int slot, const std::string& name, bool select);
  void SelectWav(int slot);
  void SelectCompressed(int slot);
  void CapacityChanged();

  // WavSlotLink
  int WavCount() const override { return m_wav.Count(); }
  void WavSlotEmptied(int slot) override;

 private:
  SampleCatalogue& PageCatalogue(int page) { return page == M_PAGE ? m_m : m_wav; }
  void Forget(int page, int slot);  // subtracts an occupied slot's bytes before it is emptied
  // Puts the sample `create` makes into W-slot `slot` (COUNT_SLOT: after the last) with its row
  // and capacity; false when the slot is out of range or `create` fails.
  bool InstallWav(int slot, const std::string& row, const std::function<bool(int)>& create);

  SampleBank& m_bank;
  Prompter& m_prompter;
  CatalogueView* m_view = nullptr;
  SampleCatalogue m_wav{'W'};
  SampleCatalogue m_m{'M'};
  KeptLibrary m_kept;
  int m_activePage = WAV_PAGE;
  uint64_t m_revision = 0;
};
