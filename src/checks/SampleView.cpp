/*
 * Maps the view's two slot kinds onto the catalogues' bank and returns null for any slot that is
 * out of range or empty.
 */
#include "SampleView.h"

#include "SampleCatalogues.h"

const WavVoice* CatalogueSampleView::Wav(int slot) const {
  if (slot < 0 || slot >= SLOTS || slot >= m_cat.WavCount()) return nullptr;
  return m_cat.Bank().WavAt(slot);
}

const std::vector<uint8_t>* CatalogueSampleView::Compressed(int slot) const {
  if (slot < 0 || slot >= SLOTS) return nullptr;
  const CompressedSampleSet& set = m_cat.Bank().Compressed();
  const int index = CompressedSampleSet::FIRST_M_INDEX + slot;
  if (!set.HasCompressed(index)) return nullptr;
  return &set.CompressedBytes(index);
}
