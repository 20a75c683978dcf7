#pragma once
// The pictures of the tool-bar buttons and the window's icon. A button shows the desktop theme's
// picture where the theme has one (document-new, media-playback-start…) and otherwise one drawn
// in code, its outlines in the palette's text colour so that it shows on dark desktops too.

#include <QIcon>

class QPalette;

// The button picture of a command (null for a command without one).
QIcon ToolIcon(int commandId, const QPalette& palette);
// The picture drawn in code, at 22 x 22 and its doubles for dense screens.
QIcon DrawnToolIcon(int commandId, const QPalette& palette);
QIcon AppIcon();
