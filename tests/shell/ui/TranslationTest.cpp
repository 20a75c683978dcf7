// The English translation built into the editor: every menu text of the command table has one,
// and switching the language changes the menus, the messages and a dialog caption.

#include <gtest/gtest.h>

#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include "CommandIds.h"
#include "CommandTable.h"
#include "FrameFixture.h"
#include "ProgressWindow.h"
#include "QtPorts.h"
#include "Translation.h"

namespace {

bool HasHangul(const QString& text) { return text.contains(QRegularExpression(QStringLiteral("[\\x{AC00}-\\x{D7AF}]"))); }

class Translation : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!QFile::exists(QString::fromUtf8(ENGLISH_TRANSLATION)))
      FAIL() << "the English translation was not built: " << ENGLISH_TRANSLATION;
    ASSERT_TRUE(ApplyInterfaceLanguage(translator, QStringLiteral("en")));
  }
  void TearDown() override { ApplyInterfaceLanguage(translator, QStringLiteral("ko")); }
  QTranslator translator;
};

// A command added to the table without an English text would show Korean in an English menu.
TEST_F(Translation, EveryKoreanMenuTextHasAnEnglishOne) {
  std::vector<const char*> texts;
  for (const CommandRow& row : CommandRows()) texts.push_back(row.text);
  for (const MenuLayout& menu : MainMenu()) {
    texts.push_back(menu.title);
    for (const MenuItem& item : menu.items)
      if (item.text) texts.push_back(item.text);
  }
  for (const MenuItem& item : ChartContextMenuLayout().items)
    if (item.text) texts.push_back(item.text);
  for (const char* text : texts) EXPECT_FALSE(HasHangul(UiText("Menu", text))) << text;
}

TEST_F(Translation, SwitchingChangesMenusMessagesAndCaptions) {
  // The menus of a window made after the switch.
  FrameFixture f;
  const QList<QAction*> menus = f.frame->menuBar()->actions();
  ASSERT_FALSE(menus.isEmpty());
  EXPECT_EQ(menus.first()->text(), QStringLiteral("&File"));
  EXPECT_EQ(f.frame->Action(Cmd::FILE_OPEN)->text(), QStringLiteral("&Open..."));

  // A message and its caption, reworded.
  QString text, caption;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    caption = box->windowTitle();
    box->accept();
  });
  QtPrompter(f.frame.get()).ShowMessage("After the hypothesis note please store up.", "Caution", MessageIcon::None);
  EXPECT_EQ(text, QStringLiteral("Place notes in the Easy level before saving."));
  EXPECT_EQ(caption, QStringLiteral("Warning"));

  // The progress window of a folder batch takes its command's menu text as its caption.
  ProgressWindow progress(f.frame.get());
  progress.Begin(FindCommand(Cmd::TOOLS_ABM_TO_BMP)->text, 2);
  ASSERT_NE(progress.Dialog(), nullptr);
  EXPECT_EQ(progress.Dialog()->windowTitle(), QStringLiteral("Convert ABM to BMP"));
  progress.End();

  // Back to the source language: the same texts as the command table.
  ApplyInterfaceLanguage(translator, QStringLiteral("ko"));
  EXPECT_EQ(UiText("Menu", FindCommand(Cmd::FILE_OPEN)->text), QString::fromUtf8(FindCommand(Cmd::FILE_OPEN)->text));
  EXPECT_EQ(ProgressTitle(FindCommand(Cmd::TOOLS_ABM_TO_BMP)->text), QStringLiteral("ABM->BMP 변환"));
}

}  // namespace
