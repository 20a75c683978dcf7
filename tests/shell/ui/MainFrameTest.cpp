// The real main window under the offscreen platform: the command table reaches its handlers
// through menus and keys, the mouse writes notes, the pages switch level and spacing and
// register samples, and the status line follows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QMimeData>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolBar>
#include <functional>

#include "CommandIds.h"
#include "CommandTable.h"
#include "FrameFixture.h"
#include "InfoView.h"
#include "SoundPane.h"
#include "TempDir.h"

namespace {

// The menu bar must match the MainMenu table: the same count and titles, a separator for each id
// 0, and the frame's action for each id whose entry carries no text of its own.
TEST(MainFrame, MenusAndToolBarsFollowTheCommandTable) {
  FrameFixture f;
  const QList<QAction*> menus = f.frame->menuBar()->actions();
  ASSERT_EQ(menus.size(), static_cast<int>(MainMenu().size()));
  for (size_t m = 0; m < MainMenu().size(); ++m) {
    const MenuLayout& layout = MainMenu()[m];
    EXPECT_EQ(menus[m]->text(), QString::fromUtf8(layout.title));
    QList<QAction*> items = menus[m]->menu()->actions();
    // File > Recent charts and its separator stand above Exit, apart from the table.
    const auto* recent = f.frame->findChild<QMenu*>(QStringLiteral("recentCharts"));
    // When the recent-charts submenu exists, it and the separator after it are removed before
    // counting; otherwise indexOf yields -1 and nothing is removed.
    if (const qsizetype r = recent ? items.indexOf(recent->menuAction()) : -1; r >= 0) items.remove(r, 2);
    ASSERT_EQ(items.size(), static_cast<int>(layout.items.size())) << layout.title;
    for (size_t i = 0; i < layout.items.size(); ++i) {
      const MenuItem& item = layout.items[i];
      if (item.id == 0) {
        EXPECT_TRUE(items[i]->isSeparator());
      } else if (!item.text) {
        EXPECT_EQ(items[i], f.frame->Action(item.id)) << item.id;
      }
    }
  }
  EXPECT_EQ(f.frame->Action(Cmd::FILE_OPEN)->text(), QStringLiteral("열기(&O)..."));
  EXPECT_EQ(f.frame->Action(Cmd::FILE_OPEN)->shortcut(), QKeySequence("Ctrl+O"));
  // Undo answers to two shortcuts, and the test checks them in this order.
  EXPECT_EQ(f.frame->Action(Cmd::EDIT_UNDO)->shortcuts(), (QList<QKeySequence>{QKeySequence("Ctrl+Z"), QKeySequence("Alt+Backspace")}));
  EXPECT_EQ(f.frame->Action(Cmd::MODE_WRITE)->toolTip(), QStringLiteral("Pick"));
  EXPECT_EQ(f.frame->Action(Cmd::MODE_WRITE)->statusTip(), QStringLiteral("Use when spotting Note"));
  const QList<QToolBar*> bars = f.frame->findChildren<QToolBar*>();
  ASSERT_EQ(bars.size(), 4);
  EXPECT_EQ(f.frame->DialogBarBox(Cmd::BOX_MAIN_GRID)->currentText(), "1/16");
  EXPECT_EQ(f.frame->DialogBarBox(Cmd::BOX_AUX_GRID)->currentText(), "1/4");
  EXPECT_EQ(f.frame->DialogBarBox(Cmd::BOX_VOLUME)->currentText(), "16");
  EXPECT_EQ(f.frame->DialogBarBox(Cmd::BOX_PAN)->currentText(), "8");
  // With no notes and level 0, the status line reads Mode EZ, 0 notes and 0.0M capacity.
  EXPECT_EQ(f.frame->StatusText(), "Mode EZ, Level 0, Note 0, Capacity 0.0M");
  EXPECT_EQ(f.frame->StatusMessage(), "Ready");
}

TEST(MainFrame, AcceleratorsReachTheirHandlers) {
  FrameFixture f;
  CBeatDeskDoc& d = f.Doc();
  EditorState& e = f.Editor();
  struct Case {
    const char* keys;
    std::function<bool()> done;
  };
  const Case cases[] = {
      {"S", [&] { return e.m_nEditMode == EDIT_MODE_SELECT; }},
      {"D", [&] { return e.m_nEditMode == EDIT_MODE_DELETE; }},
      {"E", [&] { return e.m_nEditMode == EDIT_MODE_WRITE; }},
      {"Ctrl+I", [&] { return !e.m_bShowNoteInfo; }},
      {"Ctrl+L", [&] { return !e.m_bShowLongNoteBars; }},
      {"F6", [&] { return e.m_nLabelMode == LABEL_FILE_NAME; }},
      {"F8", [&] { return e.m_nLabelMode == LABEL_PAN; }},
      {"F5", [&] { return e.m_nLabelMode == LABEL_SAMPLE_INDEX; }},
      {"3", [&] { return d.m_nLevel == 2; }},
      {"2", [&] { return d.m_nLevel == 1; }},
      {"=", [&] { return e.m_nLineSpacing == 2; }},
      {"\\", [&] { return e.m_nLineSpacing == 8; }},
      {"-", [&] { return e.m_nLineSpacing == 7; }},
      {"0", [&] { return e.m_nLineSpacing == 1; }},
      {"1", [&] { return d.m_nLevel == 0; }},
      {"Ctrl+Space", [&] { return e.m_nPlayState == PLAY_STATE_FROM_START; }},
      {"Ctrl+T", [&] { return e.m_nPlayState == PLAY_STATE_STOPPED; }},
      {"Ctrl+P", [&] { return e.m_nPlayState == PLAY_STATE_FROM_HERE; }},
      {"Ctrl+T", [&] { return e.m_nPlayState == PLAY_STATE_STOPPED; }},
      {"Ctrl+R", [&] { return f.frame->StatusText().startsWith("Mode EZ"); }},
  };
  for (const Case& c : cases) {
    // Keys go through f.Key, so they reach the frame's accelerators with the canvas focused, then
    // settle.
    f.Key(QKeySequence(QString::fromLatin1(c.keys)));
    EXPECT_TRUE(c.done()) << c.keys;
  }
  // Check marks follow the document.
  EXPECT_TRUE(f.frame->Action(Cmd::MODE_WRITE)->isChecked());
  // The final states come from E, the second Ctrl+T and the single Ctrl+I.
  EXPECT_TRUE(f.frame->Action(Cmd::PLAY_STOP)->isChecked());
  EXPECT_FALSE(f.frame->Action(Cmd::VIEW_NOTE_INFO)->isChecked());
  EXPECT_FALSE(f.frame->Action(Cmd::FILE_EXPORT_IMAGES)->isEnabled());
}

TEST(MainFrame, MouseWritesNotesLongNotesAndEditsWithUndo) {
  FrameFixture f;
  CBeatDeskDoc& d = f.Doc();
  f.Click(f.PointOf(0, 3, 24));
  // A tap on channel 3 at tick 24 stores the word 1.
  EXPECT_EQ(d.GetCellChannel(RecordIndex(0, 3))->ticks[24], 1u) << "W-slot 0 is sample 1";
  EXPECT_EQ(f.frame->StatusText(), "Mode EZ, Level 0, Note 1, Capacity 0.0M");
  // Box 1006 of the information page shows the note count.
  EXPECT_EQ(f.frame->InfoPane().InfoPage()->Box(1006)->text(), "1");

  // Ctrl+drag: a long note from cell 0 to cell 1 in lane 5.
  QTest::mousePress(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, f.PointOf(0, 5, 48));
  const QPoint end = f.PointOf(1, 5, 0);
  QTest::mouseMove(f.Canvas(), end);
  QTest::mouseRelease(f.Canvas(), Qt::LeftButton, Qt::ControlModifier, end);
  f.Settle();
  EXPECT_EQ(NoteKind(d.GetCellChannel(RecordIndex(0, 5))->ticks[48]), NOTE_KIND_LONG_START);
  EXPECT_EQ(NoteKind(d.GetCellChannel(RecordIndex(1, 5))->ticks[0]), NOTE_KIND_LONG_END);
  // The long note adds two to the count: 1 + 2 = 3.
  EXPECT_EQ(d.NoteCount(), 3u);

  // The press and the release are a step each.
  f.Key(QKeySequence("Ctrl+Z"));
  // The first undo removes the release's step (the long end), giving 2.
  EXPECT_EQ(d.NoteCount(), 2u);
  f.Key(QKeySequence("Alt+Backspace"));
  // The second undo, through the other shortcut, removes the press's step, giving 1.
  EXPECT_EQ(d.NoteCount(), 1u);
  f.Key(QKeySequence("Ctrl+Y"));
  f.Key(QKeySequence("Ctrl+Y"));
  // Two redos bring both steps back.
  EXPECT_EQ(d.NoteCount(), 3u);

  // D switches to delete mode, so the same click now removes the tap, leaving the long note's 2.
  f.Key(QKeySequence("D"));
  f.Click(f.PointOf(0, 3, 24));
  EXPECT_EQ(d.GetCellChannel(RecordIndex(0, 3))->ticks[24], 0u);
  EXPECT_EQ(f.frame->StatusText(), "Mode EZ, Level 0, Note 2, Capacity 0.0M");
}

TEST(MainFrame, TempoDialogFromTheBpmColumn) {
  FrameFixture f;
  f.values.tempo = 180.0;
  f.Click(f.PointOf(2, CHANNEL_BPM, 96));
  // The BPM word holds the tempo's float bits, read back through WordToFloat.
  EXPECT_EQ(WordToFloat(f.Doc().GetCellChannel(RecordIndex(2, CHANNEL_BPM))->ticks[96]), 180.0f);
}

TEST(MainFrame, SettingsPageSwitchesLevelAndSpacing) {
  FrameFixture f;
  CNoteSet* page = f.frame->InfoPane().SettingsPage();
  // Index 1 of the information pane is the settings page.
  f.frame->InfoPane().setCurrentIndex(1);
  f.Settle();
  // Level buttons are numbered from PAGE_LEVEL_EASY, so +2 selects level 2, which the status line
  // shows as Mode HD.
  QTest::mouseClick(page->Levels()->button(Cmd::PAGE_LEVEL_EASY + 2), Qt::LeftButton);
  f.Settle();
  EXPECT_EQ(f.Doc().m_nLevel, 2);
  EXPECT_EQ(f.frame->StatusText(), "Mode HD, Level 0, Note 0, Capacity 0.0M");
  EXPECT_TRUE(f.frame->Chart().HasKeyboardFocus()) << "the chart view takes the focus";
  // Spacing buttons start at PAGE_SPACING_1X for 1X, so -1 + 4 selects 4X.
  QTest::mouseClick(page->Spacings()->button(Cmd::PAGE_SPACING_1X - 1 + 4), Qt::LeftButton);
  f.Settle();
  EXPECT_EQ(f.Editor().m_nLineSpacing, 4);
  // The keys act through the same page: its radio buttons follow.
  f.Key(QKeySequence("1"));
  EXPECT_TRUE(page->Levels()->button(Cmd::PAGE_LEVEL_EASY)->isChecked());
  f.Click(f.PointOf(0, 2, 12));
  EXPECT_EQ(f.Doc().GetCellChannel(RecordIndex(0, 2))->ticks[12], 1u) << "4X reaches 1/16 of a cell exactly";
}

TEST(MainFrame, RegisteringSamplesOnTheSamplePages) {
  TempDir dir;
  WriteWholeFile(dir.File("kick.wav"), MakeWavFile(22050));
  WriteWholeFile(dir.File("pad.ogg"), MakeOggStub(2000));
  FrameFixture f;
  SamplePage* wav = f.frame->SoundPane().Page(0);
  // The selected row decides the slot, so the sample lands in slot 4 and shows as W004.
  wav->List()->setCurrentRow(4);
  f.dialogs.answers = {dir.File("kick.wav")};
  QTest::mouseClick(wav->Button(3), Qt::LeftButton);
  // Filters use the pipe-separated pattern-pair form.
  EXPECT_EQ(f.dialogs.opens.back().filter, "Wave Files (*.wav)|*.wav||");
  EXPECT_EQ(wav->List()->item(4)->text(), "W004 : kick");
  // A double click registers too, with the second W filter.
  f.dialogs.answers = {dir.File("kick.wav")};
  const QPoint row4 = wav->List()->visualItemRect(wav->List()->item(4)).center();
  // A single click selects row 4 first; the double click then registers through the second filter.
  QTest::mouseClick(wav->List()->viewport(), Qt::LeftButton, {}, row4);
  QTest::mouseDClick(wav->List()->viewport(), Qt::LeftButton, {}, row4);
  EXPECT_EQ(f.dialogs.opens.back().filter, "Wav Files (*.wav)|*.wav||");
  EXPECT_EQ(f.frame->StatusText(), "Mode EZ, Level 0, Note 0, Capacity 0.0M");
  QTest::mouseClick(wav->Button(0), Qt::LeftButton);
  // Button 0 plays the selected slot, which the recording back-end reports as playing.
  EXPECT_TRUE(f.backend->IsPlaying(4)) << "listen";

  f.frame->SoundPane().setCurrentIndex(1);
  f.Settle();
  SamplePage* ogg = f.frame->SoundPane().Page(1);
  f.dialogs.answers = {dir.File("pad.ogg")};
  ogg->List()->setCurrentRow(0);
  QTest::mouseClick(ogg->Button(3), Qt::LeftButton);
  EXPECT_EQ(f.dialogs.opens.back().filter, "Ogg Files (*.ogg)|*.ogg|Mp3 Files(*.mp3)|*.mp3|All Files(*.*)|*.*||");
  // The OGG page keeps the file extension in the row text, unlike the W page.
  EXPECT_EQ(ogg->List()->item(0)->text(), "M000 : pad.ogg");

  // A note written now names the OGG page's slot.
  f.Click(f.PointOf(0, 2, 0));
  // A note written while the OGG page is current carries NOTE_FLAG_MSLOT, with slot 0 stored as 1.
  EXPECT_EQ(f.Doc().GetCellChannel(RecordIndex(0, 2))->ticks[0], NOTE_FLAG_MSLOT | 1u);
  QTest::mouseClick(ogg->Button(2), Qt::LeftButton);
  // Button 2 empties the slot, leaving only its label.
  EXPECT_EQ(ogg->List()->item(0)->text(), "M000 : ");
}

TEST(MainFrame, DialogBarBoxesSetTheNewNoteAndReturnTheFocus) {
  FrameFixture f;
  QComboBox* volume = f.frame->DialogBarBox(Cmd::BOX_VOLUME);
  QComboBox* pan = f.frame->DialogBarBox(Cmd::BOX_PAN);
  volume->setFocus();
  volume->setCurrentIndex(4);
  // Emitted by hand, since setCurrentIndex alone does not emit activated.
  emit volume->activated(4);  // "12"
  pan->setCurrentIndex(2);
  emit pan->activated(2);  // "3"
  f.Settle();
  // After a box is activated, the focus returns to the chart view.
  EXPECT_TRUE(f.frame->Chart().HasKeyboardFocus());
  f.Click(f.PointOf(0, 4, 0));
  const NoteWord w = f.Doc().GetCellChannel(RecordIndex(0, 4))->ticks[0];
  // The new note takes the volume and pan chosen in the boxes.
  EXPECT_EQ(NoteVolume(w), 12u);
  EXPECT_EQ(NotePan(w), 3u);
}

TEST(MainFrame, PaneBordersStayWhereTheyAre) {
  FrameFixture f;
  // The window starts at 890x680; after a resize the side pane keeps its 230 px width and the
  // information pane its 220 px height.
  EXPECT_EQ(f.frame->size(), QSize(890, 680));
  f.frame->resize(1100, 760);
  f.Settle();
  EXPECT_EQ(f.frame->InfoPane().parentWidget()->width(), 230);
  EXPECT_EQ(f.frame->InfoPane().height(), 220);
  auto* outer = qobject_cast<QSplitter*>(f.frame->centralWidget());
  ASSERT_NE(outer, nullptr);
  // Handle 1 of the outer splitter is disabled, so that border cannot be dragged.
  EXPECT_FALSE(outer->handle(1)->isEnabled());
  EXPECT_EQ(f.frame->Chart().View().ClientRect().right, f.frame->Chart().Canvas()->width());
}

TEST(MainFrame, DroppedFilesOpenByPath) {
  TempDir dir;
  WriteWholeFile(dir.File("snare.wav"), MakeWavFile(1000));
  FrameFixture f;
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(dir.File("snare.wav")))});
  const QPoint at(400, 300);
  QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.frame.get(), &enter);
  // The window must accept the drag-enter, or the drop is never delivered.
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(f.frame.get(), &drop);
  // A dropped WAV registers in W slot 0 without any question.
  EXPECT_EQ(f.frame->SoundPane().Page(0)->List()->item(0)->text(), "W000 : snare");
  EXPECT_TRUE(f.prompter.questions.empty());
}

}  // namespace
