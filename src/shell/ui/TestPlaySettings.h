#pragma once
// The test-play settings as the window uses them, read from and written to the settings file
// (SettingKeys.h). Values out of range fall back to their defaults when read.

#include <QKeySequence>
#include <QString>
#include <array>

#include "JudgeWindows.h"
#include "PlayNotes.h"

class QSettings;

struct TestPlaySettings {
  std::array<QKeySequence, PLAY_LANES> keys;
  double hiSpeed = 1.0;
  int audioOffsetMs = 0;
  int inputOffsetMs = 0;
  unsigned autoplayLanes = 0;  // bit i: lane i + 1 plays itself
  JudgeWindows windows;

  static TestPlaySettings Read(const QSettings& settings);
  void Write(QSettings& settings) const;
};

// Keys the window keeps for itself while playing: Esc ends, F3 and F4 lower and raise the
// note speed.
bool IsTestPlayControlKey(int key);
// Empty when the lane keys can be used; otherwise why not, in the interface's language (a lane
// without a key, a key on two lanes, or one of the window's own keys).
QString LaneKeyConflict(const std::array<QKeySequence, PLAY_LANES>& keys);
// The Qt key of a one-key sequence (0 for none).
int SingleKey(const QKeySequence& sequence);
