#pragma once
// The sample pane's model as the chart view sees it.

#include "SampleCatalogues.h"
#include "SampleListPort.h"

class CatalogueSampleList : public SampleListPort {
 public:
  explicit CatalogueSampleList(SampleCatalogues& catalogues) : m_catalogues(catalogues) {}
  std::string SampleDisplayName(int slot, int page) const override {
    return m_catalogues.SampleDisplayName(slot, page, std::string());
  }
  void MoveSlotSelection(int delta) override { m_catalogues.MoveSlotSelection(delta); }

 private:
  SampleCatalogues& m_catalogues;
};
