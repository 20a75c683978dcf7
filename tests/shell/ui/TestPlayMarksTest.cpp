// What a test play leaves in the chart: marks over the notes it missed or hit BAD, drawn on the
// real chart view until the next edit, and the check list's rows for them; and the calibration
// driven with key events on a clock the test steps.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "ChartTools.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "PlayMarks.h"
#include "RecordingAudioBackend.h"
#include "TestPlayCalibration.h"
#include "TestPlayClock.h"
#include "TestPlayFindings.h"

namespace {

// Pixels of the chart view in a mark's colour.
int MarkPixels(FrameFixture& f, unsigned rgb) {
  f.Settle();
  const QImage image = f.Canvas()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor want((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      // RGB555 keeps five bits a colour.
      if (std::abs(c.red() - want.red()) < 9 && std::abs(c.green() - want.green()) < 9 &&
          std::abs(c.blue() - want.blue()) < 9)
        ++n;
    }
  return n;
}

QStringList ListedTexts(FrameFixture& f) {
  QStringList texts;
  auto* list = qobject_cast<QTreeWidget*>(f.frame->Tools().Dock()->widget());
  for (int i = 0; list && i < list->topLevelItemCount(); ++i) texts << list->topLevelItem(i)->text(1);
  return texts;
}

TEST(TestPlayMarks, MarkTheNotesUntilTheNextEditAndListThemPerCell) {
  FrameFixture f;
  for (int tick : {0, 48, 96}) ASSERT_TRUE(f.Doc().PutNote(RecordIndex(0, 3), tick, 1));
  ASSERT_TRUE(f.Doc().PutNote(RecordIndex(1, 5), 0, 1));
  const int missedBefore = MarkPixels(f, PlayMarks::MISSED_COLOUR);
  const int badBefore = MarkPixels(f, PlayMarks::BAD_COLOUR);

  f.frame->ShowTestPlayMarks(0, {{0, 3, 0, true}, {0, 3, 48, true}, {0, 3, 96, true}, {1, 5, 0, false}});
  EXPECT_GT(MarkPixels(f, PlayMarks::MISSED_COLOUR), missedBefore + 3 * 40);
  EXPECT_GT(MarkPixels(f, PlayMarks::BAD_COLOUR), badBefore + 40);
  // Another level shows none of them; back on the level played they are there again.
  f.frame->Execute(Cmd::PAGE_LEVEL_EASY + 1);
  EXPECT_LE(MarkPixels(f, PlayMarks::MISSED_COLOUR), missedBefore);
  f.frame->Execute(Cmd::PAGE_LEVEL_EASY);
  EXPECT_GT(MarkPixels(f, PlayMarks::MISSED_COLOUR), missedBefore + 3 * 40);

  f.frame->Tools().CheckChart();
  const QStringList listed = ListedTexts(f);
  EXPECT_TRUE(listed.contains("play: missed 3 notes in cell 0")) << listed.join('|').toStdString();
  EXPECT_TRUE(listed.contains("play: hit 1 note BAD in cell 1")) << listed.join('|').toStdString();
  // A double click on a row goes to its cell.
  const auto& findings = f.frame->Tools().Findings();
  const auto row = std::find_if(findings.begin(), findings.end(),
                                [](const Finding& x) { return x.code == finding::PLAY_BAD; });
  ASSERT_NE(row, findings.end());
  EXPECT_EQ(row->cell, 1);
  EXPECT_EQ(row->level, 0);

  // Any edit of the notes ends them: off the view, and off the next check's list.
  ASSERT_TRUE(f.Doc().PutNote(RecordIndex(5, 2), 0, 1));
  EXPECT_LE(MarkPixels(f, PlayMarks::MISSED_COLOUR), missedBefore);
  EXPECT_LE(MarkPixels(f, PlayMarks::BAD_COLOUR), badBefore);
  f.frame->Tools().CheckChart();
  EXPECT_TRUE(ListedTexts(f).filter("play:").isEmpty());
}

class SteppedClock : public TestPlayClock {
 public:
  explicit SteppedClock(double& now) : m_now(now) {}
  void Start() override { m_now = 0.0; }
  double Now() const override { return m_now; }
  double KeyTime(uint64_t) override { return m_now; }

 private:
  double& m_now;
};

TEST(TestPlayCalibration, ClicksAheadOfTheirTimeAndProposesTheMeanOffset) {
  constexpr double DELAY = 0.010;  // the output's buffer
  constexpr int AUDIO_MS = 5, INPUT_MS = -3;
  const double lead = DELAY + AUDIO_MS / 1000.0;
  RecordingAudioBackend backend;
  double now = 0.0;
  TestPlayCalibration dialog(&backend, DELAY, AUDIO_MS, INPUT_MS, std::make_unique<SteppedClock>(now));
  ASSERT_TRUE(backend.State(AudioBackend::CUE_CHANNEL).loaded);
  dialog.show();
  dialog.Start();
  auto at = [&](double clock) {
    now = clock;
    dialog.Step();
  };
  auto plays = [&] { return backend.State(AudioBackend::CUE_CHANNEL).plays; };
  // Click k is started at the lead-in plus k beats: heard `lead` later, at its time.
  at(TestPlayCalibration::LEAD_IN_SECONDS - 0.001);
  EXPECT_EQ(plays(), 0);
  at(TestPlayCalibration::LEAD_IN_SECONDS + 1e-9);
  EXPECT_EQ(plays(), 1);
  EXPECT_LT(backend.State(AudioBackend::CUE_CHANNEL).volume, 0);  // the count-in is quieter

  // Taps 20 ms after each counted click is heard, and one during the count-in.
  auto heard = [&](int k) {
    return TestPlayCalibration::LEAD_IN_SECONDS + lead + TapCalibration::ClickTime(k);
  };
  at(heard(1));
  QTest::keyClick(&dialog, Qt::Key_Space);
  for (int k = TapCalibration::COUNT_IN; k < TapCalibration::ClickCount(); ++k) {
    at(heard(k) - lead + 1e-9);
    EXPECT_EQ(plays(), k + 1);
    EXPECT_EQ(backend.State(AudioBackend::CUE_CHANNEL).volume, 0);
    at(heard(k) + 0.020);
    QTest::keyClick(&dialog, k % 2 ? Qt::Key_J : Qt::Key_Space);
  }
  EXPECT_TRUE(dialog.Running());
  EXPECT_FALSE(dialog.AudioButton()->isEnabled());
  at(heard(TapCalibration::ClickCount()));
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Taps().Taps(), TapCalibration::BEATS);
  // Judged as test play judges keys (the input offset taken off): 23 ms late.
  EXPECT_NEAR(dialog.Taps().MeanOffsetMs(), 23.0, 1e-6);
  EXPECT_EQ(dialog.ProposedMs(TestPlayCalibration::Target::AUDIO), AUDIO_MS + 23);
  EXPECT_EQ(dialog.ProposedMs(TestPlayCalibration::Target::INPUT), INPUT_MS + 23);
  ASSERT_TRUE(dialog.InputButton()->isEnabled());
  dialog.InputButton()->click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(dialog.Chosen(), TestPlayCalibration::Target::INPUT);
}

TEST(TestPlayCalibration, TooFewTapsProposeNothing) {
  double now = 0.0;
  TestPlayCalibration dialog(nullptr, 0.0, 0, 0, std::make_unique<SteppedClock>(now));
  dialog.show();
  dialog.Start();
  now = TestPlayCalibration::LEAD_IN_SECONDS + TapCalibration::ClickTime(TapCalibration::COUNT_IN);
  QTest::keyClick(&dialog, Qt::Key_K);
  now = TestPlayCalibration::LEAD_IN_SECONDS + TapCalibration::End() + 0.01;
  dialog.Step();
  EXPECT_FALSE(dialog.Running());
  EXPECT_EQ(dialog.Taps().Taps(), 1);
  EXPECT_FALSE(dialog.AudioButton()->isEnabled());
  EXPECT_FALSE(dialog.InputButton()->isEnabled());
  EXPECT_TRUE(dialog.StartButton()->isEnabled());
  EXPECT_FALSE(dialog.ResultLabel()->text().isEmpty());
}

}  // namespace
