#pragma once
// The chart tools in the editor: "Check chart" (Ctrl+Shift+K) fills a dockable list of findings
// (severity icon, place, message, code; a double click shows the finding's level and cell), and
// "Export audio…" (Ctrl+Shift+E, ExportAudioDialog.h) mixes a level into a WAV file. The work
// itself is the command-line tool's (src/checks).

#include <QObject>
#include <vector>

#include "Finding.h"

class CMainFrame;
class FileDialogPort;
class Prompter;
class QAction;
class QDockWidget;
class QTreeWidget;
class QTreeWidgetItem;

class ChartTools : public QObject {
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
  // What a double click on row `row` does.
  void ShowFinding(int row);

 private:
  CMainFrame& m_frame;
  FileDialogPort& m_dialogs;
  Prompter& m_prompter;
  QAction* m_checkAction = nullptr;
  QAction* m_exportAction = nullptr;
  QDockWidget* m_dock = nullptr;
  QTreeWidget* m_list = nullptr;
  std::vector<Finding> m_findings;
};
