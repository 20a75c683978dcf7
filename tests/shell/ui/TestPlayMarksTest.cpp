// What a test play leaves in the chart: marks over the notes it missed or hit BAD, drawn on the
// real chart view until the next edit, and the check list's rows for them.

#include <gtest/gtest.h>

#include <QDockWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>

#include "ChartTools.h"
#include "CommandIds.h"
#include "FrameFixture.h"
#include "PlayMarks.h"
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

}  // namespace
