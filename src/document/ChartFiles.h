#pragma once
// The document's file lifecycle: loading a .tvn or .kmn chart into the document and saving it
// with its companions. The formats themselves (ChartFormats.h) only turn bytes into a chart and
// back; here the chart read whole replaces the document's, the sound library is fetched and the
// pages are told. A failed load changes nothing and says why.

#include <cstdint>
#include <string>

#include "FileFormat.h"
#include "PathListFile.h"

class AtomicFile;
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

// A sound library that a save can write as part of a set: the library goes into a temporary file
// the save hands it and, with its path list, replaces its file together with the chart (see
// ReplaceSet). The
// sample side's library implements it beside SoundLibraryPort and hands itself out through
// SoundLibraryPort::StagedWriter; a port that hands out none has its library saved on its own,
// before the chart.
class StagedLibraryWriter {
 public:
  virtual ~StagedLibraryWriter() = default;
  // Writes the whole library into `out` and replaces nothing. False when it could not be
  // written (the writer has said why).
  virtual bool WriteSoundLibraryInto(AtomicFile& out, bool scrambled) = 0;
  // The library written last is now the one on disk.
  virtual void SoundLibraryReplaced() = 0;
  // The path list that goes with the library, saved in the same set: its bytes, or, when some
  // sample has no storable path (`missing`), none (the set then removes the old list).
  virtual PathListImage StagedPathList() = 0;
  // The set holding `list` is on disk: writes its report and says what a missing path means.
  virtual void PathListReplaced(const PathListImage& list) = 0;
};

// Where saves keep the files they replace (earlier versions). The editor gives one; tools keep
// none.
class SaveHistoryPort {
 public:
  virtual ~SaveHistoryPort() = default;
  // Keeps the chart file about to be replaced, and its library when `libraryPath` names one
  // (empty: a save without the library). Returns what Forget needs (empty: nothing was kept).
  virtual std::string Keep(const std::string& chartPath, const std::string& libraryPath) = 0;
  // The save failed after Keep: the files it replaces are still in place, the copy goes.
  virtual void Forget(const std::string& kept) = 0;
  // Why a Keep could not keep the version it should have (the history folder is read-only or
  // full...), the first time only: a save goes on without its version, and says so once. Empty
  // when every version was kept or the reason was given before.
  virtual std::string TakeKeepProblem() { return {}; }
};

// Everything a load or save works with besides the document.
struct ChartFileContext {
  Prompter& prompter;
  SoundLibraryPort& sound;
  InfoForm& info;
  ChartPagesPort* pages = nullptr;     // optional
  SaveHistoryPort* history = nullptr;  // optional: saves keep what they replace
  // Why the last load or save failed (empty after a success).
  FormatError lastError{};
  // The last chart loaded ends early: it holds only what could be read.
  bool lastLoadDamaged = false;
};

// Pre-save check: copies the form's fields into the header; false (with a "Caution" message)
// when one is missing.
bool PreSaveCheck(CBeatDeskDoc& doc, ChartFileContext& ctx);
// Save chart: with `withSoundLibrary` the chart and its sound library are written completely
// into temporary files first and then replace their files as a pair (when the chart cannot
// replace its file the old library is put back); the sample path list follows. The header
// fields the file records (versions, writer mark, library name, layout) are set on the
// document's chart first, so the chart and the file's header agree; the entries are left as
// they are (the writer leaves out notes beyond shortened cells). The files replaced are kept
// first when the context has a history.
bool SaveChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load chart (.tvn). True when the chart was read; on failure the document is unchanged and the
// user is told why. A pair save of this chart that was cut off is finished or undone first.
bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx);
// Load old chart (.kmn), likewise.
bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx);
