#pragma once
// Reading and writing charts: the .tvn chart file (read and write) and the older .kmn chart
// (read). Both readers replace the whole chart; the writer replaces the chart file atomically.

#include <cstdint>
#include <string>

class CBeatDeskDoc;
class Prompter;
class SoundLibraryPort;
struct InfoForm;

// The windows a load or save touches, as far as the chart files need them. Defaults do nothing.
class ChartPagesPort {
public:
  virtual ~ChartPagesPort() = default;
  // The settings page goes back to Easy and 1X and its image buttons to their captions.
  virtual void ResetSettingsPage() {}
  virtual void MarkSongImagePresent() {}
  virtual void MarkSmallImagePresent() {}
  // The information form changed (the page re-reads it).
  virtual void InfoFormChanged() {}
  virtual void RedrawChartView() {}
};

// Everything a load or save works with besides the document.
struct ChartFileContext {
  Prompter& prompter;
  SoundLibraryPort& sound;
  InfoForm& info;
  ChartPagesPort* pages = nullptr;  // optional
};

// The value the writer stores at header offset 76 for a chart, and that the reader checks to
// tell a chart with a scrambled library from one with a plain library.
uint32_t WriterMarkFor(const CBeatDeskDoc& doc);

// Pre-save check: copies the form's fields into the header; false (with a "Caution" message)
// when one is missing.
bool PreSaveCheck(CBeatDeskDoc& doc, ChartFileContext& ctx);
// Save chart: the companions first when `withSoundLibrary`, then the chart file.
bool SaveChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load chart (.tvn). True when the chart was read.
bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load old chart (.kmn).
bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx);
