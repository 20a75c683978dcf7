#pragma once
// The sample the user writes with: the selected row of the active sample page. The sample
// catalogue implements it; the document only reads it to build new note words.

constexpr int SAMPLE_PAGE_WAV = 0;         // W-slots (WAV)
constexpr int SAMPLE_PAGE_COMPRESSED = 1;  // M-slots (OGG/MP3)

class SampleSelection {
 public:
  virtual ~SampleSelection() = default;
  // The selected slot of the active page (0-based), or -1 when nothing is selected.
  virtual int SelectedSlot() const = 0;
  // SAMPLE_PAGE_WAV or SAMPLE_PAGE_COMPRESSED.
  virtual int ActiveSamplePage() const = 0;
};
