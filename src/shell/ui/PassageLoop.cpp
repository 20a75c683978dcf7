/*
 * Carries out the passage commands for the main frame. Run maps a command id to toggling pitch
 * keeping, picking one of three speeds, or starting a loop, and each setting change is written to
 * QSettings at once through Store, so the constructor finds it on the next start. Loop turns the
 * passage's cells into a PlaybackEngine passage that starts one cell early. Below full speed it
 * first renders that audio into the sample bank, then arms the engine and runs play-from-current.
 * UpdateChecks mirrors both settings onto the menu actions.
 */
#include "PassageLoop.h"

#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QStatusBar>
#include <algorithm>
#include <iterator>

#include "CBeatDeskDoc.h"
#include "ChartWidget.h"
#include "CommandIds.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "PassageAudio.h"
#include "PassageRange.h"
#include "PlaybackEngine.h"
#include "SampleBank.h"
#include "SampleView.h"
#include "Translation.h"

namespace {
const char* const SPEED_KEY = "playback/loopSpeed";
const char* const PITCH_KEY = "playback/keepPitch";
// SPEEDS and SPEED_IDS are parallel arrays: the i-th command id selects the i-th percentage, so
// both must keep the same length and order.
constexpr int SPEEDS[] = {100, 75, 50};
constexpr int SPEED_IDS[] = {Cmd::PLAY_SPEED_100, Cmd::PLAY_SPEED_75, Cmd::PLAY_SPEED_50};
}  // namespace

PassageLoop::PassageLoop(CMainFrame& frame) : m_frame(frame) {
  const QSettings settings;
  const int speed = settings.value(SPEED_KEY, 100).toInt();
  // Only a stored value equal to one of SPEEDS is taken; anything else, such as 60 written by
  // hand, leaves the default of 100.
  for (int s : SPEEDS)
    if (s == speed) m_speedPercent = s;
  m_keepPitch = settings.value(PITCH_KEY, true).toBool();
}

void PassageLoop::Store() const {
  QSettings settings;
  settings.setValue(SPEED_KEY, m_speedPercent);
  settings.setValue(PITCH_KEY, m_keepPitch);
}

bool PassageLoop::Run(int id) {
  if (id == Cmd::PLAY_LOOP_PASSAGE) {
    Loop();
    return true;
  }
  if (id == Cmd::PLAY_KEEP_PITCH) {
    m_keepPitch = !m_keepPitch;
    Store();
    return true;
  }
  // Returns on the first match; an id that is none of the passage commands falls through to false,
  // so the caller can route it elsewhere.
  for (size_t i = 0; i < std::size(SPEED_IDS); ++i)
    if (id == SPEED_IDS[i]) {
      m_speedPercent = SPEEDS[i];
      Store();
      return true;
    }
  return false;
}

void PassageLoop::UpdateChecks(const std::map<int, QAction*>& actions) const {
  for (size_t i = 0; i < std::size(SPEED_IDS); ++i)
    if (auto it = actions.find(SPEED_IDS[i]); it != actions.end()) it->second->setChecked(m_speedPercent == SPEEDS[i]);
  if (auto it = actions.find(Cmd::PLAY_KEEP_PITCH); it != actions.end()) it->second->setChecked(m_keepPitch);
}

void PassageLoop::Loop() {
  const CellRange cells = PassageCells(m_frame.Chart().View());
  PlaybackEngine::Passage passage;
  // Clamped at 0: cells 5 to 9 play from cell 4, but a passage starting at cell 0 gets no
  // pre-roll.
  passage.firstCell = std::max(0, cells.first - 1);  // the pre-roll
  passage.lastCell = cells.last;
  // The engine takes a factor, so 75 % becomes 0.75.
  passage.speed = m_speedPercent / 100.0;
  if (m_speedPercent < 100) {
    // Slower: the passage is mixed and stretched first (a wait of a moment for a few cells).
    std::vector<int16_t> pcm;
    std::string error;
    // The cursor is restored before the result is checked, so it is not left as a wait cursor when
    // rendering fails.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool made = MakePassageAudio(m_frame.Doc().GetChart(), CatalogueSampleView(m_frame.Session().Samples()),
                                       m_frame.Doc().m_nLevel, passage.firstCell, passage.lastCell, passage.speed,
                                       m_keepPitch, pcm, error);
    QApplication::restoreOverrideCursor();
    if (!made) {
      m_frame.statusBar()->showMessage(
          UiText("Message", "Cannot loop the passage: %1.").arg(QString::fromStdString(error)));
      return;
    }
    // Without a sound device the loop still runs, silent, as every playback does.
    m_frame.Session().Samples().Bank().LoadPassage(pcm);
    passage.mixed = true;
  }
  // At 100 % nothing is rendered and mixed is not set here; in both cases the passage is armed
  // before the ordinary play-from-current command runs.
  m_frame.Playback().ArmPassage(passage);
  m_frame.Execute(Cmd::PLAY_FROM_CURRENT);
  // Shows both the chosen range and the pre-roll start, e.g. "cells 5 to 9 at 75 % (from cell 4)".
  m_frame.statusBar()->showMessage(UiText("Message", "Looping cells %1 to %2 at %3 % (from cell %4)")
                                       .arg(cells.first)
                                       .arg(cells.last)
                                       .arg(m_speedPercent)
                                       .arg(passage.firstCell));
}
