// Loading charts into the document and saving them: the formats read and write bytes, this file
// decides what happens to the document, its companions and the pages around it.

#include <cmath>

#include "AtomicFile.h"
#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "ChartFormats.h"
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

bool LoadChart(CBeatDeskDoc& doc, const std::string& path, bool withSoundLibrary, ChartFileContext& ctx) {
  ctx.lastError = FormatError{};
  // A pair save of this chart cut off midway is undone (or its leftovers cleared) first; only
  // the library and the journal files can change, never the chart.
  if (withSoundLibrary && !CompanionBase(path).empty())
    RepairPair(DirectoryPart(path) + CompanionBase(path) + ".tvm", path);
  ctx.lastLoadDamaged = false;
  Chart chart;
  FormatError error;
  FileImage bytes;
  TvnReadReport report;
  if (!ReadWholeFile(path, bytes, error) ||
      !TvnFormat().Read(bytes.data.get(), bytes.size, chart, error, &report))
    return Fail(ctx, path, "open", std::move(error));
  ctx.lastLoadDamaged = report.truncated;
  if (report.truncated) {
    // What could be read is shown with counts of its own, and the user knows the rest is gone.
    chart.Recount();
    ctx.prompter.ShowMessage("The file " + path + " ends early: " + std::to_string(report.blocksRead) +
                                 " of " + std::to_string(report.blocksClaimed) +
                                 " note blocks could be read (" + std::to_string(report.levelsRead) +
                                 " of 3 levels whole). Saving it keeps only " + "what was read.",
                             "Caution", MessageIcon::Warning);
  }

  if (ctx.pages) ctx.pages->ResetSettingsPage();
  doc.ReplaceChart(std::move(chart), path);
  ShowPictures(doc.GetChart(), ctx);

  if (withSoundLibrary) {
    const ChartHeader& h = doc.m_header;
    const std::string libraryName = h.SoundLibraryName();
    const uint16_t tenths = VersionTenths(h.FormatVersion());
    if (tenths >= 20) {
      ctx.sound.LoadSoundLibrary(DirectoryPart(path) + libraryName, ChartUsesScrambledLibrary(h));
    } else if (tenths <= 15) {
      ctx.sound.LoadOldSoundLibrary(libraryName);
      const std::string music =
          (libraryName.size() >= 4 ? libraryName.substr(0, libraryName.size() - 4) : std::string()) + ".mp3";
      ctx.sound.ClearCompressedCatalogue();
      ctx.sound.RegisterCompressed(0, music);
    }
  }
  FinishChartLoad(doc, ctx);
  return true;
}

bool LoadOldChart(CBeatDeskDoc& doc, const std::string& path, ChartFileContext& ctx) {
  ctx.lastError = FormatError{};
  OldChart old;
  FormatError error;
  FileImage bytes;
  if (!ReadWholeFile(path, bytes, error)) {
    ctx.prompter.ShowMessage("Cannot open the file " + path + ".", "Error", MessageIcon::Error);
    ctx.lastError = std::move(error);
    return false;
  }
  if (!KmnFormat().Read(bytes.data.get(), bytes.size, old, error)) {
    if (error.reason == KmnFormat::NOT_KMN || error.reason == KmnFormat::BAD_VERSION) {
      ctx.prompter.ShowMessage(error.reason, "Error",
                               error.reason == KmnFormat::NOT_KMN ? MessageIcon::Error : MessageIcon::None);
      ctx.lastError = std::move(error);
      return false;
    }
    return Fail(ctx, path, "open", std::move(error));
  }

  if (ctx.pages) ctx.pages->ResetSettingsPage();
  const std::string folder = DirectoryPart(path);
  ctx.sound.LoadOldSoundLibrary(folder + old.libraryName);
  ctx.sound.ClearCompressedCatalogue();
  KmnFormat::PlaceMusicNote(old, ctx.sound.RegisterCompressed(0, folder + old.musicName));
  doc.ReplaceChart(std::move(old.chart), FileNamePart(path));
  FinishChartLoad(doc, ctx);
  return true;
}
