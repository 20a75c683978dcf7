#include "ChartTools.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QProgressDialog>
#include <QStyle>
#include <QTreeWidget>

#include "CBeatDeskView.h"
#include "ChartChecks.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "OfflineMixer.h"
#include "Prompter.h"
#include "SampleView.h"
#include "ShellPorts.h"
#include "Translation.h"
#include "WavFile.h"

namespace {

QString PlaceText(const Finding& f) {
  QStringList parts;
  if (f.level >= 0) parts << QString::fromUtf8(LEVEL_SHORT_NAMES[f.level]);
  if (f.cell >= 0) parts << UiText("Dialog", "cell %1").arg(f.cell);
  if (f.channel >= 0) parts << UiText("Dialog", "channel %1").arg(f.channel);
  if (f.tick >= 0) parts << UiText("Dialog", "tick %1").arg(f.tick);
  if (f.slot >= 0) parts << UiText("Dialog", "slot %1").arg(f.slot);
  return parts.join(QStringLiteral(" "));
}

// A finding's message: the check's own English text, or the text its code has in the interface's
// language (the code names the finding; the place column says where).
QString FindingText(const Finding& f) {
  const QString text = UiText("Finding", f.code);
  return text == QString::fromStdString(f.code) ? QString::fromStdString(f.message) : text;
}

QIcon SeverityIcon(Severity s) {
  const QStyle::StandardPixmap p = s == Severity::ERROR     ? QStyle::SP_MessageBoxCritical
                                   : s == Severity::WARNING ? QStyle::SP_MessageBoxWarning
                                                            : QStyle::SP_MessageBoxInformation;
  return QApplication::style()->standardIcon(p);
}

}  // namespace

ChartTools::ChartTools(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter)
    : QObject(&frame), m_frame(frame), m_dialogs(dialogs), m_prompter(prompter) {
  // The two commands are rows of the command table (menus, keys); the findings list offers them
  // in its context menu too.
  m_checkAction = frame.Action(Cmd::TOOLS_CHECK_CHART);
  m_exportAction = frame.Action(Cmd::FILE_EXPORT_AUDIO);

  m_dock = new QDockWidget(UiText("Dialog", "Check chart"), &frame);
  m_dock->setObjectName(QStringLiteral("checkDock"));
  m_list = new QTreeWidget(m_dock);
  m_list->setRootIsDecorated(false);
  m_list->setHeaderLabels({UiText("Dialog", "Place"), UiText("Dialog", "Finding"), UiText("Dialog", "Code")});
  m_list->header()->setStretchLastSection(false);
  m_list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  m_list->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  m_list->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_list->addActions({m_checkAction, m_exportAction});
  m_dock->setWidget(m_list);
  frame.addDockWidget(Qt::BottomDockWidgetArea, m_dock);
  m_dock->hide();
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ShowFinding(m_list->indexOfTopLevelItem(item)); });
}

void ChartTools::CheckChart() {
  EditorSession& session = m_frame.Session();
  const CBeatDeskDoc& doc = m_frame.Doc();
  FindingList result =
      CheckChartAndFilesList(doc.m_szChartPath, doc.GetChart(), CatalogueSampleView(session.Samples()),
                             session.Library().LastLoad(), LoadRateParams(RateFilePath(doc.m_szWorkDir)));
  m_findings = result.TakeListed();
  m_list->clear();
  for (const Finding& f : m_findings) {
    auto* item = new QTreeWidgetItem(
        m_list, {PlaceText(f), FindingText(f), QString::fromStdString(f.code)});
    item->setIcon(0, SeverityIcon(f.severity));
  }
  // The true counts; a chart full of faults lists the first 1,000 of each kind.
  const std::array<int, 3>& counts = result.Counts();
  m_dock->setWindowTitle(UiText("Dialog", result.Truncated()
                                              ? "Check chart: %1 errors, %2 warnings, %3 notices (at most 1,000 of each kind listed)"
                                              : "Check chart: %1 errors, %2 warnings, %3 notices")
                             .arg(counts[0])
                             .arg(counts[1])
                             .arg(counts[2]));
  m_dock->show();
}

void ChartTools::ShowFinding(int row) {
  if (row < 0 || row >= static_cast<int>(m_findings.size())) return;
  const Finding& f = m_findings[static_cast<size_t>(row)];
  if (f.level >= 0 && f.level != m_frame.Doc().m_nLevel) m_frame.Execute(Cmd::PAGE_LEVEL_EASY + f.level);
  if (f.cell >= 0) {
    CBeatDeskView& view = m_frame.Chart().View();
    // The cell just above the bottom edge, so the cell below it shows for context.
    view.ScrollTo(view.ScrollRange() - std::max(f.cell - 1, 0) * CBeatDeskView::UNITS_PER_CELL);
    // A finding about one note selects it (the selection lives in the edit mode).
    if (f.channel >= FIRST_LANE_CHANNEL && f.tick >= 0) {
      if (view.Editor().m_nEditMode != EDIT_MODE_SELECT) m_frame.Execute(Cmd::MODE_EDIT);
      view.SelectTick(f.cell, f.channel, f.tick);
    }
  }
}

bool ChartTools::ExportAudio() {
  FileDialogRequest request;
  request.filter = "WAV files (*.wav)|*.wav|";
  request.defaultExtension = "wav";
  request.initialName = "*.wav";
  request.promptOverwrite = true;
  request.title = "Export audio";
  const std::optional<std::string> path = m_dialogs.AskSaveFile(request);
  if (!path) return false;

  QProgressDialog progress(UiText("Dialog", "Mixing the level…"), UiText("Message", "Cancel"), 0, 1000, &m_frame);
  progress.setWindowTitle(UiText("Dialog", "Export audio"));
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  RenderRequest render;
  render.level = m_frame.Doc().m_nLevel;
  const Chart chart = m_frame.Doc().GetChart();  // a copy (records shared): the render reads it alone
  RenderResult result;
  std::string error;
  const bool rendered = RenderLevel(chart, CatalogueSampleView(m_frame.Session().Samples()), render, result,
                                    error, [&progress](double done) {
                                      progress.setValue(static_cast<int>(done * 999));
                                      QApplication::processEvents();
                                      return !progress.wasCanceled();
                                    });
  progress.reset();
  if (!rendered && error == RENDER_CANCELLED) return false;  // nothing was written
  if (!rendered || !WriteWavFile(*path, result.pcm, error)) {
    const QString text = UiText("Message", "Cannot export the audio to %1: %2.")
                             .arg(QString::fromStdString(*path), QString::fromStdString(error));
    m_prompter.ShowMessage(text.toStdString(), "Error", MessageIcon::Error);
    return false;
  }
  return true;
}
