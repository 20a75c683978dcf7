// A chart maker's walk in the real window: long notes written with Ctrl+drag past the top edge
// (the view auto-scrolls), then scrolled back and forth; at every stop the picture is compared
// with the chart: each long note's body shows in its column wherever it crosses the view.
// With BEATDESK_WALK_SHOTS set, the pictures are also written there as PNG files.

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTest>

#include "FrameFixture.h"

namespace {

struct LongNote {
  int channel, start, end;  // absolute ticks
};

// The long notes of the current level's lanes, as the chart holds them.
std::vector<LongNote> LongNotesOf(CBeatDeskDoc& doc) {
  std::vector<LongNote> out;
  for (int index = 0; index < RecordIndex(MAX_CELLS, 0); ++index) {
    const CellChannel& rec = *doc.GetCellChannel(index);
    if (rec.division == 0 || ChannelOf(index) < FIRST_LANE_CHANNEL || ChannelOf(index) > LAST_LANE_CHANNEL) continue;
    for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) {
      if (rec.ticks[t] == 0 || NoteKind(rec.ticks[t]) != NOTE_KIND_LONG_START) continue;
      int partner = 0, partnerTick = 0;
      if (doc.FindLongNotePartner(index, t, partner, partnerTick))
        out.push_back({ChannelOf(index), CellOf(index) * TICKS_PER_CELL + t, CellOf(partner) * TICKS_PER_CELL + partnerTick});
    }
  }
  return out;
}

void MoveHeld(FrameFixture& f, QPoint p, Qt::KeyboardModifiers modifiers) {
  QMouseEvent move(QEvent::MouseMove, p, f.Canvas()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, modifiers);
  QApplication::sendEvent(f.Canvas(), &move);
}

// Ctrl+press at (cell, channel, tick), drag above the view until `cells` more cells have gone by,
// then come back inside and release: a long note over the auto-scrolled stretch.
void WriteLongNoteWithAutoScroll(FrameFixture& f, int cell, int channel, int tick, int cells) {
  const QPoint press = f.PointOf(cell, channel, tick);
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, press);
  const int target = f.View().ScrolledPosition() + cells * f.Editor().m_nCellHeight;
  MoveHeld(f, QPoint(press.x(), -80), Qt::ControlModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return f.View().ScrolledPosition() >= target; }, 20000));
  const QPoint release(press.x(), 60);
  MoveHeld(f, release, Qt::ControlModifier);
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, release);
  f.Settle();
}

// Every body row of every long note inside the view differs from the picture with the bars off
// (the column's own background), away from the marks and grid lines.
void ExpectBodiesDrawn(FrameFixture& f, const std::vector<LongNote>& longs, const std::string& where) {
  f.Editor().m_bShowLongNoteBars = true;
  f.View().Refresh(PLACE_SHOW, RENDER_NOW);
  const QImage on = f.frame->Chart().Frame().copy();
  f.Editor().m_bShowLongNoteBars = false;
  f.View().ReleaseNoteSprites();
  f.View().Refresh(PLACE_SHOW, RENDER_NOW);
  const QImage off = f.frame->Chart().Frame().copy();
  f.Editor().m_bShowLongNoteBars = true;
  f.View().ReleaseNoteSprites();
  f.View().Refresh(PLACE_SHOW, RENDER_NOW);
  if (const char* dir = std::getenv("BEATDESK_WALK_SHOTS"))
    on.save(QString::fromUtf8(dir) + "/walk-" + QString::fromStdString(where) + ".png");
  int checked = 0;
  for (const LongNote& n : longs) {
    const int x = f.View().ColumnX(n.channel) + 30;
    const int yStart = f.View().ScreenY(n.start / 192, n.start % 192);
    const int yEnd = f.View().ScreenY(n.end / 192, n.end % 192);
    for (int y = std::max(yEnd + 14, 2); y < std::min(yStart - 2, on.height() - 2); y += 37) {
      if (on.pixel(x, y) == off.pixel(x, y) && on.pixel(x, y + 1) == off.pixel(x, y + 1))
        ADD_FAILURE() << where << ": the body of " << n.channel << " " << n.start << ".." << n.end
                      << " is missing at row " << y;
      ++checked;
    }
  }
  EXPECT_GT(checked, 0) << where << ": no body crosses the view";
}

}  // namespace

TEST(LongNoteWalk, LongNotesWrittenWithAutoScrollShowWhileScrollingBackAndForth) {
  FrameFixture f;
  f.Editor().m_nEditMode = EDIT_MODE_WRITE;
  WriteLongNoteWithAutoScroll(f, 0, 4, 48, 3);
  f.View().ScrollToChartStart();
  f.Settle();
  WriteLongNoteWithAutoScroll(f, 0, 6, 96, 6);
  const std::vector<LongNote> longs = LongNotesOf(f.Doc());
  ASSERT_EQ(longs.size(), 2u);
  EXPECT_GT(longs[1].end - longs[1].start, 4 * 192);
  const int startUnits = f.View().ScrollRange();
  int stop = 0;
  for (int cell : {2, 5, 1, 4, 0, 3, 6, 2}) {
    f.View().OnVScroll(ScrollCode::ThumbTrack, startUnits - cell * CBeatDeskView::UNITS_PER_CELL);
    f.Settle();
    ExpectBodiesDrawn(f, longs, std::to_string(stop++) + "-cell" + std::to_string(cell));
  }
}
