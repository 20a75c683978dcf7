// The file lifecycle of the command layer: New, Open, open by path, Close and the two library
// commands (Save and Save As are in DocSaveCommands.cpp).

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "FormatRegistry.h"
#include "InfoPages.h"
#include "PathUtil.h"
#include "Prompter.h"
#include "SampleCatalogues.h"
#include "SoundLibrary.h"

namespace {
const FileDialogRequest OPEN_LIBRARY_DIALOG{"Tarvo Music Files (*.tvm)|*.tvm||", "tvm", "", false};
const FileDialogRequest OPEN_OLD_LIBRARY_DIALOG{"KipSound Library Files (*.ksl)|*.ksl||", "ksl", "", false};

// The open dialog offers what the registry reads, starting on the charts new ones are saved as.
FileDialogRequest OpenChartDialog() {
  const FormatRegistry& registry = FormatRegistry::Standard();
  const std::string ext = registry.DefaultWriter()->Extensions().front();
  return FileDialogRequest{registry.OpenFilter(), ext, "*." + ext, true};
}
}  // namespace

DocumentCommands::DocumentCommands(CommandContext ctx)
    : m_ctx(ctx), m_fileCtx{ctx.prompter, ctx.library, ctx.pages.Form(), &ctx.pages} {}

bool DocumentCommands::IsModified() const { return m_ctx.doc.IsModified(m_ctx.samples.Revision()); }

void DocumentCommands::MarkModified() { m_ctx.doc.MarkModified(); }

void DocumentCommands::MarkClean(const std::string& chartPath) {
  m_ctx.doc.MarkClean(m_ctx.samples.Revision());
  if (!chartPath.empty() && m_chartFileListener) m_chartFileListener(chartPath);
}

ChartViewPort* DocumentCommands::ViewPort() const { return m_ctx.doc.ViewPort(); }

bool DocumentCommands::ConfirmDiscard(const char* question) {
  if (!IsModified()) return true;
  switch (m_ctx.prompter.AskYesNoCancel(question, APP_CAPTION)) {
    case PromptAnswer::Yes:
      return TrySave();
    case PromptAnswer::No:
      return true;
    case PromptAnswer::Cancel:
      break;
  }
  return false;
}

bool DocumentCommands::ConfirmDiscardWith(bool withSoundLibrary, const char* question) {
  // The choice of the coming command holds for a Yes already; Cancel takes it back.
  const bool before = m_ctx.doc.m_bWithSoundLibrary;
  m_ctx.doc.m_bWithSoundLibrary = withSoundLibrary;
  if (ConfirmDiscard(question)) return true;
  m_ctx.doc.m_bWithSoundLibrary = before;
  return false;
}

bool DocumentCommands::TryNew() {
  Stop();
  if (!ConfirmDiscardWith(true, "Would you like to save file?")) return false;
  StartNewChart();
  return true;
}

void DocumentCommands::StartNewChart() {
  m_ctx.doc.m_bWithSoundLibrary = true;
  m_ctx.doc.ResetChart();
  m_ctx.pages.ResetPages();
  m_ctx.samples.ClearAllSamples();
  m_ctx.pages.WriteSongNumberAndBpm();
  if (ChartViewPort* view = ViewPort()) view->Refresh(PLACE_SHOW, RENDER_DEFERRED);
  m_view->ShowChartStart();
  UpdateStatusText();
  MarkClean(std::string());
}

bool DocumentCommands::LoadChartFile(const std::string& path, bool withSoundLibrary) {
  const bool loaded = LoadChart(m_ctx.doc, path, withSoundLibrary, m_fileCtx);
  if (loaded) m_view->ShowChartStart();
  UpdateStatusText();
  return loaded;
}

bool DocumentCommands::LoadLibraryAlone(const std::string& path) {
  // Version 0 lets the library's own signature decide how its WAV data is read; the chart then
  // takes the version that signature stands for.
  float version = 0.0f;
  const bool loaded = m_ctx.library.LoadSoundLibrary(path, true, version);
  m_ctx.doc.m_header.SetFormatVersion(version);
  UpdateStatusText();
  return loaded;
}

void DocumentCommands::Open() { OpenChart(m_ctx.doc.m_bWithSoundLibrary); }

void DocumentCommands::OpenChartOnly() { OpenChart(false); }

void DocumentCommands::OpenChart(bool withSoundLibrary) {
  Stop();
  if (!ConfirmDiscardWith(withSoundLibrary, "Would you like to save file?")) return;
  const auto path = m_ctx.dialogs.AskOpenFile(OpenChartDialog());
  if (!path) return;
  // The registry decides the reader from the file's signature and name, whatever the case of
  // its extension ("SONG.TVN" is a chart too). Open takes charts and libraries, not samples.
  FileChoice choice = FormatRegistry::Standard().Identify(*path);
  if (choice.kind == FileKind::SAMPLE) choice = FormatRegistry::Standard().ForReading(*path);
  if (OpenChosen(*path, choice, m_ctx.doc.m_bWithSoundLibrary)) m_ctx.doc.m_szLastDir = DirectoryPart(*path);
}

bool DocumentCommands::OpenChosen(const std::string& path, const FileChoice& choice, bool withSoundLibrary) {
  switch (choice.kind) {
    case FileKind::CHART: {
      // A chart that loads replaces the current one with an empty history; one that does not
      // leaves everything as it was.
      const bool loaded = LoadChartFile(path, withSoundLibrary);
      if (loaded) MarkClean(path);
      return loaded;
    }
    case FileKind::LIBRARY:
      // The library joins the chart: the pair differs from what was saved.
      if (choice.format->LibraryKind() == SongLibraryKind::LIBRARY) return LoadLibraryAlone(path);
      if (choice.format->LibraryKind() == SongLibraryKind::OLD_LIBRARY) {
        const bool loaded = m_ctx.library.LoadOldSoundLibrary(path);
        UpdateStatusText();
        return loaded;
      }
      break;
    case FileKind::SAMPLE:
      if (choice.sampleForm == SampleForm::WAV) {
        m_ctx.samples.ShowSamplePage(SampleCatalogues::WAV_PAGE);
        return m_ctx.samples.RegisterWav(m_ctx.samples.NextFreeWavSlot(), path);
      }
      m_ctx.samples.ShowSamplePage(SampleCatalogues::M_PAGE);
      return m_ctx.samples.RegisterCompressed(SampleCatalogues::COUNT_SLOT, path);
    case FileKind::NONE:
      break;
  }
  // Nothing is opened, and the user is told why rather than left to wonder.
  m_ctx.prompter.ShowMessage(choice.reason.empty() ? "No chart format reads " + FileNamePart(path) + "."
                                                   : choice.reason,
                             APP_CAPTION, MessageIcon::Warning);
  return false;
}

bool DocumentCommands::OpenByPath(const std::string& path) {
  const FileChoice choice = FormatRegistry::Standard().Identify(path);
  if (choice.kind == FileKind::CHART || choice.kind == FileKind::LIBRARY) {
    Stop();
    // The dropped chart replaces this one, as Open does; a library joins it.
    if (!ConfirmDiscard("It saves a work?")) return false;
  }
  const bool loaded = OpenChosen(path, choice, true);
  if (loaded) m_ctx.doc.m_szLastDir = DirectoryPart(path);
  return loaded;
}

bool DocumentCommands::Close() {
  Stop();
  if (!ConfirmDiscard(" It saves a work?")) return false;
  m_ctx.doc.EmptyHistory();
  return true;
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
