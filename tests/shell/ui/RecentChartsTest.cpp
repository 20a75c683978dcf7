// File > Recent charts and the folder the file dialogs start in: only charts that opened or were
// saved join the list, its length is a setting, an item opens as a drop does (with the save
// question), a chart that is gone leaves it, and the dialogs come back to the folder last used.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <filesystem>

#include "CommandIds.h"
#include "PromptFrame.h"
#include "QtPorts.h"
#include "RecentFiles.h"
#include "SettingKeys.h"
#include "OwnSettings.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;


// Turns the std::string paths of TempDir into the QString the frame's calls take.
QString Q(const std::string& s) { return QString::fromStdString(s); }

// A copy of the demo chart with its library under `name`.
void CopyDemo(const TempDir& dir, const std::string& name) {
  // The chart's .tvn and its .tvm go together under one base name. copy_file fails if the target
  // exists, so each name is copied once per folder.
  const std::string demo = BEATDESK_SOURCE_DIR "/data/demo/demo";
  fs::copy_file(demo + ".tvn", dir.File(name + ".tvn"));
  fs::copy_file(demo + ".tvm", dir.File(name + ".tvm"));
}

// The window with a recent-file list kept in the test's settings.
struct RecentFrame {
  // The members are built in the order declared. own first points the default settings at the
  // test's folder, settings then opens that store, recent reads it, and the window is given
  // recent. Destruction runs in reverse, so the frame goes before the list, and own puts the usual
  // path back last.
  OwnSettings own;
  QSettings settings;
  RecentFiles recent{settings};
  // false: save questions go to the scripted prompter, not to real message boxes.
  PromptFrame window{false, &recent};
  ScriptedPrompter& prompter = window.prompter;
  ScriptedDialogs& dialogs = window.dialogs;
  // This pointer borrows from window's unique_ptr and is valid as long as the fixture lives.
  CMainFrame* frame = window.frame.get();

  QMenu* Menu() const { return frame->findChild<QMenu*>(QStringLiteral("recentCharts")); }
  QStringList Items() const {
    QStringList texts;
    // A disabled item gets " (disabled)" appended, so one comparison checks both the text and the
    // state.
    for (QAction* a : Menu()->actions()) texts << a->text() + (a->isEnabled() ? "" : " (disabled)");
    return texts;
  }
  void Choose(int item) {
    Menu()->actions().at(item)->trigger();
    QApplication::processEvents();  // the item opens once the menu is closed
  }
};

TEST(RecentCharts, TheMenuSitsAboveExitAndListsWhatOpenedOrWasSaved) {
  RecentFrame f;
  const TempDir dir;
  CopyDemo(dir, "one");
  CopyDemo(dir, "two");
  WriteWholeFile(dir.File("bad.tvn"), {1, 2, 3});
  ASSERT_NE(f.Menu(), nullptr);
  // The File menu is taken as the first menu of the menu bar.
  QMenu* file = f.frame->menuBar()->actions().first()->menu();
  const QList<QAction*> items = file->actions();
  const qsizetype exit = items.indexOf(f.frame->Action(Cmd::APP_EXIT));
  // At least 2, so exit - 2 is a valid index.
  ASSERT_GE(exit, 2);
  EXPECT_EQ(items[exit - 2]->menu(), f.Menu());
  // An empty list shows a single disabled placeholder item.
  EXPECT_EQ(f.Items(), QStringList{QStringLiteral("(없음) (disabled)")});

  f.frame->OpenByPath(Q(dir.File("one.tvn")));
  // bad.tvn holds three bytes that are no chart, and missing.tvn does not exist; neither may join
  // the list.
  f.frame->OpenByPath(Q(dir.File("bad.tvn")));
  f.frame->OpenByPath(Q(dir.File("missing.tvn")));
  f.frame->OpenByPath(Q(dir.File("two.tvn")));
  // The newest comes first, numbered with & mnemonics; the status tip holds the full path.
  EXPECT_EQ(f.Items(), (QStringList{"&1 two.tvn", "&2 one.tvn"})) << "failed opens are not listed";
  EXPECT_EQ(f.Menu()->actions().at(0)->statusTip(), Q(dir.File("two.tvn")));

  // Item 1 is one.tvn, and reopening it moves it to the top (one, two). The Save As below then
  // adds three above it: three, one, two.
  f.Choose(1);
  EXPECT_EQ(f.frame->Doc().m_szChartPath, dir.File("one.tvn"));
  f.dialogs.answers = {dir.File("three.tvn")};
  f.frame->Execute(Cmd::FILE_SAVE_AS);
  EXPECT_EQ(f.Items(), (QStringList{"&1 three.tvn", "&2 one.tvn", "&3 two.tvn"}));
  // A new RecentFiles over the same store reads the list back as full paths, in the same order.
  EXPECT_EQ(RecentFiles(f.settings).Files(), (QStringList{Q(dir.File("three.tvn")), Q(dir.File("one.tvn")),
                                                          Q(dir.File("two.tvn"))}))
      << "kept in the settings";

  // This writes the store f.settings reads, since both default QSettings follow the path
  // OwnSettings set. SettingsChanged then trims the menu to 2, dropping the oldest, two.tvn.
  QSettings().setValue(SettingKeys::RECENT_COUNT, 2);
  emit f.frame->SettingsChanged();
  EXPECT_EQ(f.Items(), (QStringList{"&1 three.tvn", "&2 one.tvn"})) << "as many as the setting says";
}

TEST(RecentCharts, AnItemAsksToSaveAndAChartThatIsGoneLeavesTheList) {
  RecentFrame f;
  const TempDir dir;
  CopyDemo(dir, "one");
  CopyDemo(dir, "two");
  f.frame->OpenByPath(Q(dir.File("one.tvn")));
  f.frame->OpenByPath(Q(dir.File("two.tvn")));
  ASSERT_EQ(f.Items().size(), 2);

  const uint32_t notes = f.frame->Doc().NoteCount();
  // A note makes the chart modified, so opening another chart first asks whether to save.
  f.frame->Doc().PutNote(RecordIndex(299, FIRST_LANE_CHANNEL), 0, 1);
  f.prompter.answers = {PromptAnswer::Cancel};
  // The list is two, one, so item 1 is one.tvn; the Cancel answer calls the open off.
  f.Choose(1);
  EXPECT_EQ(f.prompter.cancellable, std::vector<std::string>{"It saves a work?"});
  EXPECT_EQ(f.frame->Doc().m_szChartPath, dir.File("two.tvn")) << "called off";

  // With one.tvn gone, choosing it gives one message naming its path and asks no save question.
  // The item also leaves both the menu and the store, while the modified chart in the window stays
  // as it is.
  fs::remove(dir.File("one.tvn"));
  f.prompter.messages.clear();
  f.Choose(1);
  ASSERT_EQ(f.prompter.messages.size(), 1u) << f.prompter.messages.back().text;
  EXPECT_NE(f.prompter.messages[0].text.find(dir.File("one.tvn")), std::string::npos);
  EXPECT_EQ(f.prompter.cancellable.size(), 1u) << "no save question for a chart that is not there";
  EXPECT_EQ(f.Items(), QStringList{"&1 two.tvn"});
  EXPECT_EQ(RecentFiles(f.settings).Files(), QStringList{Q(dir.File("two.tvn"))});
  EXPECT_EQ(f.frame->Doc().NoteCount(), notes + 1) << "the chart in the window stays";
}

TEST(RecentCharts, ChartsOfTheSameNameShowTheirFolders) {
  RecentFrame f;
  const TempDir a, b;
  CopyDemo(a, "song");
  CopyDemo(b, "song");
  CopyDemo(b, "other");
  f.frame->OpenByPath(Q(a.File("song.tvn")));
  f.frame->OpenByPath(Q(b.File("other.tvn")));
  f.frame->OpenByPath(Q(b.File("song.tvn")));
  // Both song.tvn entries show their folder in parentheses; other.tvn, whose name is unique, shows
  // none.
  EXPECT_EQ(f.Items(), (QStringList{"&1 song.tvn (" + Q(b.Path()) + ")", "&2 other.tvn",
                                    "&3 song.tvn (" + Q(a.Path()) + ")"}));
  // The result holds a folder for each path whose file name another path shares, and an empty
  // string otherwise. Here a.tvn is in /x and in /y, so those give "/x" and "/y"; b.tvn is unique
  // and the empty path has no name, so both give "".
  EXPECT_EQ(SharedNameFolders({"/x/a.tvn", "/y/a.tvn", "/y/b.tvn", ""}),
            (QStringList{"/x", "/y", "", ""}));
}

TEST(RecentCharts, ASaveDialogsFolderIsKeptOnlyOnceTheFileIsThere) {
  OwnSettings own;
  const TempDir first, second;
  QSettings().setValue(SettingKeys::LAST_FOLDER, Q(first.Path()));
  QtFileDialogs dialogs(nullptr);
  // The zero-delay timer fires inside the modal loop that AskSaveFile runs; it picks the file in
  // the active dialog and accepts it.
  auto pick = [](const QString& path) {
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->selectFile(path);
      // accept is called through the QDialog base because it is public there; the virtual call
      // reaches the file dialog's own accept.
      static_cast<QDialog*>(dialog)->accept();
    });
  };
  const FileDialogRequest save{"Music Files ( *.tvn )|*.tvn|", "tvn", "noname", false, ""};
  pick(Q(second.File("failed.tvn")));
  EXPECT_EQ(dialogs.AskSaveFile(save), second.File("failed.tvn"));
  // failed.tvn was never written, so settling keeps the last folder as first.
  dialogs.SettleSaveFolder();  // the save wrote nothing
  EXPECT_EQ(QSettings().value(SettingKeys::LAST_FOLDER).toString(), Q(first.Path()));

  pick(Q(second.File("saved.tvn")));
  EXPECT_EQ(dialogs.AskSaveFile(save), second.File("saved.tvn"));
  WriteWholeFile(second.File("saved.tvn"), {1});
  // Now the picked file exists, so its folder becomes the last folder.
  dialogs.SettleSaveFolder();
  EXPECT_EQ(QSettings().value(SettingKeys::LAST_FOLDER).toString(), Q(second.Path()));
}

TEST(RecentCharts, FileDialogsStartInTheFolderLastUsed) {
  OwnSettings own;
  const TempDir first, second;
  // This gives the open dialog a file that exists, to be picked.
  WriteWholeFile(second.File("song.tvn"), {0});
  QSettings().setValue(SettingKeys::LAST_FOLDER, Q(first.Path()));
  QtFileDialogs dialogs(nullptr);
  const FileDialogRequest open{"Music Files ( *.tvn )|*.tvn|", "tvn", "*.tvn", true, ""};

  // Shows where the next dialog starts, then picks `path` in it (or cancels with an empty one).
  auto answer = [](QString* startedIn, const QString& path) {
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      *startedIn = dialog->directory().absolutePath();
      // An empty path stands for Cancel: reject ends the dialog without a file.
      if (path.isEmpty()) return dialog->reject();
      dialog->selectFile(path);
      static_cast<QDialog*>(dialog)->accept();  // public in QDialog; runs the file dialog's own
    });
  };
  QString startedIn;
  answer(&startedIn, Q(second.File("song.tvn")));
  EXPECT_EQ(dialogs.AskOpenFile(open), second.File("song.tvn"));
  EXPECT_EQ(startedIn, Q(first.Path()));
  // An open records the picked file's folder at once, with no settling step.
  EXPECT_EQ(QSettings().value(SettingKeys::LAST_FOLDER).toString(), Q(second.Path()));

  answer(&startedIn, QString());
  // The dialog is cancelled, so AskSaveFile gives nullopt; where it started is still recorded.
  EXPECT_EQ(dialogs.AskSaveFile({"Music Files ( *.tvn )|*.tvn|", "tvn", "noname", true, ""}), std::nullopt);
  EXPECT_EQ(startedIn, Q(second.Path())) << "the next dialog, Save As too, starts where the last one ended";
}

}  // namespace
