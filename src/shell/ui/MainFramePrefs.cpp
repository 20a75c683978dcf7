// The main frame's preferences dialog.

#include <QSettings>

#include "MainFrame.h"
#include "PreferencesDialog.h"

void CMainFrame::ShowPreferences() {
  QSettings settings;
  PreferencesDialog dialog(SoundOutputDeviceNames(), this);
  dialog.Load(settings);
  if (dialog.exec() != QDialog::Accepted) return;
  dialog.Save(settings);
  emit SettingsChanged();  // every part re-reads what it uses
}
