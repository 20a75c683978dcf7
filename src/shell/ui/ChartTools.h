#pragma once
// The chart tools in the editor: "Check chart" (Ctrl+Shift+K) fills a dockable list of findings
// (severity icon, place, message, code; a double click shows the finding's level and cell), and
// "Export audio…" (Ctrl+Shift+E, ExportAudioDialog.h) mixes a level into a WAV file. The work
// itself is the command-line tool's (src/checks). Other work puts rows of its own under the
// findings (CheckListRows.h: an import's changes).

#include <QObject>
#include <string>
#include <utility>
#include <vector>

#include "CheckListRows.h"
#include "Finding.h"
#include "MixClips.h"

class CMainFrame;
class FileDialogPort;
class Prompter;
class QAction;
class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;

class ChartTools : public QObject, public CheckListPort {
  Q_OBJECT
 public:
  ChartTools(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter);

  // Runs the check on the document as it stands and shows the list.
  void CheckChart();
  // The export-audio command; false when cancelled or failed.
  bool ExportAudio();

  QAction* CheckAction() const { return m_checkAction; }
  QAction* ExportAction() const { return m_exportAction; }
  QDockWidget* Dock() const { return m_dock; }
  const std::vector<Finding>& Findings() const { return m_findings; }
  // What a double click on row `row` does (the findings first, then the other sources' rows).
  void ShowFinding(int row);
  // CheckListPort: the rows of `source` replace its earlier ones, and the list shows.
  void ShowCheckListRows(const std::string& source, const std::vector<CheckListRow>& rows) override;
  // A chart took the document's place: the other sources' rows were about the one before.
  void ChartReplaced();
  // The rows of the other sources, each with its source, in the order listed.
  const std::vector<std::pair<std::string, CheckListRow>>& SourceRows() const { return m_sourceRows; }

 private:
  CMainFrame& m_frame;
  FileDialogPort& m_dialogs;
  Prompter& m_prompter;
  QAction* m_checkAction = nullptr;
  QAction* m_exportAction = nullptr;
  QDockWidget* m_dock = nullptr;
  QTreeWidget* m_list = nullptr;
  // Fills the list from the findings and the other sources' rows.
  void FillList();

  std::vector<Finding> m_findings;
  MixClipsMemo m_mixClips;  // the levels' mixes are rendered again only when they changed
  std::vector<std::pair<std::string, CheckListRow>> m_sourceRows;
};
