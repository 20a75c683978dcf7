// The information page's text boxes take no more than the chart header keeps, counted in CP949
// bytes (a Hangul syllable takes two), so what the user sees is what a save writes.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "CBeatDeskDoc.h"
#include "EditorState.h"
#include "FrameFixture.h"
#include "InfoForm.h"
#include "InfoPages.h"
#include "InfoView.h"
#include "TextCodec.h"

namespace {
TEST(Cp949Limit, CountsTheBytesTheHeaderKeeps) {
  const struct {
    std::string text;
    size_t limit;
    bool fits;
  } cases[] = {
      {std::string(63, 'a'), TITLE_BYTES, true},
      {std::string(64, 'a'), TITLE_BYTES, false},
      {"가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다", TITLE_BYTES, true},   // 31 syllables, 62 bytes
      {"가나다라마바사아자차카타파하가나다라마바사아자차카타파하가나다라", TITLE_BYTES, false},  // 32 syllables
      {"가나다라마바사아자차카타파하가" + std::string(1, 'x'), ARTIST_BYTES, true},             // 15 syllables + 1
      {"가나다라마바사아자차카타파하가나", ARTIST_BYTES, false},                               // 16 syllables, 32 bytes
      {std::string(31, 'e'), EDITOR_BYTES, true},
      {std::string(32, 'e'), EDITOR_BYTES, false},
  };
  for (const auto& c : cases) EXPECT_EQ(FitsCp949(c.text, c.limit), c.fits) << c.text << " / " << c.limit;
}

// Types text one key at a time, as a keyboard (or an input method committing syllables) would.
void TypeKeys(QLineEdit* box, const QString& text) {
  box->setFocus();
  for (QChar ch : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(box, &press);
  }
}

class InfoBoxLimitTest : public ::testing::Test {
 protected:
  InfoBoxLimitTest() : pages(doc, editor), page(pages, nullptr) { pages.ResetPages(); }
  QLineEdit* Box(int id) { return page.Box(id); }
  CBeatDeskDoc doc;
  EditorState editor;
  InfoPages pages;
  CNoteInfo page;
};

TEST_F(InfoBoxLimitTest, TypingStopsAtTheLimitAndTheHeaderKeepsItAll) {
  const struct {
    int box;
    QString typed;   // more than fits
    QString kept;    // what the box keeps
    std::string (ChartHeader::*field)() const;
  } cases[] = {
      {1001, QString(70, 'T'), QString(63, 'T'), &ChartHeader::Title},
      {1002, QString::fromUtf8("가나다라마바사아자차카타파하가나다"), QString::fromUtf8("가나다라마바사아자차카타파하가"),
       &ChartHeader::Artist},
      {1003, QString::fromUtf8("a가나다라마바사아자차카타파하가나"), QString::fromUtf8("a가나다라마바사아자차카타파하가"),
       &ChartHeader::Editor},
  };
  for (const auto& c : cases) {
    TypeKeys(Box(c.box), c.typed);
    EXPECT_EQ(Box(c.box)->text(), c.kept) << c.box;
    // The header took the box's text whole: a save writes exactly what the box shows.
    EXPECT_EQ(Cp949ToUtf8((doc.m_header.*c.field)()), c.kept.toStdString()) << c.box;
  }
}

TEST_F(InfoBoxLimitTest, APasteThatDoesNotFitIsRefusedAndOneThatFitsIsTaken) {
  TypeInto(Box(1002), QString(40, 'p'));
  EXPECT_EQ(Box(1002)->text(), QString());
  TypeInto(Box(1002), QString(31, 'p'));
  EXPECT_EQ(Box(1002)->text(), QString(31, 'p'));
  EXPECT_EQ(doc.m_header.Artist(), std::string(31, 'p'));
}
}  // namespace
