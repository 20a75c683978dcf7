// The window around the chart view: it grows (never below its first size) and the view fills
// it; a horizontal bar and the column header reach every column; the status line reads the
// place under the mouse; a held button outside the view scrolls it through the editor's idle
// loop in write mode; and New brings the view back to the chart's start.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>

#include "CommandIds.h"
#include "FrameFixture.h"
#include "QtTextPainter.h"
#include "SettingKeys.h"
#include "SpriteFont.h"

namespace {

QString PlaceReadout(FrameFixture& f) {
  auto* label = f.frame->statusBar()->findChild<QLabel*>(QStringLiteral("placeReadout"));
  return label ? label->text() : QStringLiteral("<no read-out>");
}

TEST(ChartWindow, GrowsFromItsFirstSizeAndTheBarReachesEveryColumn) {
  FrameFixture f;
  EXPECT_EQ(f.frame->minimumSize(), QSize(CMainFrame::INITIAL_WIDTH, CMainFrame::INITIAL_HEIGHT));
  QScrollBar* bar = f.frame->Chart().HorizontalBar();
  const int narrow = f.Canvas()->width();
  ASSERT_LT(narrow, CBeatDeskView::CHART_WIDTH);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_EQ(bar->maximum(), CBeatDeskView::CHART_WIDTH - narrow);
  // The header sits above the client area, as wide as it.
  QWidget* header = f.frame->Chart().Header();
  EXPECT_LE(header->geometry().bottom(), f.Canvas()->geometry().top());
  EXPECT_EQ(header->width(), f.Canvas()->width());

  f.frame->resize(1920, 1000);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.Canvas()->width() > narrow + 900; }, 2000));
  f.Settle();
  EXPECT_EQ(f.View().ClientRect().right, f.Canvas()->width()) << "the view fills the grown window";
  EXPECT_FALSE(bar->isVisible()) << "every column shows";
  EXPECT_EQ(f.View().HorizontalScroll(), 0);
}

TEST(ChartWindow, TheStatusLineReadsThePlaceUnderTheMouse) {
  FrameFixture f;
  f.Doc().m_header.SetBpm(120.0f);  // a cell lasts 2 s
  QTest::mouseMove(f.Canvas(), f.PointOf(1, 3, 96) + QPoint(0, 1));
  EXPECT_TRUE(PlaceReadout(f).startsWith(QStringLiteral("Cell 001  Tick 096  Beat 3  0:03.000"))) << PlaceReadout(f).toStdString();
}

TEST(ChartWindow, AButtonHeldAboveTheViewInWriteModeScrollsItFromTheIdleLoop) {
  FrameFixture f;
  f.Editor().m_nEditMode = EDIT_MODE_WRITE;
  const int before = f.View().ScrolledPosition();
  const QPoint press = f.PointOf(0, 3, 0);
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::NoModifier, press);
  f.Settle();  // the press's own idle work ends: only a move outside can wake the loop again
  ASSERT_FALSE(f.frame->IdleTimer().isActive());
  const QPoint above(press.x(), -120);  // 120 pixels out: about three cells a second
  QMouseEvent move(QEvent::MouseMove, above, f.Canvas()->mapToGlobal(above), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(f.Canvas(), &move);
  EXPECT_TRUE(f.frame->IdleTimer().isActive());
  EXPECT_TRUE(QTest::qWaitFor([&] { return f.View().ScrolledPosition() > before + 1000; }, 3000))
      << f.View().ScrolledPosition();
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::NoModifier, above);
  f.Settle();
  EXPECT_FALSE(f.frame->IdleTimer().isActive()) << "the release ends the scrolling";
}

TEST(ChartWindow, NewAndADroppedChartShowTheChartStart) {
  FrameFixture f;
  auto scrollAway = [&] {
    f.View().OnVScroll(ScrollCode::ThumbTrack, f.View().ScrollRange() - 20 * CBeatDeskView::UNITS_PER_CELL);
    f.View().OnHScroll(ScrollCode::ThumbTrack, 200);
    ASSERT_GT(f.View().ScrolledPosition(), 0);
  };
  scrollAway();
  f.frame->Action(Cmd::FILE_NEW)->trigger();
  f.Settle();
  EXPECT_EQ(f.View().ScrolledPosition(), 0);
  EXPECT_EQ(f.View().HorizontalScroll(), 0);

  scrollAway();
  ASSERT_TRUE(f.frame->OpenByPath(QStringLiteral(BEATDESK_SOURCE_DIR "/data/demo/demo.tvn")));
  f.Settle();
  EXPECT_EQ(f.View().ScrolledPosition(), 0);
  EXPECT_EQ(f.View().HorizontalScroll(), 0);
}

TEST(ChartWindow, NoteLabelsDrawKoreanAtTheHeightTheSettingsAsk) {
  QSettings settings;
  const QVariant kept = settings.value(SettingKeys::LABEL_FONT_PIXELS);
  settings.remove(SettingKeys::LABEL_FONT_PIXELS);
  FrameFixture f;
  const SpriteFont* font = f.View().LabelFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->Height(), SettingKeys::LABEL_FONT_PIXELS_DEFAULT);
  const QFont qt = QtTextPainter::FontFor(font);
  EXPECT_GE(qt.pixelSize(), 9);
  EXPECT_TRUE(QFontMetrics(qt).inFont(QChar(0xD53C))) << "a Hangul syllable: " << qt.family().toStdString();

  // The preferences write the setting and tell the window: the labels take the new height.
  settings.setValue(SettingKeys::LABEL_FONT_PIXELS, 14);
  emit f.frame->SettingsChanged();
  EXPECT_EQ(f.View().LabelFont()->Height(), 14);
  settings.setValue(SettingKeys::LABEL_FONT_PIXELS, 3);  // below what can be read
  emit f.frame->SettingsChanged();
  EXPECT_EQ(f.View().LabelFont()->Height(), qRound(SettingKeys::LABEL_FONT_PIXELS_MIN * f.frame->Chart().Scale()));
  if (kept.isValid())
    settings.setValue(SettingKeys::LABEL_FONT_PIXELS, kept);
  else
    settings.remove(SettingKeys::LABEL_FONT_PIXELS);
}

}  // namespace
