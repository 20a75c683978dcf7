#pragma once
// The 22 x 22 pictures of the tool-bar buttons, drawn in code, and the window's icon.

#include <QIcon>

QIcon ToolIcon(int commandId);
QIcon AppIcon();
