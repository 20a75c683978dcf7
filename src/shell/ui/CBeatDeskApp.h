#pragma once
// The application: settings with the recent-file list, the Korean fonts, the interface language
// (the setting, or the system's), one main window with the batches' progress window, and the
// chart named on the command line opened once that window is up.

#include <QApplication>
#include <QSettings>
#include <memory>

#include "Translation.h"

class CMainFrame;
class ProgressWindow;
class RecentFiles;

class CBeatDeskApp : public QApplication {
  Q_OBJECT
 public:
  CBeatDeskApp(int& argc, char** argv);
  ~CBeatDeskApp() override;
  // Shows the main window and runs the event loop.
  int Run();
  CMainFrame* MainFrame() const { return m_frame.get(); }

  // The font set-up of the editor: the faces the engine asks for by name mapped to fonts that
  // have Hangul, and such a font as the fallback of the platform's own interface font (which
  // the platform chooses).
  static void SetUpFonts();

 private:
  InterfaceTranslation m_translation;
  std::unique_ptr<QSettings> m_settings;
  std::unique_ptr<ProgressWindow> m_progress;
  std::unique_ptr<RecentFiles> m_recent;
  std::unique_ptr<CMainFrame> m_frame;
};
