// Loading charts into the document and saving them: the formats read and write bytes, this file
// decides what happens to the document, its companions and the pages around it.

#include <cctype>
#include <cmath>

#include "AtomicFile.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartFormats.h"
#include "FormatRegistry.h"
#include "FormatVersion.h"
#include "InfoForm.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"
#include "TextCodec.h"
#include "TvnSave.h"

namespace {

bool Refuse(ChartFileContext& ctx, const std::string& text) {
  ctx.lastError = FormatError{text};
  ctx.prompter.ShowMessage(text, "Caution", MessageIcon::None);
  return false;
}

bool Fail(ChartFileContext& ctx, const std::string& path, const char* verb, FormatError error) {
  ctx.prompter.ShowMessage(std::string("Cannot ") + verb + " the file " + path + ": " + error.Text() + ".",
                           "Error", MessageIcon::Error);
  ctx.lastError = std::move(error);
  return false;
}

// The steps after a chart replaced the document's: the pages show it and the view redraws.
void FinishChartLoad(CBeatDeskDoc& doc, ChartFileContext& ctx) {
  ctx.info.RefreshFromDocument(doc);
  ctx.info.WriteSongNumberAndBpm(doc);
  if (ctx.pages) {
    ctx.pages->InfoFormChanged();
    ctx.pages->RedrawChartView();
  }
}

void ShowPictures(const Chart& chart, ChartFileContext& ctx) {
  if (!ctx.pages) return;
  if (!chart.m_pSongImage.empty()) ctx.pages->MarkSongImagePresent();
  if (!chart.m_pSmallImage.empty()) ctx.pages->MarkSmallImagePresent();
}

}  // namespace

bool PreSaveCheck(CBeatDeskDoc& doc, ChartFileContext& ctx) {
  // The header is the page's one source: the check reads it as the page has typed it.
  ChartHeader& h = doc.m_header;
  h.SetSignature("tvn");
  if (h.Genre() < 0 || h.Genre() >= GENRE_COUNT) return Refuse(ctx, "Please choose the category.");
  if (h.Bpm() == 0.0f) return Refuse(ctx, "Please input BPM.");
  if (h.Title().empty()) return Refuse(ctx, "Please input a music Name.");
  if (h.Artist().empty()) return Refuse(ctx, "Please input the song to producer.");
  if (h.Editor().empty()) return Refuse(ctx, "Please input the note to manufacture the person.");
  if (h.NoteCount(0) == 0) return Refuse(ctx, "After the hypothesis note please store up.");
  return true;
}

namespace {
// A save went on without keeping the version it replaced: said once, the first time.
bool SavedWithoutVersion(ChartFileContext& ctx, const std::string& path) {
  const std::string problem = ctx.history ? ctx.history->TakeKeepProblem() : std::string();
  if (!problem.empty())
    ctx.prompter.ShowMessage("The chart " + path + " was saved, but the version it replaced could not be kept "
                                 "among the earlier versions (" + problem + "). Later saves go on without them.",
                             "Caution", MessageIcon::Warning);
  return true;
}

// Replaces the chart alone, keeping the version it replaces first.
bool ReplaceChartFile(AtomicFile& chart, ChartFileContext& ctx) {
  const std::string kept = ctx.history ? ctx.history->Keep(chart.Target(), std::string()) : std::string();
  if (chart.Commit()) return SavedWithoutVersion(ctx, chart.Target());
  if (ctx.history) ctx.history->Forget(kept);
  return Fail(ctx, chart.Target(), "save", FormatError{chart.Error()});
}

// Replaces the library, its path list and the chart as one set, keeping the versions of the
// chart and the library first.
bool ReplaceChartSet(const std::vector<SetMember>& companions, AtomicFile& chart, ChartFileContext& ctx) {
  std::vector<std::string> names;
  for (const SetMember& m : companions) names.push_back(m.target);
  RepairSet(names, chart.Target());  // the version kept is a matching set
  const std::string library = companions.front().target;
  const std::string kept = ctx.history ? ctx.history->Keep(chart.Target(), library) : std::string();
  const PairOutcome outcome = ReplaceSet(companions, chart);
  if (outcome.replaced) return SavedWithoutVersion(ctx, chart.Target());
  if (ctx.history) ctx.history->Forget(kept);
  const std::string what = outcome.firstRestored
                               ? "the sound library " + library + " was put back as it was"
                               : "neither it nor its sound library changed";
  ctx.prompter.ShowMessage("Cannot save the file " + chart.Target() + ": " + outcome.error +
                               ". The chart on disk is the one saved before; " + what + ".",
                           "Error", MessageIcon::Error);
  ctx.lastError = FormatError{outcome.error + " (" + what + ")"};
  return false;
}
}  // namespace

bool SaveChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx) {
  ctx.lastError = FormatError{};
  if (!PreSaveCheck(doc, ctx)) return false;

  const std::string dir = DirectoryPart(path);
  const std::string base = CompanionBase(path);
  const std::string libraryName = base + ".tvm";
  if (withSoundLibrary) {
    const std::string refusal = CompanionNameRefusal(path);
    if (!refusal.empty()) return Refuse(ctx, refusal);
  }
  // A library port that cannot write into a pair saves its library on its own, first.
  StagedLibraryWriter* staged = withSoundLibrary ? ctx.sound.StagedWriter() : nullptr;
  if (withSoundLibrary && !staged && !ctx.sound.SaveSoundLibrary(dir + libraryName, true)) {
    ctx.lastError = FormatError{"the sound library " + dir + libraryName + " was not written"};
    return false;
  }
  PrepareHeaderForSave(doc.MutableChart(), path, withSoundLibrary ? libraryName : std::string());

  std::vector<uint8_t> bytes;
  FormatError error;
  if (!TvnFormat().Write(doc.GetChart(), bytes, error)) return Fail(ctx, path, "save", std::move(error));
  AtomicFile chart;
  if (!chart.Stage(path, bytes.data(), bytes.size())) return Fail(ctx, path, "save", FormatError{chart.Error()});

  if (staged) {
    AtomicFile library;
    if (!library.Open(dir + libraryName))
      return Fail(ctx, dir + libraryName, "save", FormatError{library.Error()});
    if (!staged->WriteSoundLibraryInto(library, true)) {
      ctx.lastError = FormatError{"the sound library " + dir + libraryName + " was not written"};
      return false;
    }
    // The path list goes with them: a list that cannot be complete removes the old one, which
    // would name files the samples no longer come from.
    const PathListImage list = staged->StagedPathList();
    AtomicFile pathList;
    const std::string listPath = PathListPathFor(path);
    if (list.missing == 0 && !pathList.Stage(listPath, list.bytes.data(), list.bytes.size()))
      return Fail(ctx, listPath, "save", FormatError{pathList.Error()});
    const std::vector<SetMember> companions{{dir + libraryName, &library},
                                            {listPath, list.missing == 0 ? &pathList : nullptr}};
    if (!ReplaceChartSet(companions, chart, ctx)) return false;
    staged->SoundLibraryReplaced();
    staged->PathListReplaced(list);
  } else if (!ReplaceChartFile(chart, ctx)) {
    return false;
  } else if (withSoundLibrary) {
    ctx.sound.SaveSamplePathList(PathListPathFor(path));
  }
  doc.m_szChartPath = path;
  return true;
}

namespace {
// Reads the chart at `path` with `format` into the document, then fetches the samples the song
// names (with `withSoundLibrary`).
bool LoadSong(CBeatDeskDoc& doc, const std::string& path, const SongFormat& format, bool withSoundLibrary,
              ChartFileContext& ctx) {
  // A pair save of this chart cut off midway is undone (or its leftovers cleared) first; only
  // the library and the journal files can change, never the chart. Only formats that write
  // leave pairs behind.
  if (withSoundLibrary && format.CanWrite() && *format.LibraryExtension() && !CompanionBase(path).empty())
    RepairSet({DirectoryPart(path) + CompanionBase(path) + "." + format.LibraryExtension(), PathListPathFor(path)},
              path);
  Song song;
  FormatError error;
  SongReadReport report;
  if (!format.ReadFile(path, song, error, &report)) {
    if (!format.RefusalStandsAlone(error)) return Fail(ctx, path, "open", std::move(error));
    ctx.prompter.ShowMessage(error.reason, "Error", MessageIcon::Error);
    ctx.lastError = std::move(error);
    return false;
  }
  ctx.lastLoadDamaged = report.truncated;
  if (report.truncated) {
    // What could be read is shown with counts of its own, and the user knows the rest is gone.
    song.chart.Recount();
    ctx.prompter.ShowMessage("The file " + path + " ends early: " + std::to_string(report.blocksRead) +
                                 " of " + std::to_string(report.blocksClaimed) +
                                 " note blocks could be read (" + std::to_string(report.levelsRead) +
                                 " of 3 levels whole). Saving it keeps only " + "what was read.",
                             "Caution", MessageIcon::Warning);
  }
  if (ctx.pages) ctx.pages->ResetSettingsPage();
  if (withSoundLibrary && !song.library.refusal.empty()) {
    std::string text = song.library.refusal + ".";
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    ctx.prompter.ShowMessage(text, "Caution", MessageIcon::Warning);
  }

  // The old library and the samples named one by one do not look at the document's chart; the
  // format may place notes that depend on whether they loaded.
  std::vector<bool> fetched(song.samples.size(), false);
  if (withSoundLibrary) {
    if (song.library.kind == SongLibraryKind::OLD_LIBRARY) ctx.sound.LoadOldSoundLibrary(song.library.path);
    if (!song.samples.empty()) ctx.sound.ClearCompressedCatalogue();
    // A song without a library brings its WAV samples along (an open-format chart): they are
    // the W page.
    if (song.library.kind == SongLibraryKind::NONE && !song.samples.empty()) ctx.sound.ClearWavCatalogue();
    // The sample side takes OGG/MP3 files by path, WAV samples as the format read them.
    for (size_t i = 0; i < song.samples.size(); ++i) {
      const SongSample& s = song.samples[i];
      if (s.form != SampleForm::WAV)
        fetched[i] = ctx.sound.RegisterCompressed(s.slot, s.sourcePath);
      else if (!s.bytes.empty())
        fetched[i] = ctx.sound.RegisterWavBytes(s.slot, s.name, s.bytes, s.sourcePath);
    }
  }
  format.SamplesFetched(song, fetched);

  // The library is read as the chart's version says; a chart that names none takes the
  // library's.
  if (withSoundLibrary && song.library.kind == SongLibraryKind::LIBRARY) {
    float version = song.chart.m_header.FormatVersion();
    ctx.sound.LoadSoundLibrary(song.library.path, song.library.scrambled, version);
    song.chart.m_header.SetFormatVersion(version);
  }
  // A chart of a read-only format keeps only its file name: no save can write over it.
  doc.ReplaceChart(std::move(song.chart), format.CanWrite() ? path : FileNamePart(path));
  ShowPictures(doc.GetChart(), ctx);
  FinishChartLoad(doc, ctx);
  return true;
}
}  // namespace

bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx) {
  ctx.lastError = FormatError{};
  ctx.lastLoadDamaged = false;
  const FileChoice choice = FormatRegistry::Standard().ForReading(path);
  if (!choice) {
    ctx.prompter.ShowMessage(choice.reason, "Error", MessageIcon::Error);
    ctx.lastError = FormatError{choice.reason};
    return false;
  }
  return LoadSong(doc, path, *choice.format, withSoundLibrary, ctx);
}

bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx) {
  return LoadChart(doc, path, true, ctx);
}
