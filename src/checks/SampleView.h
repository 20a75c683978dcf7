#pragma once
// What the chart tools read of the samples: the voice of each W-slot and the bytes of each
// M-slot, never changed through this view. The editor and the command-line tool hand over the
// catalogues of their sample side; tests hand over samples built in memory.

#include <cstdint>
#include <vector>

class SampleCatalogues;
class WavVoice;

class SampleView {
 public:
  static constexpr int SLOTS = 1000;
  virtual ~SampleView() = default;
  // The voice W-slot `slot` plays, or null when it plays nothing (no voice, or a slot at or
  // above the W catalogue's count, which the players never sound).
  virtual const WavVoice* Wav(int slot) const = 0;
  // The file bytes of M-slot `slot` (compressed index 1000 + slot); null when it holds none.
  virtual const std::vector<uint8_t>* Compressed(int slot) const = 0;
};

// The samples of the catalogues and their bank, as the editor and the tool load them.
class CatalogueSampleView : public SampleView {
 public:
  explicit CatalogueSampleView(const SampleCatalogues& catalogues) : m_cat(catalogues) {}
  const WavVoice* Wav(int slot) const override;
  const std::vector<uint8_t>* Compressed(int slot) const override;

 private:
  const SampleCatalogues& m_cat;
};
