// The main frame's preferences dialog.

#include <QSettings>

#include "MainFrame.h"
#include "PreferencesDialog.h"
#include "TestPlayPreferences.h"

void CMainFrame::ShowPreferences() {
  QSettings settings;
  PreferencesDialog dialog(SoundOutputDeviceNames(), this);
  dialog.Load(settings);
  dialog.TestPlay()->SetCalibrationSound(m_bank.get());
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.Save(settings);
  emit SettingsChanged();  // every part re-reads what it uses
}
