/*
 * Runs the chart check and lists its findings, with the test play's marks, in a bottom dock, adds
 * the rows other sources hand over through CheckListPort, and turns a double-clicked row into a
 * level switch, a scroll and a note selection. CheckChart fills m_findings and ShowCheckListRows
 * fills m_sourceRows; FillList rebuilds the whole list from both, findings first, and ShowFinding
 * splits a row index in that same order.
 */
#include "ChartTools.h"

#include <QApplication>
#include <QDockWidget>
#include <QHeaderView>
#include <QStyle>
#include <QTreeWidget>

#include "CBeatDeskView.h"
#include "ChartChecks.h"
#include "ChartWidget.h"
#include "ExportAudioDialog.h"
#include "CommandIds.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "Prompter.h"
#include "SampleView.h"
#include "ShellPorts.h"
#include "TestPlayFindings.h"
#include "Translation.h"

namespace {

// Each negative field is skipped. With cell 12, channel -1 and tick 48 the result holds "cell 12
// tick 48" after the level's short name when the level is set, and it is empty when every field is
// negative.
QString PlaceText(const Finding& f) {
  QStringList parts;
  if (f.level >= 0) parts << QString::fromUtf8(LEVEL_SHORT_NAMES[f.level]);
  if (f.cell >= 0) parts << UiText("Dialog", "cell %1").arg(f.cell);
  if (f.channel >= 0) parts << UiText("Dialog", "channel %1").arg(f.channel);
  if (f.tick >= 0) parts << UiText("Dialog", "tick %1").arg(f.tick);
  if (f.slot >= 0) parts << UiText("Dialog", "slot %1").arg(f.slot);
  return parts.join(QStringLiteral(" "));
}

// A row's message: its own English text, or the text its code has in the interface's language
// (the code names what happened; the place column says where).
QString RowText(const std::string& code, const std::string& message) {
  // When the lookup gives back the code unchanged, no translated text exists, so the row shows the
  // finding's own message instead.
  const QString text = UiText("Finding", code);
  return text == QString::fromStdString(code) ? QString::fromStdString(message) : text;
}

QIcon SeverityIcon(Severity s) {
  // Every severity other than ERROR and WARNING, INFO included, gets the information icon.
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
  // The item's position among the top-level items is the row index that ShowFinding decodes.
  connect(m_list, &QTreeWidget::itemDoubleClicked, this,
          [this](QTreeWidgetItem* item) { ShowFinding(m_list->indexOfTopLevelItem(item)); });
}

void ChartTools::CheckChart() {
  EditorSession& session = m_frame.Session();
  const CBeatDeskDoc& doc = m_frame.Doc();
  m_mixClips.SetSampleRevision(session.Samples().Revision());
  FindingList result =
      CheckChartAndFilesList(doc.m_szChartPath, doc.GetChart(), CatalogueSampleView(session.Samples()),
                             session.Library().LastLoad(), LoadRateParams(RateFilePath(doc.m_szWorkDir)), &m_mixClips);
  m_findings = result.TakeListed();
  // This marks where the check's own findings end, so the test-play rows appended after them can
  // be counted on their own.
  const size_t checked = m_findings.size();
  AppendTestPlayFindings(m_frame.TestPlayMarks(), m_findings);
  // The true counts (a chart full of faults lists the first 1,000 of each kind), with the test
  // play's rows.
  std::array<int, 3> counts = result.Counts();
  // The check's counts cover every finding, not just the listed ones. The counts of the test-play
  // rows are added to them, so 3 errors from the check and 1 from the test play make a title with
  // "4 errors".
  const std::array<int, 3> played =
      CountBySeverity(std::vector<Finding>(m_findings.begin() + static_cast<std::ptrdiff_t>(checked), m_findings.end()));
  for (size_t i = 0; i < counts.size(); ++i) counts[i] += played[i];
  // "1 error", "2 errors": each count with its own form.
  const auto count = [](int n, const char* one, const char* many) { return UiText("Dialog", n == 1 ? one : many).arg(n); };
  m_dock->setWindowTitle(UiText("Dialog", result.Truncated()
                                              ? "Check chart: %1, %2, %3 (at most 1,000 of each kind listed)"
                                              : "Check chart: %1, %2, %3")
                             .arg(count(counts[0], "%1 error", "%1 errors"), count(counts[1], "%1 warning", "%1 warnings"),
                                  count(counts[2], "%1 notice", "%1 notices")));
  FillList();
}

void ChartTools::ShowCheckListRows(const std::string& source, const std::vector<CheckListRow>& rows) {
  // The source's earlier rows go first, so a repeated call replaces them rather than adding to
  // them; an empty rows vector simply removes that source.
  std::erase_if(m_sourceRows, [&](const auto& r) { return r.first == source; });
  for (const CheckListRow& row : rows) m_sourceRows.emplace_back(source, row);
  FillList();
}

void ChartTools::ChartReplaced() {
  // The check's findings stay; only the source rows are dropped, and the list is rebuilt only when
  // there were some.
  if (m_sourceRows.empty()) return;
  m_sourceRows.clear();
  FillList();
}

void ChartTools::FillList() {
  m_list->clear();
  for (const Finding& f : m_findings) {
    auto* item = new QTreeWidgetItem(m_list, {PlaceText(f), RowText(f.code, f.message), QString::fromStdString(f.code)});
    item->setIcon(0, SeverityIcon(f.severity));
  }
  for (const auto& [source, row] : m_sourceRows) {
    Finding place;
    place.level = row.level;
    place.cell = row.cell;
    const QString where = PlaceText(place);
    auto* item = new QTreeWidgetItem(
        m_list, {UiText("Dialog", source) + (where.isEmpty() ? QString() : QStringLiteral(": ") + where),
                 RowText(row.code, row.message), QString::fromStdString(row.code)});
    item->setIcon(0, SeverityIcon(Severity::INFO));
    item->setToolTip(1, QString::fromStdString(row.message));
  }
  // With no findings listed, the dock shows its plain title rather than any earlier check's
  // counts.
  if (m_findings.empty() && !m_sourceRows.empty()) m_dock->setWindowTitle(UiText("Dialog", "Check chart"));
  m_dock->show();
}

void ChartTools::ShowFinding(int row) {
  if (row < 0) return;
  Finding f;
  if (static_cast<size_t>(row) < m_findings.size()) {
    f = m_findings[static_cast<size_t>(row)];
  } else if (static_cast<size_t>(row) - m_findings.size() < m_sourceRows.size()) {
    const CheckListRow& r = m_sourceRows[static_cast<size_t>(row) - m_findings.size()].second;
    f.level = r.level;
    f.cell = r.cell;
  } else {
    return;
  }
  // This picks the level's page command by offset, PAGE_LEVEL_EASY plus the level number.
  if (f.level >= 0 && f.level != m_frame.Doc().m_nLevel) m_frame.Execute(Cmd::PAGE_LEVEL_EASY + f.level);
  if (f.cell >= 0) {
    CBeatDeskView& view = m_frame.Chart().View();
    // The cell just above the bottom edge, so the cell below it shows for context.
    view.ScrollTo(view.ScrollRange() - std::max(f.cell - 1, 0) * CBeatDeskView::UNITS_PER_CELL);
    // A finding about one note selects it (the selection lives in the edit mode).
    if (f.channel >= FIRST_LANE_CHANNEL && f.tick >= 0) {
      // When the view is in any other edit mode, MODE_EDIT runs before the tick is selected.
      if (view.Editor().m_nEditMode != EDIT_MODE_SELECT) m_frame.Execute(Cmd::MODE_EDIT);
      view.SelectTick(f.cell, f.channel, f.tick);
    }
  }
}

// The global qualifier calls the free ExportAudio, not this member.
bool ChartTools::ExportAudio() { return ::ExportAudio(m_frame, m_dialogs, m_prompter); }
