// Loading charts into the document and saving them: the formats read and write bytes, this file
// decides what happens to the document, its companions and the pages around it.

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

// The companion base name: the file name up to its first underscore, or without its extension.
std::string CompanionBase(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore != std::string::npos) return name.substr(0, underscore);
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

// The number after the first underscore of the file name (stage_3.tvn gives 3; 0 without one).
uint32_t FileNameSuffixNumber(const std::string& path) {
  const std::string name = FileNamePart(path);
  const auto underscore = name.find('_');
  if (underscore == std::string::npos) return 0;
  std::string rest = name.substr(underscore + 1);
  rest = rest.size() >= 4 ? rest.substr(0, rest.size() - 4) : std::string();
  uint32_t n = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    n = n * 10 + static_cast<uint32_t>(c - '0');
  }
  return n;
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
// Replaces the chart alone, keeping the version it replaces first.
bool ReplaceChartFile(AtomicFile& chart, ChartFileContext& ctx) {
  const std::string kept = ctx.history ? ctx.history->Keep(chart.Target(), std::string()) : std::string();
  if (chart.Commit()) return true;
  if (ctx.history) ctx.history->Forget(kept);
  return Fail(ctx, chart.Target(), "save", FormatError{chart.Error()});
}

// Replaces the library and the chart as a pair, keeping the versions they replace first.
bool ReplaceChartAndLibrary(AtomicFile& library, AtomicFile& chart, ChartFileContext& ctx) {
  RepairPair(library.Target(), chart.Target());  // the version kept is a matching pair
  const std::string kept = ctx.history ? ctx.history->Keep(chart.Target(), library.Target()) : std::string();
  const PairOutcome outcome = ReplacePair(library, chart);
  if (outcome.replaced) return true;
  if (ctx.history) ctx.history->Forget(kept);
  const std::string what = outcome.firstRestored
                               ? "the sound library " + library.Target() + " was put back as it was"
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
  ChartHeader& h = doc.m_header;

  const std::string dir = DirectoryPart(path);
  const std::string base = CompanionBase(path);
  const std::string libraryName = base + ".tvm";
  if (withSoundLibrary) {
    if (base.empty())
      return Refuse(ctx,
                    "The file name needs a name before its first underscore or its extension: the sound "
                    "library is named after it.");
    // The header's library field holds 31 bytes; a longer name could not be found again.
    if (libraryName.size() > ChartHeader::SOUND_LIBRARY_NAME_WIDTH - 1)
      return Refuse(ctx,
                    "The file name is too long for its sound library: use at most 27 characters "
                    "before the first underscore or the extension.");
  }
  // A library port that cannot write into a pair saves its library on its own, first.
  StagedLibraryWriter* staged = withSoundLibrary ? ctx.sound.StagedWriter() : nullptr;
  if (withSoundLibrary && !staged && !ctx.sound.SaveSoundLibrary(dir + libraryName, true)) {
    ctx.lastError = FormatError{"the sound library " + dir + libraryName + " was not written"};
    return false;
  }
  if (withSoundLibrary) h.SetSoundLibraryName(libraryName);

  // A version typed on the page is stored in the file's form at once and kept; one read from an
  // older or foreign file is brought to that form as the page shows it. Every other header value
  // is written as the chart holds it.
  if (!IsStoredFormatVersion(h.FormatVersion()))
    h.SetFormatVersion(StoredFormatVersion(BoxNumber(FormatVersionText(h.FormatVersion()))));
  h.SetWriterMark(SCRAMBLED_LIBRARY_MARK);
  h.SetSongId(h.SongId() | (FileNameSuffixNumber(path) << 16));
  TvnFormat::StoreLayout(doc.MutableChart());

  std::vector<uint8_t> bytes;
  FormatError error;
  if (!TvnFormat().Write(doc.GetChart(), bytes, error)) return Fail(ctx, path, "save", std::move(error));
  AtomicFile chart;
  if (!chart.Open(path) || chart.File().Write(bytes.data(), bytes.size()) != bytes.size() || !chart.Finish())
    return Fail(ctx, path, "save",
                FormatError{chart.Error().empty() ? "the file could not be written" : chart.Error()});

  if (staged) {
    AtomicFile library;
    if (!library.Open(dir + libraryName))
      return Fail(ctx, dir + libraryName, "save", FormatError{library.Error()});
    if (!staged->WriteSoundLibraryInto(library, true)) {
      ctx.lastError = FormatError{"the sound library " + dir + libraryName + " was not written"};
      return false;
    }
    if (!ReplaceChartAndLibrary(library, chart, ctx)) return false;
    staged->SoundLibraryReplaced();
  } else if (!ReplaceChartFile(chart, ctx)) {
    return false;
  }
  if (withSoundLibrary) ctx.sound.SaveSamplePathList(dir + base + ".tsp");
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
    RepairPair(DirectoryPart(path) + CompanionBase(path) + "." + format.LibraryExtension(), path);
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

  // The old library and the samples named one by one do not look at the document's chart; the
  // format may place notes that depend on whether they loaded.
  std::vector<bool> fetched(song.samples.size(), false);
  if (withSoundLibrary) {
    if (song.library.kind == SongLibraryKind::OLD_LIBRARY) ctx.sound.LoadOldSoundLibrary(song.library.path);
    if (!song.samples.empty()) ctx.sound.ClearCompressedCatalogue();
    // The sample side takes OGG/MP3 files by path; no format names a WAV sample on its own.
    for (size_t i = 0; i < song.samples.size(); ++i)
      if (song.samples[i].form != SampleForm::WAV)
        fetched[i] = ctx.sound.RegisterCompressed(song.samples[i].slot, song.samples[i].sourcePath);
  }
  format.SamplesFetched(song, fetched);

  // A chart of a read-only format keeps only its file name: no save can write over it.
  doc.ReplaceChart(std::move(song.chart), format.CanWrite() ? path : FileNamePart(path));
  ShowPictures(doc.GetChart(), ctx);
  // The sound library reads the chart's version from the document: it comes after the chart.
  if (withSoundLibrary && song.library.kind == SongLibraryKind::LIBRARY)
    ctx.sound.LoadSoundLibrary(song.library.path, song.library.scrambled);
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
