// The file lifecycle of the command layer: New, Open, Save, Save As, open by path, Close and
// the two library commands.

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "InfoPages.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SampleCatalogues.h"
#include "SoundLibrary.h"

namespace {
const FileDialogRequest OPEN_CHART_DIALOG{
    "Music Files ( *.tvn )|*.tvn|Old Mudic Files ( *.kmn )|*.kmn|TVM Files(*.tvm)|*.tvm|", "tvn", "*.tvn",
    true};
const FileDialogRequest OPEN_LIBRARY_DIALOG{"Tarvo Music Files (*.tvm)|*.tvm||", "tvm", "", false};
const FileDialogRequest OPEN_OLD_LIBRARY_DIALOG{"KipSound Library Files (*.ksl)|*.ksl||", "ksl", "", false};

std::string LowerExtension(const std::string& path) { return LowerAscii(ExtensionPart(path)); }
}  // namespace

DocumentCommands::DocumentCommands(CommandContext ctx)
    : m_ctx(ctx), m_fileCtx{ctx.prompter, ctx.library, ctx.pages.Form(), &ctx.pages} {}

bool DocumentCommands::HoldsWork() const {
  for (int level = 0; level < LEVEL_COUNT; ++level)
    if (m_ctx.doc.m_header.EventCount(level) != 0) return true;
  return false;
}

bool DocumentCommands::IsModified() const { return HoldsWork(); }

void DocumentCommands::MarkModified() {}

ChartViewPort* DocumentCommands::ViewPort() const { return m_ctx.doc.ViewPort(); }

void DocumentCommands::AskToSave(const char* question) {
  if (HoldsWork() && m_ctx.prompter.AskYesNo(question, APP_CAPTION)) Save();
}

void DocumentCommands::New() {
  Stop();
  m_ctx.doc.m_bWithSoundLibrary = true;
  AskToSave("Would you like to save file?");
  m_ctx.doc.ResetChart();
  m_ctx.pages.ResetPages();
  m_ctx.samples.ClearAllSamples();
  m_ctx.pages.WriteSongNumberAndBpm();
  if (ChartViewPort* view = ViewPort()) view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
  UpdateStatusText();
}

bool DocumentCommands::LoadChartFile(const std::string& path, bool withSoundLibrary) {
  const bool loaded = LoadChart(m_ctx.doc, path, withSoundLibrary, m_fileCtx);
  UpdateStatusText();
  return loaded;
}

bool DocumentCommands::LoadLibraryAlone(const std::string& path) {
  // Version 0 lets the library's own signature decide how its WAV data is read.
  m_ctx.doc.m_header.SetFormatVersion(0.0f);
  const bool loaded = m_ctx.library.LoadSoundLibrary(path, true);
  UpdateStatusText();
  return loaded;
}

void DocumentCommands::Open() {
  Stop();
  AskToSave("Would you like to save file?");
  const auto path = m_ctx.dialogs.AskOpenFile(OPEN_CHART_DIALOG);
  if (!path) return;
  m_ctx.doc.m_szLastDir = DirectoryPart(*path);
  // The extension decides the reader, whatever its case ("SONG.TVN" is a chart too).
  const std::string ext = LowerExtension(*path);
  if (ext == "tvm") {
    LoadLibraryAlone(*path);
    return;
  }
  // A chart that loads replaces the current one with an empty history; one that does not leaves
  // everything as it was.
  if (ext == "tvn") {
    LoadChartFile(*path, m_ctx.doc.m_bWithSoundLibrary);
  } else if (ext == "kmn") {
    LoadOldChart(m_ctx.doc, *path, m_fileCtx);
    UpdateStatusText();
  }
}

void DocumentCommands::OpenChartOnly() {
  m_ctx.doc.m_bWithSoundLibrary = false;
  Open();
}

void DocumentCommands::Save() {
  Stop();
  Refresh();
  const std::string& path = m_ctx.doc.m_szChartPath;
  if (path.empty() || LowerExtension(path) != "tvn") {
    SaveAs();
  } else {
    if (!SaveChart(m_ctx.doc, path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx)) return;
    m_ctx.status.SetStatusMessage(".");
  }
  AfterSave();
}

void DocumentCommands::AfterSave() {
  m_ctx.pages.WriteSongNumberAndBpm();
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_NOW);
}

void DocumentCommands::SaveAs() {
  // The chart's own path less its extension; a chart that came from no .tvn file (a new or an
  // old-format chart) is proposed as "noname".
  const std::string& current = m_ctx.doc.m_szChartPath;
  const bool chartFile = LowerExtension(current) == "tvn";
  FileDialogRequest request{"Music Files ( *.tvn )|*.tvn|All Files( *.* )|*.*|", "tvn",
                            chartFile ? current.substr(0, current.size() - 4) : "noname", true};
  const auto path = m_ctx.dialogs.AskSaveFile(request);
  // Only a chart name is written to; any other name writes nothing and says nothing.
  if (!path || LowerExtension(*path) != "tvn") return;
  if (SaveChart(m_ctx.doc, *path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx))
    m_ctx.status.SetStatusMessage("File is saved.");
}

bool DocumentCommands::OpenByPath(const std::string& path) {
  m_ctx.doc.m_szLastDir = DirectoryPart(path);
  const std::string ext = LowerExtension(path);
  bool loaded = false;
  if (ext == "wav") {
    m_ctx.samples.ShowSamplePage(SampleCatalogues::WAV_PAGE);
    loaded = m_ctx.samples.RegisterWav(m_ctx.samples.NextFreeWavSlot(), path);
  } else if (ext == "ogg") {
    m_ctx.samples.ShowSamplePage(SampleCatalogues::M_PAGE);
    loaded = m_ctx.samples.RegisterCompressed(SampleCatalogues::COUNT_SLOT, path);
  } else if (ext == "tvn") {
    Stop();
    AskToSave("It saves a work?");  // the dropped chart replaces this one, as Open does
    loaded = LoadChartFile(path, true);
  } else if (ext == "tvm") {
    Stop();
    AskToSave("It saves a work?");
    loaded = LoadLibraryAlone(path);
  }
  return loaded;
}

void DocumentCommands::Close() {
  Stop();
  AskToSave(" It saves a work?");
  m_ctx.doc.EmptyHistory();
}

void DocumentCommands::OpenSoundLibrary() {
  Stop();
  if (const auto path = m_ctx.dialogs.AskOpenFile(OPEN_LIBRARY_DIALOG)) LoadLibraryAlone(*path);
}

void DocumentCommands::OpenOldSoundLibrary() {
  Stop();
  if (const auto path = m_ctx.dialogs.AskOpenFile(OPEN_OLD_LIBRARY_DIALOG)) {
    m_ctx.library.LoadOldSoundLibrary(*path);
    UpdateStatusText();
  }
}
