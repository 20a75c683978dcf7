// File > Import… and File > Export > BMS… in the real window: the import's changes stand in the
// check list under the check's findings and a double click leads to their level and cell; a
// new chart takes them away; a failure is said, never passed over.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>
#include <filesystem>

#include "ChartTools.h"
#include "CommandIds.h"
#include "FormatRegistry.h"
#include "FrameFixture.h"
#include "ImportDialogs.h"
#include "OpenFormats.h"
#include "TempDir.h"

namespace {

void WriteText(const std::string& path, const std::string& text) {
  WriteWholeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST(ImportWindow, ChangesReachTheCheckListAndLeadToTheirPlace) {
  FormatRegistry::ExtendStandard(RegisterOpenFormats);
  TempDir dir;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(300));
  // Two charts: the one with more notes is Normal. Its scratch note lies in measure 5.
  WriteText(dir.File("a.bms"), "#TITLE Two\n#ARTIST A\n#MAKER M\n#BPM 140\n#WAV01 kick.wav\n#00111:01\n");
  WriteText(dir.File("b.bms"), "#TITLE Two\n#ARTIST A\n#MAKER M\n#BPM 140\n#WAV01 kick.wav\n#00111:0101\n#00516:01\n");
  FrameFixture f;
  ChartTools& tools = f.frame->Tools();
  f.dialogs.answers.push_back(dir.File("a.bms"));  // one file: the scripted dialog gives one at a time
  f.frame->Execute(Cmd::FILE_IMPORT_OPEN_FORMATS);
  EXPECT_TRUE(f.Doc().m_szChartPath.empty());
  EXPECT_TRUE(f.frame->isWindowModified());
  EXPECT_TRUE(tools.SourceRows().empty());  // nothing to report for a.bms

  ASSERT_TRUE(f.frame->Imports().Commands().ImportCharts({dir.File("a.bms"), dir.File("b.bms")}).imported);
  const auto& rows = tools.SourceRows();
  const auto scratch = std::find_if(rows.begin(), rows.end(),
                                    [](const auto& r) { return r.second.code == "scratch-to-background"; });
  ASSERT_NE(scratch, rows.end());
  EXPECT_EQ(scratch->first, "Import");
  EXPECT_EQ(scratch->second.level, 1);
  EXPECT_EQ(scratch->second.cell, 5);
  auto* list = tools.Dock()->findChild<QTreeWidget*>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(tools.Dock()->isVisible());
  const int row = static_cast<int>(tools.Findings().size() + (scratch - rows.begin()));
  ASSERT_LT(row, list->topLevelItemCount());
  EXPECT_EQ(list->topLevelItem(row)->text(2), QStringLiteral("scratch-to-background"));
  EXPECT_TRUE(list->topLevelItem(row)->text(0).startsWith(QStringLiteral("Import: ")));
  tools.ShowFinding(row);
  EXPECT_EQ(f.Doc().m_nLevel, 1);

  // Export: the files and what was lost are said; a failure is said with its reason.
  f.dialogs.answers.push_back(dir.File("out"));
  std::filesystem::create_directory(dir.File("out"));
  f.frame->Execute(Cmd::FILE_EXPORT_BMS);
  ASSERT_FALSE(f.prompter.messages.empty());
  EXPECT_EQ(f.prompter.messages.back().text.rfind("Wrote ", 0), 0u) << f.prompter.messages.back().text;
  EXPECT_TRUE(std::filesystem::exists(dir.File("out/Two_NM.bme")));
  f.dialogs.answers.push_back(dir.File("missing"));
  f.frame->Execute(Cmd::FILE_EXPORT_BMS);
  EXPECT_EQ(f.prompter.messages.back().text.rfind("Cannot export the chart as BMS: ", 0), 0u);

  // A new chart: the rows of the import go with the chart they were about.
  f.prompter.answers.push_back(PromptAnswer::No);
  f.frame->Execute(Cmd::FILE_NEW);
  EXPECT_TRUE(tools.SourceRows().empty());
  f.dialogs.answers.push_back(dir.File("kick.wav"));
  f.frame->Execute(Cmd::FILE_IMPORT_OPEN_FORMATS);
  EXPECT_EQ(f.prompter.messages.back().text.rfind("Cannot import the charts: ", 0), 0u);
}

TEST(ImportWindow, TheFileMenuOffersImportAndExportBms) {
  FrameFixture f;
  QMenu* file = f.frame->menuBar()->actions().first()->menu();
  EXPECT_TRUE(file->actions().contains(f.frame->Action(Cmd::FILE_IMPORT_OPEN_FORMATS)));
  const QList<QAction*> items = file->actions();
  const auto exportMenu = std::find_if(items.begin(), items.end(),
                                       [](QAction* a) { return a->menu() && a->text() == QStringLiteral("Export"); });
  ASSERT_NE(exportMenu, items.end());
  EXPECT_EQ((*exportMenu)->menu()->actions().first(), f.frame->Action(Cmd::FILE_EXPORT_BMS));
}

}  // namespace
