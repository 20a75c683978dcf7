/*
 * Reads and writes the test-play settings and checks lane keys. Read falls back to a default for
 * each value stored out of range or unparsable. LaneKeyConflict is the same check the preferences
 * page uses before it accepts keys. Write stores keys as portable text, the form Read parses them
 * from.
 */
#include "TestPlaySettings.h"

#include <QSettings>
#include <QStringList>

#include "SettingKeys.h"
#include "Translation.h"

namespace {
QString Text(const char* source) { return UiText("TestPlay", source); }
}  // namespace

// Returns 0 for an empty sequence or one of several keys. Only the key part is kept, so a key with
// a modifier counts the same as the key alone.
int SingleKey(const QKeySequence& sequence) {
  return sequence.count() == 1 ? static_cast<int>(sequence[0].key()) : 0;
}

bool IsTestPlayControlKey(int key) { return key == Qt::Key_Escape || key == Qt::Key_F3 || key == Qt::Key_F4; }

QString LaneKeyConflict(const std::array<QKeySequence, PLAY_LANES>& keys) {
  // For each lane in turn, the checks are a missing key, then a kept key, then a match with an
  // earlier lane. Only the first problem is returned: if lanes 2 and 5 share a key, it is found at
  // lane 5.
  for (int lane = 0; lane < PLAY_LANES; ++lane) {
    const int key = SingleKey(keys[static_cast<size_t>(lane)]);
    if (key == 0) return Text("Lane %1 has no key: give it one key.").arg(lane + 1);
    if (IsTestPlayControlKey(key))
      return Text("%1 is kept for test play itself (Esc ends, F3 and F4 change the note speed): choose another "
                  "key for lane %2.")
          .arg(keys[static_cast<size_t>(lane)].toString(QKeySequence::NativeText))
          .arg(lane + 1);
    for (int other = 0; other < lane; ++other)
      if (SingleKey(keys[static_cast<size_t>(other)]) == key)
        return Text("Lanes %1 and %2 have the same key, %3: give each lane its own key.")
            .arg(other + 1)
            .arg(lane + 1)
            .arg(keys[static_cast<size_t>(lane)].toString(QKeySequence::NativeText));
  }
  return {};
}

TestPlaySettings TestPlaySettings::Read(const QSettings& settings) {
  using namespace SettingKeys;
  TestPlaySettings s;
  const QStringList defaults = QString::fromLatin1(PLAY_KEYS_DEFAULT).split(',');
  // A short list leaves the remaining lanes with empty sequences, which the conflict check below
  // rejects.
  QStringList keys = settings.value(PLAY_KEYS, defaults).toStringList();
  std::array<QKeySequence, PLAY_LANES> read;
  for (int i = 0; i < PLAY_LANES; ++i)
    read[static_cast<size_t>(i)] =
        QKeySequence::fromString(i < keys.size() ? keys[i] : QString(), QKeySequence::PortableText);
  // Any problem resets all lanes to the defaults, not only the lane at fault.
  if (!LaneKeyConflict(read).isEmpty())
    for (int i = 0; i < PLAY_LANES; ++i) read[static_cast<size_t>(i)] = QKeySequence::fromString(defaults[i]);
  s.keys = read;
  const double speed = settings.value(PLAY_HI_SPEED, PLAY_HI_SPEED_DEFAULT).toDouble();
  s.hiSpeed = speed >= PLAY_HI_SPEED_MIN && speed <= PLAY_HI_SPEED_MAX ? speed : PLAY_HI_SPEED_DEFAULT;
  auto offset = [&](const char* key) {
    const int v = settings.value(key, 0).toInt();
    return v >= PLAY_OFFSET_MS_MIN && v <= PLAY_OFFSET_MS_MAX ? v : 0;
  };
  s.audioOffsetMs = offset(PLAY_AUDIO_OFFSET_MS);
  s.inputOffsetMs = offset(PLAY_INPUT_OFFSET_MS);
  // Bits beyond the lanes are dropped: with seven lanes, 0x1FF becomes 0x7F.
  s.autoplayLanes = settings.value(PLAY_AUTOPLAY_LANES, 0u).toUInt() & ((1u << PLAY_LANES) - 1);
  // Windows that do not parse become a default-constructed JudgeWindows.
  s.windows = JudgeWindows::Parse(settings.value(PLAY_WINDOWS_MS, PLAY_WINDOWS_MS_DEFAULT).toString().toStdString())
                  .value_or(JudgeWindows{});
  return s;
}

void TestPlaySettings::Write(QSettings& settings) const {
  using namespace SettingKeys;
  QStringList list;
  // Portable text, so Read's parse gives back the same keys.
  for (const QKeySequence& k : keys) list << k.toString(QKeySequence::PortableText);
  settings.setValue(PLAY_KEYS, list);
  settings.setValue(PLAY_HI_SPEED, hiSpeed);
  settings.setValue(PLAY_AUDIO_OFFSET_MS, audioOffsetMs);
  settings.setValue(PLAY_INPUT_OFFSET_MS, inputOffsetMs);
  settings.setValue(PLAY_AUTOPLAY_LANES, autoplayLanes);
  settings.setValue(PLAY_WINDOWS_MS, QString::fromStdString(windows.ToText()));
}
