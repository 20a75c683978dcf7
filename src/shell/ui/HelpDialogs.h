#pragma once
// The Help menu: the user manual that comes with the editor (an HTML page beside the skin and
// the demo, opened in the desktop's browser) and the About box (version, licence, address).

#include <QString>

class QMessageBox;
class QWidget;

// The editor's version, licence and project address, as the About box and --version tell them.
inline constexpr const char* BEATDESK_VERSION_TEXT = BEATDESK_VERSION;
inline constexpr const char* BEATDESK_LICENCE = "MIT";
inline constexpr const char* BEATDESK_ADDRESS = BEATDESK_HOMEPAGE;

// The user manual's page, or an empty string when the editor's data has none.
QString UserManualPath();
// Opens the manual in the desktop's browser; says so in a message box when it cannot.
void OpenUserManual(QWidget* parent);

// The About box, made and not yet shown.
QMessageBox* MakeAboutBox(QWidget* parent);
