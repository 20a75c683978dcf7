// "Check chart" and "Export audio…" in the real main window (offscreen, silent audio): their
// keys reach them, the dock lists what the check found, a double click shows the finding's
// level, and the export writes the level's mix where the dialog said.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

#include "../ChecksFixture.h"
#include "CBeatDeskView.h"
#include "ChartTools.h"
#include "ChartWidget.h"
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

TEST(ChartToolsUi, ExportWritesTheMixWhereTheDialogSays) {
  TempDir dir;
  Frame f;
  ASSERT_TRUE(f.frame->OpenByPath(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn")));
  f.dialogs.answer = dir.File("demo.wav");
  EXPECT_TRUE(f.frame->Tools().ExportAudio());
  EXPECT_GT(FileSize(dir.File("demo.wav")), 44 + 44100 * 4);
  f.dialogs.answer.reset();  // the dialog cancelled: nothing happens
  EXPECT_FALSE(f.frame->Tools().ExportAudio());
}

}  // namespace
