// The chart view on screens of different density. The view works in widget pixels on every
// screen, so the chart looks as it does at scale 1, only larger: the client rectangle, the columns,
// the note labels' height and the column titles are those of scale 1, and the painted frame is the
// same picture enlarged, pixel for pixel at a whole ratio. This test program is started again in
// a child mode on an offscreen platform with four screens, at ratios 1, 1.5, 2 and 3.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QWindow>
#include <cstdlib>
#include <fstream>

#include "ColumnHeader.h"
#include "FrameFixture.h"
#include "SettingKeys.h"
#include "TempDir.h"

namespace {
constexpr const char* CHILD = "BEATDESK_DESK_SCREENS_CHILD";
constexpr int LABEL_SETTING = 11;

// Every title fits its column with the header's gap on either side, at the header's size.
void ExpectTitlesFit(ColumnHeader& header) {
  const ColumnTitleLayout& titles = header.Titles();
  QFont font = header.font();
  font.setPixelSize(titles.pixelSize);
  const QFontMetrics metrics(font);
  ASSERT_EQ(titles.titles.size(), size_t(CHANNELS_PER_CELL));
  for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
    const int width = metrics.horizontalAdvance(QString::fromStdString(titles.titles[j]));
    EXPECT_LE(width + 2 * ColumnHeader::TITLE_GAP, header.ColumnWidth()) << titles.titles[j];
  }
}

void MoveTo(FrameFixture& f, QScreen* screen) {
  f.frame->move(screen->geometry().topLeft() + QPoint(40, 40));
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.frame->windowHandle()->screen() == screen; }, 3000))
      << "the window did not reach " << screen->name().toStdString();
  f.Settle();
}

TEST(DeskScreensChild, TheChartLooksAsAtScaleOneOnEveryScreen) {
  if (!std::getenv(CHILD)) GTEST_SKIP() << "started by DeskScreens";
  QSettings().setValue(SettingKeys::LABEL_FONT_PIXELS, LABEL_SETTING);
  FrameFixture f;
  ColumnHeader& header = *f.frame->Chart().Header();
  std::vector<std::string> titlesAtOne;
  ASSERT_EQ(QGuiApplication::screens().size(), 4);
  for (QScreen* screen : QGuiApplication::screens()) {
    const qreal ratio = screen->devicePixelRatio();
    SCOPED_TRACE(screen->name().toStdString());
    MoveTo(f, screen);
    EXPECT_EQ(f.View().LabelFont()->Height(), LABEL_SETTING);
    EXPECT_EQ(f.View().ClientRect().right, f.Canvas()->width());
    EXPECT_EQ(f.View().ClientRect().bottom, f.Canvas()->height());
    EXPECT_EQ(header.ColumnWidth(), CBeatDeskView::COLUMN_WIDTH);
    ExpectTitlesFit(header);
    if (titlesAtOne.empty()) titlesAtOne = header.Titles().titles;
    EXPECT_EQ(header.Titles().titles, titlesAtOne) << "the same titles as at scale 1";

    // The painted canvas: the frame enlarged by the ratio.
    const QImage frame = f.frame->Chart().Frame().convertToFormat(QImage::Format_RGB32);
    const QImage shown = f.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(frame.isNull());
    EXPECT_EQ(shown.width(), qRound(f.Canvas()->width() * ratio));
    EXPECT_EQ(ChartWidget::IsWholeScale(ratio), ratio == 1.0 || ratio == 2.0 || ratio == 3.0);
    if (!ChartWidget::IsWholeScale(ratio)) continue;
    const int k = qRound(ratio);
    int compared = 0;
    for (int y = 5; y < std::min(frame.height(), 400); y += 37)
      for (int x = 3; x < std::min(frame.width(), 600); x += 29) {
        for (int dy = 0; dy < k; ++dy)
          for (int dx = 0; dx < k; ++dx)
            ASSERT_EQ(shown.pixel(x * k + dx, y * k + dy), frame.pixel(x, y)) << x << "," << y << " crisp";
        ++compared;
      }
    EXPECT_GT(compared, 50);
  }

  // A change of the label setting is the labels' height on a dense screen too.
  QSettings().setValue(SettingKeys::LABEL_FONT_PIXELS, 9);
  emit f.frame->SettingsChanged();
  EXPECT_EQ(f.View().LabelFont()->Height(), 9);
}

TEST(DeskScreens, TheChartLooksAsAtScaleOneOnEveryScreen) {
  TempDir dir;
  // Four screens side by side, at ratios 1, 1.5, 2 and 3.
  std::ofstream(dir.File("screens.json")) << R"({"screens": [
    {"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1000, "dpr": 1},
    {"name": "mid", "x": 1600, "y": 0, "width": 1600, "height": 1000, "dpr": 1.5},
    {"name": "dense", "x": 3200, "y": 0, "width": 1600, "height": 1000, "dpr": 2},
    {"name": "triple", "x": 4800, "y": 0, "width": 1600, "height": 1000, "dpr": 3}]})";
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"),
             QStringLiteral("offscreen:configfile=") + QString::fromStdString(dir.File("screens.json")));
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(dir.File("config")));
  env.insert(QStringLiteral("XDG_DATA_HOME"), QString::fromStdString(dir.File("data")));
  env.insert(QString::fromLatin1(CHILD), QStringLiteral("1"));
  env.remove(QStringLiteral("QT_SCALE_FACTOR"));
  QProcess child;
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DeskScreensChild.*")});
  ASSERT_TRUE(child.waitForFinished(120000));
  const QString out = QString::fromUtf8(child.readAll());
  EXPECT_TRUE(child.exitCode() == 0 && out.contains(QStringLiteral("[  PASSED  ] 1 test")))
      << out.toStdString();
}

}  // namespace
