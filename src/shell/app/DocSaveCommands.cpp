// Save and Save As of the command layer.
//
// Both take the same steps once they know where the chart goes: Refresh first (entries beyond
// shortened cells go by the writer's rule as an undo step of their own, the counters and play
// times are recounted, the levels rated), then the chart is written as the document now holds
// it. So the file holds what the screen shows, whichever of the two wrote it, and the
// command-line tool's resave (Open then Save As through this layer) writes the same bytes.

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
  const std::string path = m_ctx.doc.m_szChartPath;
  // A chart that came from no file a format writes is named first.
  if (!Writable(path)) return TrySaveAs();
  return SaveTo(path, ".");
}

bool DocumentCommands::TrySaveAs() {
  Stop();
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
  return SaveTo(*path, "File is saved.");
}

bool DocumentCommands::SaveTo(const std::string& path, const char* savedMessage) {
  Refresh();
  const bool saved = SaveChart(m_ctx.doc, path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx);
  // The page shows the header as saved (the ID with its file-name number, the stored version).
  m_ctx.pages.RefreshFromDocument();
  if (ChartViewPort* view = ViewPort()) view->PlaceNotes(PLACE_SHOW, RENDER_NOW);
  if (!saved) return false;
  m_ctx.status.SetStatusMessage(savedMessage);
  MarkClean(path);
  return true;
}
