// The chart view on screens of different density. The view draws in device pixels, so what the
// chart maker sets in screen pixels (the note labels' height) is multiplied by the screen's
// ratio, and again when the window moves to a screen with another ratio; the column titles keep
// clear of each other on the narrower columns. This test program is started again in a child
// mode on an offscreen platform with two screens, one at ratio 1 and one at ratio 2.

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

TEST(DeskScreensChild, LabelsAndTitlesFollowTheScreensRatio) {
  if (!std::getenv(CHILD)) GTEST_SKIP() << "started by DeskScreens";
  QScreen* plain = nullptr;
  QScreen* dense = nullptr;
  for (QScreen* s : QGuiApplication::screens()) (s->name() == QStringLiteral("dense") ? dense : plain) = s;
  ASSERT_TRUE(plain && dense);
  ASSERT_EQ(plain->devicePixelRatio(), 1.0);
  ASSERT_EQ(dense->devicePixelRatio(), 2.0);
  QSettings().setValue(SettingKeys::LABEL_FONT_PIXELS, LABEL_SETTING);

  FrameFixture f;
  ColumnHeader& header = *f.frame->Chart().Header();
  MoveTo(f, plain);
  EXPECT_EQ(f.View().LabelFont()->Height(), LABEL_SETTING);
  ExpectTitlesFit(header);
  for (int j = 0; j < CHANNELS_PER_CELL; ++j)
    EXPECT_EQ(header.Titles().titles[j], ColumnTitle(j)) << "the wide columns show every title whole";

  // On the dense screen: the labels twice as many device pixels, the same height to the eye;
  // the client rectangle in device pixels; the titles still apart on half as wide columns.
  MoveTo(f, dense);
  EXPECT_EQ(f.View().LabelFont()->Height(), 2 * LABEL_SETTING);
  EXPECT_EQ(f.View().ClientRect().right, 2 * f.Canvas()->width());
  EXPECT_EQ(header.ColumnWidth(), CBeatDeskView::COLUMN_WIDTH / 2);
  ExpectTitlesFit(header);
  EXPECT_GE(header.Titles().pixelSize, ColumnHeader::MIN_TITLE_PIXELS);
  EXPECT_FALSE(header.Titles().titles[CHANNEL_BEAT_FRACTION].empty());

  // A change of the setting on the dense screen is in screen pixels too.
  QSettings().setValue(SettingKeys::LABEL_FONT_PIXELS, 9);
  emit f.frame->SettingsChanged();
  EXPECT_EQ(f.View().LabelFont()->Height(), 18);

  MoveTo(f, plain);
  EXPECT_EQ(f.View().LabelFont()->Height(), 9);
  EXPECT_EQ(f.View().ClientRect().right, f.Canvas()->width());
}

TEST(DeskScreens, LabelsAndTitlesFollowTheScreensRatio) {
  TempDir dir;
  // Two screens side by side; the second has twice the device pixels per screen pixel.
  std::ofstream(dir.File("screens.json")) << R"({"screens": [
    {"name": "plain", "x": 0, "y": 0, "width": 1600, "height": 1000, "dpr": 1},
    {"name": "dense", "x": 1600, "y": 0, "width": 1600, "height": 1000, "dpr": 2}]})";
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
