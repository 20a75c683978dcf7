#pragma once
// The document's file lifecycle: loading a .tvn or .kmn chart into the document and saving it
// with its companions. The formats themselves (ChartFormats.h) only turn bytes into a chart and
// back; here the chart read whole replaces the document's, the sound library is fetched and the
// pages are told. A failed load changes nothing and says why.

#include <cstdint>
#include <string>

#include "FileFormat.h"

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
  // Why the last load or save failed (empty after a success).
  FormatError lastError{};
  // The last chart loaded ends early: it holds only what could be read.
  bool lastLoadDamaged = false;
};

// Pre-save check: copies the form's fields into the header; false (with a "Caution" message)
// when one is missing.
bool PreSaveCheck(CBeatDeskDoc& doc, ChartFileContext& ctx);
// Save chart: the companions first when `withSoundLibrary`, then the chart file. The header
// fields the file records (versions, writer mark, library name, layout) are set on the
// document's chart first, so the chart and the file's header agree; the entries are left as
// they are (the writer leaves out notes beyond shortened cells).
bool SaveChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load chart (.tvn). True when the chart was read; on failure the document is unchanged and the
// user is told why.
bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load old chart (.kmn), likewise.
bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx);
