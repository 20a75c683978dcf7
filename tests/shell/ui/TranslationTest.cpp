// One language at a time: the editor walked in English and in Korean — every menu (the main menu,
// the chart's context menu), every pane, bar and dock, every dialog, the message boxes with the
// toolkit's own buttons, the messages the command layer shows and the file dialogs' filters.
// English mode shows no Hangul; Korean mode shows no text that is neither Korean nor one of the
// system's own Latin texts (which the Korean translation lists as kept).

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <memory>

#include "ChartTools.h"
#include "ExportAudioDialog.h"
#include "ChartWidget.h"
#include "PlayMarks.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DifficultyAnalysis.h"
#include "DifficultyDialog.h"
#include "FrameFixture.h"
#include "HelpDialogs.h"
#include "PreferencesDialog.h"
#include "ProgressWindow.h"
#include "QtPorts.h"
#include "RecoveryDialogs.h"
#include "TempDir.h"
#include "TestPlayCalibration.h"
#include "TestPlayClock.h"
#include "Translation.h"
#include "ValueDialogs.h"

namespace {

bool HasHangul(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7AF}]"))); }

void AddAction(QStringList& out, QAction* action) {
  out << action->text() << action->toolTip() << action->statusTip();
  if (QMenu* menu = action->menu())
    for (QAction* a : menu->actions()) AddAction(out, a);
}

// The texts a window and everything in it show, hidden parts included.
QStringList ShownTexts(QWidget* root) {
  QStringList out;
  QList<QWidget*> widgets = root->findChildren<QWidget*>();
  widgets.prepend(root);
  for (QWidget* w : widgets) {
    out << w->windowTitle() << w->toolTip();
    for (QAction* a : w->actions()) AddAction(out, a);
    if (auto* label = qobject_cast<QLabel*>(w)) out << label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w)) out << button->text();
    if (auto* box = qobject_cast<QGroupBox*>(w)) out << box->title();
    if (auto* tabs = qobject_cast<QTabWidget*>(w))
      for (int i = 0; i < tabs->count(); ++i) out << tabs->tabText(i);
    if (auto* combo = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    if (auto* list = qobject_cast<QListWidget*>(w))
      for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    if (auto* tree = qobject_cast<QTreeWidget*>(w)) {
      for (int c = 0; c < tree->columnCount(); ++c) out << tree->headerItem()->text(c);
      for (int i = 0; i < tree->topLevelItemCount(); ++i)
        for (int c = 0; c < tree->columnCount(); ++c) out << tree->topLevelItem(i)->text(c);
    }
    if (auto* box = qobject_cast<QMessageBox*>(w)) out << box->text() << box->informativeText();
  }
  return out;
}

// The texts of the modal dialog a call opens; the dialog is then closed.
QStringList TextsOfModal(const std::function<void()>& open) {
  QStringList texts;
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    texts = ShownTexts(modal);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  open();
  return texts;
}

// Words that read the same in both modes: names, formats, the levels, the system's "Cell" and "Note".
const QRegularExpression NEUTRAL(QStringLiteral(
    "\\b(BeatDesk|Tarvo|WAV|OGG|MP3|BMP|ABM|TVN|TVM|KSL|KMN|BPM|Easy|Normal|Hard|EZ|NM|HD|"
    "NONE|FREE|Cell|Note|English|MIT|\\d+X|ms)\\b"));
// What is not text of a language: markup, addresses, a filter's patterns.
const QRegularExpression NOT_WORDS(QStringLiteral("<[^>]+>|https?://\\S+|\\(\\*[^)]*\\)"));
// The system's own formatted lines, the same in both modes: a sample row, the status line.
const QRegularExpression SYSTEM_LINES(
    QStringLiteral("^[WM]\\d{3} : |^Mode \\w+, Level \\d+, Note \\d+, Capacity [\\d.]+M$"));

class Languages : public ::testing::Test {
 protected:
  // Every text of the editor in the language applied.
  QStringList WalkEditor() {
    QStringList texts;
    FrameFixture f;
    // The main window: menus, bars, panes, status bar; the check dock with its findings (a test
    // play's rows among them).
    f.frame->ShowTestPlayMarks(0, {{1, 2, 0, true}, {1, 2, 48, true}, {2, 3, 0, false}});
    f.frame->Tools().CheckChart();
    f.frame->Tools().ShowCheckListRows("Import", {{"scratch-to-background", "moved", 0, 2}});
    texts << ShownTexts(f.frame.get());
    QMenu context;
    ChartWidget::FillContextMenu(context);
    texts << ShownTexts(&context);

    // The dialogs.
    std::vector<std::unique_ptr<QWidget>> dialogs;
    dialogs.emplace_back(new DifficultyDialog(DifficultyRating{}, f.frame.get()));
    dialogs.emplace_back(new CBpmDlg(120.0, f.frame.get()));
    dialogs.emplace_back(MakeBeatFractionDialog(f.frame.get()));
    dialogs.emplace_back(MakeVolumeDialog(0, f.frame.get()));
    dialogs.emplace_back(MakePanDialog(7, f.frame.get()));
    dialogs.emplace_back(MakeAboutBox(f.frame.get()));
    dialogs.emplace_back(new PreferencesDialog({}, f.frame.get()));
    dialogs.emplace_back(new ExportAudioDialog(0, true, f.frame.get()));
    dialogs.emplace_back(
        new TestPlayCalibration(nullptr, 0.0, 0, 0, std::make_unique<SteadyPlayClock>(), f.frame.get()));
    for (const auto& d : dialogs) texts << ShownTexts(d.get());
    QtRecoveryChooser chooser(f.frame.get());
    const std::vector<ChartCopyInfo> copies(1);
    texts << TextsOfModal([&] { chooser.ChooseRecovery(copies); });
    texts << TextsOfModal([&] { chooser.ChooseEarlierVersion(copies); });
    texts << CopyLine(copies[0], true) << CopyLine(copies[0], false);

    // Message boxes with the toolkit's buttons.
    QtPrompter prompter(f.frame.get());
    texts << TextsOfModal([&] { prompter.AskYesNoCancel("Would you like to save file?", "Confirmation"); });
    texts << TextsOfModal([&] { prompter.ShowMessage("File is saved.", "Confirmation", MessageIcon::Information); });

    // What the command layer says and asks, and the file dialogs' filters: saving the new chart
    // (its check refuses the empty fields), opening, the folder batches.
    TempDir dir;
    f.dialogs.answers.push_back(dir.File("walk.tvn"));
    f.frame->Execute(Cmd::FILE_SAVE);
    f.frame->Execute(Cmd::FILE_OPEN);
    f.frame->Execute(Cmd::TOOLS_LEVEL_LIST);
    f.frame->Execute(Cmd::TOOLS_ABM_TO_BMP);
    f.frame->Execute(Cmd::FILE_IMPORT_OPEN_FORMATS);
    f.frame->Execute(Cmd::FILE_EXPORT_BMS);
    EXPECT_FALSE(f.prompter.messages.empty());
    for (const auto& m : f.prompter.messages) texts << UiText("Message", m.text) << UiText("Message", m.caption);
    for (const std::string& q : f.prompter.questions) texts << UiText("Message", q);
    for (const std::string& title : f.dialogs.folders) texts << UiText("Message", title);
    for (const auto* requests : {&f.dialogs.opens, &f.dialogs.saves})
      for (const FileDialogRequest& r : *requests) texts << QtNameFilters(r.filter);
    ProgressWindow progress(f.frame.get());
    texts << ProgressTitle(FindCommand(Cmd::TOOLS_LEVEL_LIST)->text) << ProgressTitle("Import…");
    texts.removeAll(QString());
    texts.removeDuplicates();
    return texts;
  }
};

TEST_F(Languages, EnglishModeShowsNoHangul) {
  InterfaceTranslation translation;
  ASSERT_TRUE(translation.Apply(QStringLiteral("en")));
  QStringList texts = WalkEditor();
  EXPECT_GT(texts.size(), 200);
  // The language choice names Korean in Korean, as language lists do.
  texts.removeAll(QStringLiteral("한국어"));
  for (const QString& text : texts) EXPECT_FALSE(HasHangul(text)) << text.toStdString();

  // The wordings the English user reads.
  FrameFixture f;
  EXPECT_EQ(f.frame->menuBar()->actions().first()->text(), QStringLiteral("&File"));
  EXPECT_EQ(f.frame->Action(Cmd::FILE_OPEN)->text(), QStringLiteral("&Open…"));
  EXPECT_EQ(UiText("Message", "After the hypothesis note please store up."),
            QStringLiteral("Place notes in the Easy level before saving."));
  EXPECT_EQ(UiText("Dialog", "Rock[락]"), QStringLiteral("Rock"));
  EXPECT_EQ(ProgressTitle(FindCommand(Cmd::TOOLS_ABM_TO_BMP)->text), QStringLiteral("Convert ABM to BMP"));
}

TEST_F(Languages, KoreanModeShowsOnlyKoreanAndTheSystemsOwnTexts) {
  InterfaceTranslation translation;
  ASSERT_TRUE(translation.Apply(QStringLiteral("ko")));
  QTranslator kept;  // the Korean catalogue itself: a text it lists was decided on
  ASSERT_TRUE(kept.load(QString::fromUtf8(KOREAN_TRANSLATION)));
  auto listed = [&](const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    for (const char* context : {"Menu", "Message", "Dialog", "Finding"})
      if (!kept.translate(context, utf8.constData()).isEmpty()) return true;
    return false;
  };
  const QStringList texts = WalkEditor();
  EXPECT_GT(texts.size(), 200);
  for (const QString& text : texts) {
    if (HasHangul(text) || text.contains(SYSTEM_LINES)) continue;
    const QString words = QString(text).remove(NOT_WORDS).trimmed();
    if (!QString(words).remove(NEUTRAL).contains(QRegularExpression(QStringLiteral("[A-Za-z]")))) continue;
    EXPECT_TRUE(listed(text) || listed(words)) << "untranslated: " << text.toStdString();
  }

  // The newer commands and the toolkit's own buttons speak Korean; the system's texts stand.
  FrameFixture f;
  EXPECT_EQ(f.frame->Action(Cmd::TOOLS_CHECK_CHART)->text(), QStringLiteral("차트 검사"));
  EXPECT_EQ(f.frame->Action(Cmd::FILE_OPEN)->text(), QString::fromUtf8(FindCommand(Cmd::FILE_OPEN)->text));
  EXPECT_EQ(UiText("Message", "It saves a work?"), QStringLiteral("It saves a work?"));
  QtPrompter prompter(f.frame.get());
  const QStringList box = TextsOfModal([&] { prompter.AskYesNo("It saves a work?", "Confirmation"); });
  EXPECT_TRUE(box.contains(QStringLiteral("예(&Y)")) || box.contains(QStringLiteral("예"))) << box.join('|').toStdString();
}

// A text added in English without a Korean wording is caught, and a Korean text in English mode.
TEST_F(Languages, TheWalkCatchesAMixedText) {
  InterfaceTranslation translation;
  ASSERT_TRUE(translation.Apply(QStringLiteral("ko")));
  QTranslator kept;
  ASSERT_TRUE(kept.load(QString::fromUtf8(KOREAN_TRANSLATION)));
  EXPECT_TRUE(kept.translate("Menu", "Some new command").isEmpty());
  EXPECT_FALSE(kept.translate("Menu", "Check chart").isEmpty());
  EXPECT_FALSE(kept.translate("Message", "It saves a work?").isEmpty()) << "the system's own text is kept";
  ASSERT_TRUE(translation.Apply(QStringLiteral("en")));
  EXPECT_TRUE(HasHangul(QStringLiteral("Rock[락]")));
  EXPECT_FALSE(HasHangul(UiText("Dialog", "Rock[락]")));
}

}  // namespace
