// The save question as the user meets it: the real message box with Yes, No and Cancel, closing
// the window called off by Cancel, and the modified mark of the window title.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

#include "CommandIds.h"
#include "FrameFixture.h"
#include "InfoView.h"
#include "PromptFrame.h"
#include "QtPorts.h"
#include "TempDir.h"

namespace {

// Answers the next message box from inside its event loop; `press` gets the box. Returns the
// buttons the box offered.
std::shared_ptr<QMessageBox::StandardButtons> AnswerNextBox(std::function<void(QMessageBox&)> press) {
  // Shared so the timer lambda can fill in the offered buttons after this function has returned;
  // callers read it after the modal call comes back.
  auto offered = std::make_shared<QMessageBox::StandardButtons>();
  // A zero-delay timer fires once the box's own event loop is running, when the box is the active
  // modal widget.
  QTimer::singleShot(0, [offered, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // This ASSERT leaves only the lambda, not the test.
    ASSERT_NE(box, nullptr) << "no message box is up";
    *offered = box->standardButtons();
    press(*box);
  });
  return offered;
}

void Click(QMessageBox& box, QMessageBox::StandardButton which) {
  QAbstractButton* button = box.button(which);
  // A missing button ends only this helper, with a failure recorded.
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
}

TEST(ModifiedPromptUi, TheQuestionBoxOffersYesNoAndCancelAndEscapeCallsItOff) {
  struct Case {
    const char* name;
    std::function<void(QMessageBox&)> press;
    PromptAnswer expected;
  };
  const Case cases[] = {
      {"Yes", [](QMessageBox& b) { Click(b, QMessageBox::Yes); }, PromptAnswer::Yes},
      {"No", [](QMessageBox& b) { Click(b, QMessageBox::No); }, PromptAnswer::No},
      {"Cancel", [](QMessageBox& b) { Click(b, QMessageBox::Cancel); }, PromptAnswer::Cancel},
      {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }, PromptAnswer::Cancel},
  };
  for (const Case& c : cases) {
    // Each case uses a fresh prompter with no parent, and its answer timer is armed before
    // AskYesNoCancel blocks.
    QtPrompter prompter(nullptr);
    const auto offered = AnswerNextBox(c.press);
    // Escape yields Cancel, just like the Cancel button.
    EXPECT_EQ(prompter.AskYesNoCancel("Would you like to save file?", "BeatDesk"), c.expected) << c.name;
    EXPECT_EQ(*offered, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << c.name;
  }
}

TEST(ModifiedPromptUi, CancelKeepsTheWindowAndItsChart) {
  PromptFrame f(true);
  f.frame->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(f.frame.get()));
  CBeatDeskDoc& doc = f.frame->Doc();
  // One note marks the chart as modified, so closing asks first.
  doc.PutNote(RecordIndex(0, FIRST_LANE_CHANNEL), 0, 1);
  QString asked;
  AnswerNextBox([&](QMessageBox& box) {
    asked = box.text();
    Click(box, QMessageBox::Cancel);
  });
  // With Cancel, close returns false and the window stays shown with its note; the question's text
  // is matched exactly, leading space included.
  EXPECT_FALSE(f.frame->close());
  EXPECT_EQ(asked, QStringLiteral(" It saves a work?"));
  EXPECT_TRUE(f.frame->isVisible());
  EXPECT_EQ(doc.NoteCount(), 1u);

  // Still a working window: its commands run, and New asks again.
  AnswerNextBox([](QMessageBox& box) { Click(box, QMessageBox::Cancel); });
  // Each New asks again, and Cancel leaves the chart untouched.
  f.frame->Execute(Cmd::FILE_NEW);
  EXPECT_EQ(doc.NoteCount(), 1u) << "New was called off";

  AnswerNextBox([](QMessageBox& box) { Click(box, QMessageBox::No); });
  // No discards the changes, so the close goes through.
  EXPECT_TRUE(f.frame->close());
  EXPECT_FALSE(f.frame->isVisible());
}

TEST(ModifiedPromptUi, TheTitleMarksAModifiedChart) {
  TempDir dir;
  FrameFixture f;
  CMainFrame& w = *f.frame;
  // The title carries the [*] placeholder where Qt shows the modified mark.
  EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("[*]"))) << w.windowTitle().toStdString();
  EXPECT_FALSE(w.isWindowModified()) << "the empty chart of the start";

  f.Click(f.PointOf(0, 3, 24));
  EXPECT_TRUE(w.isWindowModified()) << "a note written with the mouse";

  CNoteInfo* info = w.InfoPane().InfoPage();
  TypeInto(info->Box(1001), QStringLiteral("Song"));
  TypeInto(info->Box(1002), QStringLiteral("Artist"));
  TypeInto(info->Box(1003), QStringLiteral("Editor"));
  TypeInto(info->Box(1009), QStringLiteral("7"));
  TypeInto(info->Box(1005), QStringLiteral("120"));
  info->Genre()->setCurrentIndex(2);
  emit info->Genre()->activated(2);
  f.dialogs.answers = {dir.File("song.tvn")};
  f.Key(QKeySequence("Ctrl+S"));
  ASSERT_EQ(f.frame->StatusMessage(), "File is saved.")
      << (f.prompter.messages.empty() ? std::string() : f.prompter.messages.back().text);
  EXPECT_FALSE(w.isWindowModified()) << "saved";
  // After the save, the title shows the file name, the placeholder and the application name.
  EXPECT_EQ(w.windowTitle(), QStringLiteral("song.tvn[*] - BeatDesk"));

  f.Click(f.PointOf(0, 5, 0));
  EXPECT_TRUE(w.isWindowModified());
  f.Key(QKeySequence("Ctrl+Z"));
  // The mark compares against the saved chart rather than counting edits: undoing back to that
  // state clears it.
  EXPECT_FALSE(w.isWindowModified()) << "undone back to the saved chart";

  TypeInto(info->Box(1002), QStringLiteral("Someone else"));
  EXPECT_TRUE(w.isWindowModified()) << "a header field typed on the information page";
  TypeInto(info->Box(1002), QStringLiteral("Artist"));
  // Typing the saved value back clears the mark as well.
  EXPECT_FALSE(w.isWindowModified()) << "typed back as it was saved";
}

}  // namespace
