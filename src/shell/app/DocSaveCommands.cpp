// Save and Save As of the command layer.
//
// Both take the same steps once they know where the chart goes: Refresh first (entries beyond
// shortened cells go by the writer's rule as an undo step of their own, the counters and play
// times are recounted, the levels rated), then the chart is written as the document now holds
// it. So the file holds what the screen shows, whichever of the two wrote it, and the
// command-line tool's resave (Open then Save As through this layer) writes the same bytes.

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
  const std::string path = m_ctx.doc.m_szChartPath;
  // A chart that came from no .tvn file is named first.
  if (path.empty() || LowerExtension(path) != "tvn") return TrySaveAs();
  return SaveTo(path, ".");
}

bool DocumentCommands::TrySaveAs() {
  Stop();
  // The chart's own path less its extension; a chart that came from no .tvn file (a new or an
  // old-format chart) is proposed as "noname".
  const std::string& current = m_ctx.doc.m_szChartPath;
  const bool chartFile = LowerExtension(current) == "tvn";
  FileDialogRequest request{"Music Files ( *.tvn )|*.tvn|All Files( *.* )|*.*|", "tvn",
                            chartFile ? current.substr(0, current.size() - 4) : "noname", true};
  const auto path = m_ctx.dialogs.AskSaveFile(request);
  // Only a chart name is written to; any other name writes nothing and says nothing.
  if (!path || LowerExtension(*path) != "tvn") return false;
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
