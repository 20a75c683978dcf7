#include "OpenFormatCommands.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include "BmeWriter.h"
#include "BmsImport.h"
#include "EditorSession.h"
#include "FormatRegistry.h"
#include "OpenFormats.h"
#include "PathUtil.h"
#include "RawFile.h"
#include "TextCodec.h"

namespace {
constexpr size_t MAX_IMPORT_FILES = LEVEL_COUNT;
// The progress window's scale: the share of the samples read, in thousandths.
constexpr size_t PROGRESS_STEPS = 1000;

bool IsOpenFormat(const SongFormat* format) {
  return dynamic_cast<const BmsSongFormat*>(format) || dynamic_cast<const BmsonSongFormat*>(format);
}

// Where a change landed, or where it came from when it landed nowhere in particular.
std::string ChangeMessage(const BmsChange& c) {
  std::string where = FileNamePart(c.source);
  if (c.measure >= 0) where += ", measure " + std::to_string(c.measure);
  if (!c.channel.empty()) where += ", channel " + c.channel;
  return where + ": " + BmsChangeText(c);
}

// The name the exported files take: the chart's file name, else its title, else "chart".
std::string ExportBaseName(const CBeatDeskDoc& doc) {
  std::string base = FileNamePart(doc.m_szChartPath);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  if (base.empty()) base = SafeName(Cp949ToUtf8(doc.GetChart().m_header.Title()));
  return base.empty() ? "chart" : base;
}
}  // namespace

OpenFormatCommands::OpenFormatCommands(EditorSession& session, FileDialogPort& dialogs)
    : m_session(session), m_dialogs(dialogs) {}

std::string OpenFormatCommands::ImportFilter() {
  std::string all, each;
  for (const auto& f : FormatRegistry::Standard().Formats()) {
    if (!IsOpenFormat(f.get())) continue;
    each += f->FilterEntry();
    for (const std::string& e : f->Extensions()) all += (all.empty() ? "*." : ";*.") + e;
  }
  return "Open keysound charts ( " + all + " )|" + all + "|" + each;
}

ImportOutcome OpenFormatCommands::Import() {
  DocumentCommands& commands = m_session.Commands();
  commands.Stop();
  ImportOutcome outcome;
  outcome.cancelled = true;
  if (!commands.ConfirmDiscard("Would you like to save file?")) return outcome;
  FileDialogRequest request{ImportFilter(), "bms", "", false, "Import"};
  const std::vector<std::string> paths = m_dialogs.AskOpenFiles(request);
  if (paths.empty()) return outcome;
  return ImportCharts(paths);
}

ImportOutcome OpenFormatCommands::ImportCharts(const std::vector<std::string>& paths) {
  m_session.Commands().Stop();
  ImportOutcome outcome;
  outcome.sources = paths;
  if (paths.empty() || paths.size() > MAX_IMPORT_FILES) {
    outcome.error = "choose one to three charts: they become the levels Easy, Normal and Hard";
    return outcome;
  }
  // Each file through the registry: only the open formats are imported (the game's own charts
  // are opened).
  for (const std::string& path : paths) {
    const FileChoice choice = FormatRegistry::Standard().ForReading(path);
    if (!choice) {
      outcome.error = choice.reason;
      return outcome;
    }
    if (!IsOpenFormat(choice.format)) {
      outcome.error = FileNamePart(path) + " is a chart of this game (" + choice.format->Name() + "): open it instead";
      return outcome;
    }
  }

  BmsImportOptions options;
  options.rateFolder = m_session.Doc().m_szWorkDir.empty() ? std::string(".") : m_session.Doc().m_szWorkDir;
  m_progress->Begin("Import…", PROGRESS_STEPS);
  const std::string label = FileNamePart(paths.front());
  options.progress = [&](double done) {
    return m_progress->Step(static_cast<size_t>(std::clamp(done, 0.0, 1.0) * PROGRESS_STEPS), label);
  };
  BmsImportResult result;
  std::string error;
  const bool read = ImportOpenCharts(paths, options, result, error);
  m_progress->End();
  if (!read) {
    outcome.cancelled = error == BMS_IMPORT_CANCELLED;
    if (!outcome.cancelled) outcome.error = error;
    return outcome;
  }
  // The silent sample is written beside the first chart so the path list names a file; where
  // that folder takes no file, the sound library keeps the sample's bytes.
  if (result.silenceUsed && !WriteImportCompanions(result, error)) outcome.silenceNotWritten = error;

  TakeSong(result, outcome);
  outcome.imported = true;
  outcome.changes = std::move(result.changes);
  if (m_checkList) {
    std::vector<CheckListRow> rows;
    for (const BmsChange& c : outcome.changes) rows.push_back({c.code, ChangeMessage(c), c.level, c.cell});
    m_checkList->ShowCheckListRows(IMPORT_SOURCE, rows);
  }
  return outcome;
}

void OpenFormatCommands::TakeSong(BmsImportResult& result, ImportOutcome& outcome) {
  DocumentCommands& commands = m_session.Commands();
  SoundLibraryPort& library = m_session.Library();
  // An empty chart first (the pages, the samples, the view back to their start), then the song.
  commands.StartNewChart();
  for (const SongSample& s : result.song.samples) {
    const bool wav = s.form == SampleForm::WAV;
    const bool taken = wav ? library.RegisterWavBytes(s.slot, s.name, s.bytes, s.sourcePath)
                           : library.RegisterCompressed(s.slot, s.sourcePath);
    ++(wav ? outcome.wavSamples : outcome.compressedSamples);
    if (!taken)
      outcome.samplesNotTaken.push_back(std::string(wav ? "W" : "M") + "-slot " + std::to_string(s.slot) + ": " +
                                        Cp949ToUtf8(s.name));
  }
  m_session.Samples().ShowSamplePage(SampleCatalogues::WAV_PAGE);
  m_session.Samples().SelectWav(0);
  for (const BmsImportLevel& l : result.levels) outcome.notes += l.notes;

  CBeatDeskDoc& doc = m_session.Doc();
  doc.ReplaceChart(std::move(result.song.chart), std::string());
  InfoPages& pages = m_session.Pages();
  pages.RefreshFromDocument();
  pages.WriteSongNumberAndBpm();
  pages.InfoFormChanged();
  pages.RedrawChartView();
  // A new chart that holds the import: it has unsaved changes until it is saved under a name.
  commands.MarkModified();
  commands.UpdateStatusText();
}

ExportOutcome OpenFormatCommands::ExportBms() {
  m_session.Commands().Stop();
  const std::optional<std::string> folder = m_dialogs.AskFolder("Export BMS");
  if (!folder) {
    ExportOutcome outcome;
    outcome.cancelled = true;
    return outcome;
  }
  return ExportBmsTo(*folder);
}

ExportOutcome OpenFormatCommands::ExportBmsTo(const std::string& folder) {
  ExportOutcome outcome;
  outcome.folder = folder;
  const CBeatDeskDoc& doc = m_session.Doc();
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    outcome.error = folder + ": " + SystemErrorText(errno);
    return outcome;
  }
  if (!S_ISDIR(st.st_mode)) {
    outcome.error = folder + ": not a folder";
    return outcome;
  }
  bool empty = true;
  for (int l = 0; l < LEVEL_COUNT; ++l) empty = empty && IsEmptyLevel(doc.GetChart(), l);
  if (empty) {
    outcome.error = "the chart holds no notes";
    return outcome;
  }
  Song song;
  song.chart = doc.GetChart();
  song.samples = m_session.Library().SongSamples();
  // The chart's own files and its samples' sources are never written over.
  std::vector<std::string> inputs;
  if (!doc.m_szChartPath.empty()) inputs.push_back(doc.m_szChartPath);
  for (const SongSample& s : song.samples)
    if (!s.sourcePath.empty()) inputs.push_back(s.sourcePath);
  BmeExportResult result;
  std::string error;
  if (!ExportBme(song, folder, ExportBaseName(doc), -1, inputs, result, error)) {
    outcome.error = error;
    outcome.written = std::move(result.written);
    return outcome;
  }
  outcome.exported = true;
  outcome.written = std::move(result.written);
  outcome.losses = std::move(result.losses);
  return outcome;
}
