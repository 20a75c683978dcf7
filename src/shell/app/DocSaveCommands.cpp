// Save and Save As of the command layer.

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "FormatRegistry.h"
#include "InfoPages.h"
#include "PathUtil.h"
#include "Prompter.h"

namespace {
// Whether a format writes charts under this path's name.
bool Writable(const std::string& path) { return !path.empty() && FormatRegistry::Standard().ForWriting(path); }
}  // namespace

bool DocumentCommands::TrySave() {
  Stop();
  Refresh();
  const std::string path = m_ctx.doc.m_szChartPath;
  const bool byDialog = !Writable(path);
  bool saved = true;
  if (byDialog) {
    saved = TrySaveAs();
  } else {
    if (!SaveChart(m_ctx.doc, path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx)) return false;
    m_ctx.status.SetStatusMessage(".");
  }
  AfterSave();
  // The page's song number and BPM are in the header now: that is the chart as saved.
  if (saved) MarkClean(byDialog ? std::string() : path);  // Save As has told the listener
  return saved;
}

void DocumentCommands::AfterSave() {
  m_ctx.pages.WriteSongNumberAndBpm();
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_NOW);
}

bool DocumentCommands::TrySaveAs() {
  // The chart's own path less its extension; a chart that came from no file a format writes (a
  // new or an old-format chart) is proposed as "noname". The filter and the extension come from
  // the registry's writing formats.
  const FormatRegistry& registry = FormatRegistry::Standard();
  const std::string& current = m_ctx.doc.m_szChartPath;
  const std::string currentExt = ExtensionPart(current);
  FileDialogRequest request{registry.SaveFilter(), registry.DefaultWriter()->Extensions().front(),
                            Writable(current) ? current.substr(0, current.size() - currentExt.size() - 1) : "noname",
                            true};
  const auto path = m_ctx.dialogs.AskSaveFile(request);
  if (!path) return false;
  // Only a name a format writes is written to; any other says why nothing was saved.
  const FileChoice format = registry.ForWriting(*path);
  if (!format) {
    m_ctx.prompter.ShowMessage(format.reason, APP_CAPTION, MessageIcon::Warning);
    return false;
  }
  if (!SaveChart(m_ctx.doc, *path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx)) return false;
  m_ctx.status.SetStatusMessage("File is saved.");
  MarkClean(*path);
  return true;
}
