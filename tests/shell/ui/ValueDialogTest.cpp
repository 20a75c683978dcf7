// The small value dialogs: the beat-fraction caption fits its window, and the tempo dialog
// answers a tempo the chart cannot keep with a message instead of closing.
#include <QApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <gtest/gtest.h>

#include "ValueDialogs.h"

namespace {
TEST(ValueDialogs, EveryCaptionFitsItsWindow) {
  std::unique_ptr<ChoiceDialog> dialogs[] = {std::unique_ptr<ChoiceDialog>(MakeBeatFractionDialog(nullptr)),
                                             std::unique_ptr<ChoiceDialog>(MakeVolumeDialog(0, nullptr)),
                                             std::unique_ptr<ChoiceDialog>(MakePanDialog(7, nullptr))};
  for (auto& d : dialogs) {
    d->show();
    const int caption = d->fontMetrics().horizontalAdvance(d->windowTitle());
    // Beside the caption the title bar holds an icon and three buttons, about 100 pixels.
    EXPECT_GE(d->width(), caption + 100) << d->windowTitle().toStdString();
  }
}

TEST(ValueDialogs, TempoOutsideTheChartsRangeGetsAMessageAndTheDialogStays) {
  const struct {
    const char* typed;
    bool confirmAnswer;
    bool accepted;
    int warnings, questions;
  } cases[] = {
      {"128.5", false, true, 0, 0},
      {"999.99", false, true, 0, 0},
      {"1000", false, false, 1, 0},
      {"1500", false, false, 1, 0},
      {"-20", false, false, 1, 0},
      {"nan", false, false, 1, 0},
      {"abc", false, false, 1, 0},
      {"0", true, true, 0, 1},   // removes the tempo change there, after asking
      {"0", false, false, 0, 1},
  };
  for (const auto& c : cases) {
    CBpmDlg dialog(0.0, nullptr);
    int warnings = 0, questions = 0;
    dialog.warn = [&](const QString&) { ++warnings; };
    dialog.confirm = [&](const QString&) {
      ++questions;
      return c.confirmAnswer;
    };
    dialog.show();
    dialog.Edit()->setText(QString::fromUtf8(c.typed));
    dialog.accept();
    EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.typed;
    EXPECT_EQ(dialog.isVisible(), !c.accepted) << c.typed;
    EXPECT_EQ(warnings, c.warnings) << c.typed;
    EXPECT_EQ(questions, c.questions) << c.typed;
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(dialog.Value(), QString::fromUtf8(c.typed).toDouble()) << c.typed;
    }
  }
}
}  // namespace
