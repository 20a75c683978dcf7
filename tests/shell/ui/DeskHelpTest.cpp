// The keys and help people expect of a desktop editor: the usual shortcuts (none taken twice),
// Help's manual and About box, the command line's --help and --version without a window, the
// window's layout kept between sessions, and tool pictures that show on a dark desktop.

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <map>
#include <memory>

#include "CommandIds.h"
#include "CommandLine.h"
#include "FrameFixture.h"
#include "HelpDialogs.h"
#include "ToolIcons.h"

namespace {

TEST(DeskHelp, TheUsualKeysAreThereAndNoKeyIsTakenTwice) {
  FrameFixture f;
  // A command may carry more than one key, as exit and redo do here, so each pair is checked with
  // contains rather than by comparing the whole shortcut list.
  const std::pair<int, const char*> expected[] = {
      {Cmd::APP_EXIT, "Ctrl+Q"},      {Cmd::APP_EXIT, "Ctrl+W"},         {Cmd::FILE_SAVE_AS, "Ctrl+Shift+S"},
      {Cmd::EDIT_REDO, "Ctrl+Y"},     {Cmd::EDIT_REDO, "Ctrl+Shift+Z"},  {Cmd::EDIT_UNDO, "Ctrl+Z"},
      {Cmd::APP_MANUAL, "F1"},        {Cmd::FILE_SAVE, "Ctrl+S"},
  };
  for (const auto& [id, key] : expected)
    EXPECT_TRUE(f.frame->Action(id)->shortcuts().contains(QKeySequence(QString::fromLatin1(key)))) << key;
  // Every shortcut of every command row is keyed by its text, so one key sequence bound to two
  // commands is caught even across different menus.
  std::map<QString, int> owner;
  for (const CommandRow& row : CommandRows())
    for (const QKeySequence& k : f.frame->Action(row.id)->shortcuts()) {
      // emplace leaves an existing entry alone and returns false with an iterator to it, so
      // it->second names the command that took the key first.
      const auto [it, fresh] = owner.emplace(k.toString(), row.id);
      EXPECT_TRUE(fresh) << k.toString().toStdString() << " is taken by " << it->second << " and " << row.id;
    }
}

TEST(DeskHelp, AboutTellsVersionLicenceAndAddressAndTheManualComesWithTheData) {
  // The About box is built without a parent and owned by the unique_ptr; its main and informative
  // texts are searched together, so a detail may sit in either.
  std::unique_ptr<QMessageBox> box(MakeAboutBox(nullptr));
  const QString all = box->text() + box->informativeText();
  EXPECT_TRUE(all.contains(QString::fromUtf8(BEATDESK_VERSION_TEXT)));
  EXPECT_TRUE(all.contains(QStringLiteral("MIT")));
  EXPECT_TRUE(all.contains(QString::fromUtf8(BEATDESK_ADDRESS)));
  // The manual must be found in the editor's data and mention several of the shortcuts the key
  // test checks, so the page and the key bindings are held to the same keys.
  const QString manual = UserManualPath();
  ASSERT_FALSE(manual.isEmpty()) << "no help/manual.html in the editor's data";
  QFile page(manual);
  ASSERT_TRUE(page.open(QIODevice::ReadOnly));
  const QByteArray html = page.readAll();
  for (const char* key : {"Ctrl+Shift+S", "Ctrl+Shift+Z", "F1", "Ctrl+Q"}) EXPECT_TRUE(html.contains(key)) << key;
}

TEST(DeskHelp, HelpAndVersionAnswerWithoutAWindow) {
  // The editor binary is looked up relative to this test program's directory, under src/shell.
  const QString editor = QCoreApplication::applicationDirPath() + QStringLiteral("/../../src/shell/beatdesk");
  ASSERT_TRUE(QFile::exists(editor)) << editor.toStdString();
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove(QStringLiteral("DISPLAY"));  // nothing to show a window on
  env.remove(QStringLiteral("WAYLAND_DISPLAY"));
  // With both display variables removed, the xcb platform has nothing to connect to, so these
  // cases pass only if the options are answered without opening a window.
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  const struct {
    QStringList args;
    const char* says;
  } cases[] = {{{QStringLiteral("--version")}, "beatdesk " BEATDESK_VERSION},
               {{QStringLiteral("--help")}, "[FILE]"},
               {{QStringLiteral("chart.tvn"), QStringLiteral("-h")}, "--version"}};
  for (const auto& c : cases) {
    QProcess run;
    run.setProcessEnvironment(env);
    run.start(editor, c.args);
    ASSERT_TRUE(run.waitForFinished(20000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    EXPECT_EQ(run.exitCode(), 0) << c.args.join(' ').toStdString() << QString::fromUtf8(run.readAllStandardError()).toStdString();
    EXPECT_TRUE(out.contains(QString::fromUtf8(c.says))) << out.toStdString();
  }
  // A started editor opens the one file named, whatever the toolkit left of its own options.
  EXPECT_EQ(FileToOpen({QStringLiteral("beatdesk"), QStringLiteral("my chart.tvn")}), QStringLiteral("my chart.tvn"));
  // -- ends option handling, so a name that starts with a dash is still taken as the file; with no
  // argument the result is an empty string.
  EXPECT_EQ(FileToOpen({QStringLiteral("beatdesk"), QStringLiteral("--"), QStringLiteral("-odd.tvn")}),
            QStringLiteral("-odd.tvn"));
  EXPECT_EQ(FileToOpen({QStringLiteral("beatdesk")}), QString());
}

TEST(DeskHelp, TheWindowFitsTheScreenFirstAndThenOpensAsItWasLeft) {
  // Removing the saved layout makes the first fixture start as a first run; it is removed again at
  // the end so later tests start the same way.
  QSettings().remove(QStringLiteral("window"));
  QRect left;
  {
    FrameFixture f;
    f.frame->RestoreWindowLayout();
    const QRect free = f.frame->screen()->availableGeometry();
    EXPECT_GE(f.frame->width(), f.frame->minimumWidth());
    EXPECT_GT(f.frame->width(), free.width() / 2) << "a first window uses the screen, not the minimum";
    // The cap falls back to the minimum when the screen is smaller than it, because the window
    // cannot shrink below its minimum size.
    EXPECT_LE(f.frame->width(), std::max(free.width(), f.frame->minimumWidth()));
    EXPECT_LE(f.frame->height(), std::max(free.height(), f.frame->minimumHeight()));
    // An odd offset from the minimum size and the screen corner keeps the saved layout from
    // matching any default size by chance.
    f.frame->resize(f.frame->minimumSize() + QSize(37, 23));
    f.frame->move(free.topLeft() + QPoint(31, 17));
    f.Settle();
    left = f.frame->geometry();
    f.frame->SaveWindowLayout();
  }
  // The first fixture is destroyed at the closing brace before this one is built; only the size is
  // compared, not the position.
  FrameFixture again;
  again.frame->RestoreWindowLayout();
  EXPECT_EQ(again.frame->size(), left.size());
  QSettings().remove(QStringLiteral("window"));
}

TEST(DeskHelp, DrawnToolPicturesTakeThePalettesTextColour) {
  // Each text colour is paired with a contrasting window colour, and the stop picture's centre
  // pixel must be exactly the text colour on both palettes.
  for (const QColor& text : {QColor(Qt::white), QColor(20, 20, 20)}) {
    QPalette palette;
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Window, text == Qt::white ? QColor(30, 30, 30) : QColor(240, 240, 240));
    const QImage stop = DrawnToolIcon(Cmd::PLAY_STOP, palette).pixmap(22, 22).toImage();
    EXPECT_EQ(QColor(stop.pixel(11, 11)).rgb(), text.rgb());
  }
  EXPECT_TRUE(DrawnToolIcon(Cmd::EDIT_COPY, QPalette()).isNull()) << "no picture for a command without a button";
}

}  // namespace
