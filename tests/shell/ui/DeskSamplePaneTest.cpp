// The sample pages' buttons are as wide as their texts in the language shown: the English
// texts are wider than the Korean ones and were cut at the pages' old fixed width.

#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTranslator>

#include "FrameFixture.h"
#include "SoundPane.h"
#include "Translation.h"

namespace {

// Where the button's style draws its text.
QRect TextRoom(const QPushButton* b) {
  QStyleOptionButton option;
  option.initFrom(b);
  option.rect = b->rect();
  option.text = b->text();
  option.features = b->isFlat() ? QStyleOptionButton::Flat : QStyleOptionButton::None;
  return b->style()->subElementRect(QStyle::SE_PushButtonContents, &option, b);
}

TEST(DeskSamplePane, EveryButtonShowsItsWholeTextInEitherLanguage) {
  for (const QString& language : {QStringLiteral("ko"), QStringLiteral("en")}) {
    SCOPED_TRACE(language.toStdString());
    InterfaceTranslation translation;
    ASSERT_TRUE(translation.Apply(language));
    FrameFixture f;
    for (int page = 0; page < 2; ++page) {
      f.frame->SoundPane().setCurrentIndex(page);
      f.Settle();
      SamplePage* p = f.frame->SoundPane().Page(page);
      int right = 0;
      for (int k = 0; k < 4; ++k) {
        const QPushButton* b = p->Button(k);
        SCOPED_TRACE(b->text().toStdString());
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), TextRoom(b).width()) << "the text is cut";
        EXPECT_GE(b->width(), SamplePage::BUTTON_WIDTH);
        EXPECT_EQ(b->height(), SamplePage::BUTTON_HEIGHT);
        EXPECT_GT(b->x(), right) << "overlaps the button before it";
        EXPECT_LE(b->geometry().right(), p->width()) << "runs out of the page";
        EXPECT_EQ(b->y(), p->List()->geometry().bottom() + 8) << "the row stays under the list";
        right = b->geometry().right();
      }
    }
    if (language == QStringLiteral("en")) {
      // The texts the English user reads, whole.
      EXPECT_EQ(f.frame->SoundPane().Page(0)->Button(2)->text(), QStringLiteral("Delete"));
    }
  }
}

}  // namespace
