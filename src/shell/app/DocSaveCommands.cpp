// Save and Save As of the command layer.

#include "CBeatDeskDoc.h"
#include "DocumentCommands.h"
#include "InfoPages.h"
#include "PathUtil.h"
#include "Prompter.h"

namespace {
std::string LowerExtension(const std::string& path) { return LowerAscii(ExtensionPart(path)); }
}  // namespace

bool DocumentCommands::TrySave() {
  Stop();
  Refresh();
  const std::string path = m_ctx.doc.m_szChartPath;
  const bool byDialog = path.empty() || LowerExtension(path) != "tvn";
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
  // The chart's own path less its extension; a chart that came from no .tvn file (a new or an
  // old-format chart) is proposed as "noname".
  const std::string& current = m_ctx.doc.m_szChartPath;
  const bool chartFile = LowerExtension(current) == "tvn";
  FileDialogRequest request{"Music Files ( *.tvn )|*.tvn|All Files( *.* )|*.*|", "tvn",
                            chartFile ? current.substr(0, current.size() - 4) : "noname", true};
  const auto path = m_ctx.dialogs.AskSaveFile(request);
  // Only a chart name is written to; any other name writes nothing and says nothing.
  if (!path || LowerExtension(*path) != "tvn") return false;
  if (!SaveChart(m_ctx.doc, *path, m_ctx.doc.m_bWithSoundLibrary, m_fileCtx)) return false;
  m_ctx.status.SetStatusMessage("File is saved.");
  MarkClean(*path);
  return true;
}
