// The main frame's preferences dialog.

#include "MainFrame.h"

void CMainFrame::ShowPreferences() {}
