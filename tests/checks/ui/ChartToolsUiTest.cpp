// "Check chart" and "Export audio…" in the real main window (offscreen, silent audio): their
// keys reach them, the dock lists what the check found, a double click shows the finding's
// level, the title counts in singular and plural, and the export asks the level and the range and
// writes the mix where the file dialog said.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QCheckBox>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <functional>

#include "../ChecksFixture.h"
#include "CBeatDeskView.h"
#include "ChartTools.h"
#include "ChartWidget.h"
#include "ExportAudioDialog.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "ShellPorts.h"
#include "TempDir.h"

namespace {

struct SaveAnswer : FileDialogPort {
  std::optional<std::string> answer;
  std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return answer; }
  std::optional<std::string> AskFolder(const std::string&) override { return std::nullopt; }
};

struct Frame {
  ScriptedPrompter prompter;
  SaveAnswer dialogs;
  std::unique_ptr<CMainFrame> frame;
  Frame() {
    FramePorts ports;
    ports.makeAudio = [] {
      return std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF);
    };
    ports.prompter = &prompter;
    ports.dialogs = &dialogs;
    frame = std::make_unique<CMainFrame>(ports);
    frame->show();
    QApplication::processEvents();
  }
};

int64_t FileSize(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? static_cast<int64_t>(st.st_size) : -1;
}

TEST(ChartToolsUi, KeysAndMenusReachTheCommands) {
  Frame f;
  EXPECT_TRUE(f.frame->actions().contains(f.frame->Tools().CheckAction()));
  EXPECT_EQ(f.frame->Tools().CheckAction()->shortcut(), QKeySequence("Ctrl+Shift+K"));
  EXPECT_TRUE(f.frame->actions().contains(f.frame->Tools().ExportAction()));
  EXPECT_EQ(f.frame->Tools().ExportAction()->shortcut(), QKeySequence("Ctrl+Shift+E"));
  // Both are rows of the command table: File offers the export, Tools the check.
  int found = 0;
  for (QAction* menu : f.frame->menuBar()->actions())
    for (QAction* item : menu->menu()->actions())
      found += (item == f.frame->Tools().CheckAction()) + (item == f.frame->Tools().ExportAction());
  EXPECT_EQ(found, 2);
}

TEST(ChartToolsUi, CheckListsFindingsAndShowsTheirLevel) {
  TempDir dir;
  Frame f;
  ASSERT_TRUE(f.frame->OpenByPath(QString::fromStdString(WriteChartWithoutLibrary(dir))));
  f.frame->Tools().CheckAction()->trigger();
  ChartTools& tools = f.frame->Tools();
  EXPECT_TRUE(tools.Dock()->isVisible());
  auto* list = tools.Dock()->findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->topLevelItemCount(), static_cast<int>(tools.Findings().size()));
  int normalRow = -1;
  for (size_t i = 0; i < tools.Findings().size(); ++i)
    if (tools.Findings()[i].code == finding::SILENT_NOTE && tools.Findings()[i].level == 1)
      normalRow = static_cast<int>(i);
  ASSERT_GE(normalRow, 0);
  EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("library-missing"));
  EXPECT_EQ(f.frame->Doc().m_nLevel, 0);
  tools.ShowFinding(normalRow);
  EXPECT_EQ(f.frame->Doc().m_nLevel, 1);
  // The silent note is selected, in the edit mode.
  const Finding& silent = tools.Findings()[static_cast<size_t>(normalRow)];
  const CBeatDeskView& view = f.frame->Chart().View();
  EXPECT_EQ(view.SelectionStateValue(), SEL_SELECTING);
  EXPECT_EQ(view.SelectionAnchor().cell, silent.cell);
  EXPECT_EQ(view.SelectionAnchor().channel, silent.channel);
  EXPECT_EQ(view.SelectionAnchor().tick, silent.tick);
  EXPECT_EQ(f.frame->Session().Editor().m_nEditMode, EDIT_MODE_SELECT);
}

// Answers the export dialog once it shows: `choose` sets its choices, then OK (or Cancel).
void AnswerExportDialog(std::function<void(ExportAudioDialog&)> choose, bool ok = true) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [=] {
    auto* dialog = qobject_cast<ExportAudioDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    poll->deleteLater();
    poll->stop();
    if (choose) choose(*dialog);
    ok ? dialog->accept() : dialog->reject();
  });
  poll->start(5);
}

TEST(ChartToolsUi, ExportAsksLevelAndRangeAndSaysWhereItWrote) {
  TempDir dir;
  Frame f;
  ASSERT_TRUE(f.frame->OpenByPath(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn")));
  f.dialogs.answer = dir.File("demo.wav");
  // No selection: the whole level is chosen and the selection cannot be.
  AnswerExportDialog([](ExportAudioDialog& d) {
    EXPECT_EQ(d.Range(), AudioRange::WHOLE_LEVEL);
    EXPECT_FALSE(d.RangeButton(AudioRange::SELECTION)->isEnabled());
    EXPECT_EQ(d.Level(), 0);
    d.NormaliseBox()->setChecked(true);
  });
  EXPECT_TRUE(f.frame->Tools().ExportAudio());
  const int64_t whole = FileSize(dir.File("demo.wav"));
  EXPECT_GT(whole, 44 + 44100 * 4);
  ASSERT_FALSE(f.prompter.messages.empty());
  const std::string said = f.prompter.messages.back().text;
  EXPECT_NE(said.find("The audio was written to " + dir.File("demo.wav")), std::string::npos) << said;
  EXPECT_NE(said.find("Normalised to -1 dBFS"), std::string::npos) << said;

  // The cells in view: a part of the level.
  AnswerExportDialog([](ExportAudioDialog& d) { d.RangeButton(AudioRange::CELLS_IN_VIEW)->setChecked(true); });
  EXPECT_TRUE(f.frame->Tools().ExportAudio());
  EXPECT_GT(FileSize(dir.File("demo.wav")), 44);
  EXPECT_LT(FileSize(dir.File("demo.wav")), whole);

  // Cancelled in the dialog, or in the file dialog: nothing happens.
  AnswerExportDialog({}, false);
  EXPECT_FALSE(f.frame->Tools().ExportAudio());
  f.dialogs.answer.reset();
  AnswerExportDialog({});
  EXPECT_FALSE(f.frame->Tools().ExportAudio());
}

TEST(ChartToolsUi, CheckTitleCountsInSingularAndPlural) {
  TempDir dir;
  Frame f;
  ASSERT_TRUE(f.frame->OpenByPath(QString::fromStdString(WriteChartWithoutLibrary(dir))));
  f.frame->Tools().CheckChart();
  const std::array<int, 3> counts = CountBySeverity(f.frame->Tools().Findings());
  auto part = [](int n, const char* word) {
    return QString::number(n) + " " + word + (n == 1 ? "" : "s");
  };
  EXPECT_EQ(f.frame->Tools().Dock()->windowTitle(), "Check chart: " + part(counts[0], "error") + ", " +
                                                        part(counts[1], "warning") + ", " + part(counts[2], "notice"));
}

}  // namespace
