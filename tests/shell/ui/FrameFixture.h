#pragma once
// The real main window with scripted prompts and dialogs and a recording audio back-end, shown
// and ready (the chart view has made its display and skin).

#include <QTest>
#include <memory>
#include <ostream>

#include "ChartWidget.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "ShellHarness.h"

struct FrameFixture {
  ScriptedPrompter prompter;
  ScriptedDialogs dialogs;
  ScriptedValues values;
  ScriptedDifficulty difficulty;
  RecordingAudioBackend* backend = nullptr;
  std::unique_ptr<CMainFrame> frame;

  FrameFixture() { Start(); }
  // Makes (again) the main window, as a start of the application does.
  void Start();
  // Closes the window the way the user does (the close step asks its question).
  void Quit();
  CBeatDeskDoc& Doc() { return frame->Doc(); }
  EditorState& Editor() { return frame->Session().Editor(); }
  CBeatDeskView& View() { return frame->Chart().View(); }
  QWidget* Canvas() { return frame->Chart().Canvas(); }
  // A key press on the chart view, where accelerators and the view's own keys arrive.
  void Key(const QKeySequence& keys);
  // Client point of tick `tick` of cell `cell` in channel `channel` at the current position.
  QPoint PointOf(int cell, int channel, int tick);
  void Click(QPoint p, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // Waits until the idle loop has nothing left to do (deferred renders done).
  void Settle();
};

// Readable QStrings in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
// Typing as an input method does: the box takes the text as the user's edit.
void TypeInto(QWidget* box, const QString& text);
