// A day's work in the real editor: from New, register two samples, write notes and a long note
// with the mouse, set the tempo and the header fields, save, quit, start again, open, and find
// everything as it was; the command-line tool reads the same chart.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>

#include "CommandIds.h"
#include "FrameFixture.h"
#include "InfoView.h"
#include "SoundPane.h"
#include "TempDir.h"

namespace {

// Finds the information page's box by its numeric id and types into it through TypeInto, so the
// text arrives as the user's edit rather than through setText.
void Type(CNoteInfo* page, int box, const QString& text) { TypeInto(page->Box(box), text); }

TEST(EndToEnd, WriteSaveQuitReopen) {
  TempDir dir;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(4410));
  WriteWholeFile(dir.File("pad.ogg"), MakeOggStub(3000));
  const std::string chart = dir.File("song.tvn");
  FrameFixture f;
  // Ctrl+N starts from a new chart before anything is registered or written.
  f.Key(QKeySequence("Ctrl+N"));

  // The scripted dialog answer must be queued before the click, because button 3 opens the file
  // dialog and takes the next answer.
  f.dialogs.answers = {dir.File("kick.wav")};
  QTest::mouseClick(f.frame->SoundPane().Page(0)->Button(3), Qt::LeftButton);
  // pad.ogg is registered on page 1, the OGG page; page 0 is made current again so the next clicks
  // write W-slot notes.
  f.frame->SoundPane().setCurrentIndex(1);
  f.dialogs.answers = {dir.File("pad.ogg")};
  QTest::mouseClick(f.frame->SoundPane().Page(1)->Button(3), Qt::LeftButton);
  f.frame->SoundPane().setCurrentIndex(0);

  f.Click(f.PointOf(0, 2, 0));
  f.Click(f.PointOf(0, 4, 96));
  // With page 1 current, the long note's words carry NOTE_FLAG_MSLOT, as asserted after reopening.
  f.frame->SoundPane().setCurrentIndex(1);
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, f.PointOf(1, 6, 0));
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, f.PointOf(1, 6, 144));
  // mousePress and mouseRelease do not settle by themselves, unlike f.Click.
  f.Settle();
  // The tempo dialog opened by clicking the BPM column takes its value from the scripted values.
  f.values.tempo = 90.0;
  f.Click(f.PointOf(2, CHANNEL_BPM, 0));

  CNoteInfo* info = f.frame->InfoPane().InfoPage();
  Type(info, 1001, QStringLiteral("하루의 노래"));
  Type(info, 1002, QStringLiteral("Artist"));
  Type(info, 1003, QStringLiteral("편집자"));
  Type(info, 1009, QStringLiteral("77"));
  Type(info, 1005, QStringLiteral("128.5"));
  // setCurrentIndex alone does not emit activated; emitting it imitates the user's choice reaching
  // the header.
  info->Genre()->setCurrentIndex(4);
  emit info->Genre()->activated(4);

  f.dialogs.answers = {chart};
  f.Key(QKeySequence("Ctrl+S"));
  ASSERT_TRUE(QFile::exists(QString::fromStdString(chart))) << f.prompter.messages.size();
  EXPECT_EQ(f.frame->StatusMessage(), "File is saved.");
  // The save dialog opens with "noname" as its name, since the chart has no path yet.
  EXPECT_EQ(f.dialogs.saves.back().initialName, "noname");
  // No question is expected on quit because the chart was just saved.
  f.Quit();
  EXPECT_TRUE(f.prompter.questions.empty()) << "the chart was just saved: nothing to ask";

  // Start builds a fresh window with the same scripted ports, as a new launch would.
  f.Start();
  f.dialogs.answers = {chart};
  f.Key(QKeySequence("Ctrl+O"));
  // The document is fetched again because Start made a new frame.
  CBeatDeskDoc& d = f.Doc();
  EXPECT_EQ(d.GetCellChannel(RecordIndex(0, 2))->ticks[0], 1u);
  EXPECT_EQ(d.GetCellChannel(RecordIndex(0, 4))->ticks[96], 1u);
  EXPECT_EQ(d.GetCellChannel(RecordIndex(1, 6))->ticks[0], NOTE_FLAG_MSLOT | (NOTE_KIND_LONG_START << 24) | 1u);
  EXPECT_EQ(d.GetCellChannel(RecordIndex(1, 6))->ticks[144], NOTE_FLAG_MSLOT | (NOTE_KIND_LONG_END << 24) | 1u);
  EXPECT_EQ(WordToFloat(d.GetCellChannel(RecordIndex(2, CHANNEL_BPM))->ticks[0]), 90.0f);
  // Four notes: two taps, plus the long note, which counts its start and its end.
  EXPECT_EQ(d.m_header.NoteCount(0), 4u);
  info = f.frame->InfoPane().InfoPage();
  EXPECT_EQ(info->Box(1001)->text(), QStringLiteral("하루의 노래"));
  EXPECT_EQ(info->Box(1003)->text(), QStringLiteral("편집자"));
  // The bpm typed as 128.5 comes back formatted with two decimals.
  EXPECT_EQ(info->Box(1005)->text(), "128.50");
  EXPECT_EQ(info->Box(1009)->text(), "77");
  EXPECT_EQ(info->Genre()->currentIndex(), 4);
  EXPECT_EQ(f.frame->SoundPane().Page(0)->List()->item(0)->text(), "W000 : kick");
  EXPECT_EQ(f.frame->SoundPane().Page(1)->List()->item(0)->text(), "M000 : pad.ogg");
  // The streamed front() is evaluated only when the expectation fails, that is, when a message
  // exists.
  EXPECT_TRUE(f.prompter.messages.empty()) << f.prompter.messages.front().text;

  QProcess cli;
  cli.start(BEATDESK_CLI, {"info", QString::fromStdString(chart)});
  // The command-line tool gets up to 10 s to print its JSON.
  ASSERT_TRUE(cli.waitForFinished(10000));
  const QString json = QString::fromUtf8(cli.readAllStandardOutput());
  // Only fragments are matched, so key order and the other fields are not pinned; the tool writes
  // 128.5 where the box shows 128.50.
  EXPECT_TRUE(json.contains(QStringLiteral("\"title\":\"하루의 노래\""))) << json.toStdString();
  EXPECT_TRUE(json.contains("\"bpm\":128.5")) << json.toStdString();
  EXPECT_TRUE(json.contains("\"songId\":77")) << json.toStdString();
  EXPECT_TRUE(json.contains("\"noteCount\":4")) << json.toStdString();
  EXPECT_TRUE(json.contains("\"genre\":4")) << json.toStdString();
}

}  // namespace
