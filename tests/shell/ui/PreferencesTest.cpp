// The preferences dialog: what it shows of the settings, what it writes, and the frame's command.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include "CommandIds.h"
#include "FrameFixture.h"
#include "PreferencesDialog.h"
#include "SettingKeys.h"

namespace {

using namespace SettingKeys;

// Loading from a settings file that holds no key fills every control with its default. Saving then
// writes all eight keys, including the ones the test never touched.
TEST(Preferences, ShowsTheDefaultsAndWritesEveryKey) {
  QTemporaryDir dir;
  // An INI file in a temporary folder, so neither load nor save goes near the user's own settings.
  QSettings empty(dir.filePath("empty.ini"), QSettings::IniFormat);
  // These are the devices the audio combo offers; Card B is picked below by its data.
  PreferencesDialog dialog({QStringLiteral("Card A"), QStringLiteral("Card B")});
  dialog.Load(empty);
  EXPECT_EQ(dialog.AutosaveSeconds()->value(), AUTOSAVE_INTERVAL_DEFAULT);
  EXPECT_EQ(dialog.HistoryVersions()->value(), HISTORY_VERSIONS_DEFAULT);
  // With no device key, the combo's data reads as an empty string, not as Card A, the first device
  // given.
  EXPECT_EQ(dialog.AudioDevice()->currentData().toString(), QString());
  EXPECT_EQ(dialog.BufferFrames()->currentData().toInt(), AUDIO_BUFFER_FRAMES_DEFAULT);
  EXPECT_EQ(dialog.LabelFontPixels()->value(), LABEL_FONT_PIXELS_DEFAULT);
  EXPECT_EQ(dialog.ShowFrameRate()->isChecked(), SHOW_FRAME_RATE_DEFAULT);
  EXPECT_EQ(dialog.RecentCount()->value(), RECENT_COUNT_DEFAULT);
  EXPECT_EQ(dialog.Language()->currentData().toString(), QString());

  // Zero is set here so the save must write it as given rather than the default.
  dialog.AutosaveSeconds()->setValue(0);
  // findData gives -1 for data the combo does not hold, and setCurrentIndex(-1) would clear the
  // choice instead of picking one.
  dialog.AudioDevice()->setCurrentIndex(dialog.AudioDevice()->findData(QStringLiteral("Card B")));
  dialog.BufferFrames()->setCurrentIndex(dialog.BufferFrames()->findData(1024));
  dialog.ShowFrameRate()->setChecked(true);
  dialog.Language()->setCurrentIndex(dialog.Language()->findData(QStringLiteral("en")));
  QSettings out(dir.filePath("out.ini"), QSettings::IniFormat);
  dialog.Save(out);
  EXPECT_EQ(out.value(AUTOSAVE_INTERVAL).toInt(), 0);
  // History versions, font size and recent count were left as loaded, so their defaults are what
  // must come out.
  EXPECT_EQ(out.value(HISTORY_VERSIONS).toInt(), HISTORY_VERSIONS_DEFAULT);
  EXPECT_EQ(out.value(AUDIO_DEVICE).toString(), QStringLiteral("Card B"));
  EXPECT_EQ(out.value(AUDIO_BUFFER_FRAMES).toInt(), 1024);
  EXPECT_EQ(out.value(LABEL_FONT_PIXELS).toInt(), LABEL_FONT_PIXELS_DEFAULT);
  EXPECT_TRUE(out.value(SHOW_FRAME_RATE).toBool());
  EXPECT_EQ(out.value(RECENT_COUNT).toInt(), RECENT_COUNT_DEFAULT);
  EXPECT_EQ(out.value(LANGUAGE).toString(), QStringLiteral("en"));
}

// Values the dialog does not offer (a device that is unplugged, a buffer written by hand) are
// shown and written back as they are, not replaced by the first choice.
TEST(Preferences, KeepsValuesItDoesNotOffer) {
  QTemporaryDir dir;
  QSettings in(dir.filePath("in.ini"), QSettings::IniFormat);
  in.setValue(AUDIO_DEVICE, QStringLiteral("Unplugged card"));
  in.setValue(AUDIO_BUFFER_FRAMES, 333);
  in.setValue(RECENT_COUNT, 9);
  // Only Card A is offered, so the stored device name matches none of the choices.
  PreferencesDialog dialog({QStringLiteral("Card A")});
  dialog.Load(in);
  QSettings out(dir.filePath("out.ini"), QSettings::IniFormat);
  dialog.Save(out);
  EXPECT_EQ(out.value(AUDIO_DEVICE).toString(), QStringLiteral("Unplugged card"));
  EXPECT_EQ(out.value(AUDIO_BUFFER_FRAMES).toInt(), 333);
  EXPECT_EQ(out.value(RECENT_COUNT).toInt(), 9);
}

// The Tools command: OK writes the settings and tells the window's parts; Cancel does neither.
TEST(Preferences, FrameCommandWritesOnOkAndTellsTheParts) {
  // This uses the default settings store; the value found here is put back at the end of the test.
  QSettings settings;
  const QVariant before = settings.value(RECENT_COUNT);
  FrameFixture f;
  QSignalSpy changed(f.frame.get(), &CMainFrame::SettingsChanged);
  // Each call queues a zero-delay timer, which fires inside the modal loop that Execute runs. It
  // finds the open dialog, sets the recent count to 7, and closes it with OK or Cancel. It must be
  // called before Execute, which returns only once the dialog is closed.
  auto answer = [](bool ok) {
    QTimer::singleShot(0, [ok] {
      auto* dialog = qobject_cast<PreferencesDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      dialog->RecentCount()->setValue(7);
      ok ? dialog->accept() : dialog->reject();
    });
  };
  // Seeding 3 lets the Cancel case show that the stored value stays 3, though the dialog showed 7.
  settings.setValue(RECENT_COUNT, 3);
  answer(false);
  f.frame->Execute(Cmd::TOOLS_PREFERENCES);
  // Cancel sends no SettingsChanged and writes nothing.
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(QSettings().value(RECENT_COUNT).toInt(), 3);
  answer(true);
  f.frame->Execute(Cmd::TOOLS_PREFERENCES);
  // OK sends SettingsChanged exactly once and writes the 7.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(QSettings().value(RECENT_COUNT).toInt(), 7);
  // Puts the key back as it was, removing it if it had no value before.
  if (before.isValid())
    settings.setValue(RECENT_COUNT, before);
  else
    settings.remove(RECENT_COUNT);
}

}  // namespace
