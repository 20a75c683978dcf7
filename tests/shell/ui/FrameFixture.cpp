/*
 * Drives the real main window for UI tests. Start builds a CMainFrame whose FramePorts point at
 * the fixture's scripted prompter, dialogs, values and difficulty and at a recording audio
 * back-end, then waits until the window is exposed and the chart view reports ready. Key and Click
 * send input to the chart canvas and end with Settle, which lets deferred work finish before a
 * test reads any state. Quit destroys the window, so Start can be called again on the same fixture
 * to imitate a fresh launch with the same scripted answers.
 */
#include "FrameFixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

void FrameFixture::Start() {
  FramePorts ports;
  // The frame takes ownership of the back-end through the returned unique_ptr; the fixture's
  // backend field is only a view of it, which is why Quit clears it.
  ports.makeAudio = [this] {
    auto b = std::make_unique<RecordingAudioBackend>();
    backend = b.get();
    return std::unique_ptr<AudioBackend>(std::move(b));
  };
  ports.prompter = &prompter;
  ports.dialogs = &dialogs;
  ports.values = &values;
  ports.difficulty = &difficulty;
  frame = std::make_unique<CMainFrame>(ports);
  frame->show();
  frame->activateWindow();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
  // The window can be exposed before the view has made its display, so input is held back for up
  // to 5 s until IsReady.
  EXPECT_TRUE(QTest::qWaitFor([this] { return frame->Chart().View().IsReady(); }, 5000));
  // Accelerators and the view's own keys arrive only while the canvas has the focus.
  Canvas()->setFocus();
  Settle();
}

void FrameFixture::Quit() {
  frame->close();
  // close alone keeps the object alive; reset destroys it, and the audio back-end with it.
  frame.reset();
  backend = nullptr;
}

void FrameFixture::Key(const QKeySequence& keys) {
  // A page widget or combo box may hold the focus after an earlier step, so the canvas takes it
  // again before every key.
  Canvas()->setFocus();
  QTest::keySequence(frame.get(), keys);
  Settle();
}

QPoint FrameFixture::PointOf(int cell, int channel, int tick) {
  // The point lies 20 px into the channel's column and one pixel above the tick's screen y; for
  // example channel 3 gives x = 3 * COLUMN_WIDTH + 20.
  return QPoint(channel * CBeatDeskView::COLUMN_WIDTH + 20, frame->Chart().View().ScreenY(cell, tick) - 1);
}

void FrameFixture::Click(QPoint p, Qt::KeyboardModifiers modifiers) {
  QTest::mouseClick(Canvas(), Qt::LeftButton, modifiers, p);
  Settle();
}

void FrameFixture::Settle() {
  // While the chart plays the idle loop never ends.
  (void)QTest::qWaitFor([this] { return !frame->IdleTimer().isActive() || Editor().IsPlaying(); }, 3000);
  // Flushes events posted by the last render before the test reads the window.
  QApplication::processEvents();
}

void TypeInto(QWidget* box, const QString& text) {
  box->setFocus();
  // Selecting the text first makes the commit replace the old value instead of being inserted next
  // to it.
  if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
  QInputMethodEvent event;
  // A commit with no preedit reaches the box as a single edit, just as an input method's finished
  // text does.
  event.setCommitString(text);
  QApplication::sendEvent(box, &event);
}
