#pragma once
// The commands that reach the chart view: the context-menu commands for volume, pan, insert and
// delete cell, and the clipboard commands. CBeatDeskView::OnCommand returns false for every
// other identifier (the three level overwrites of the context menu among them), which then go to
// the document. The context menu itself is the shell's command table's.

#include "CommandIds.h"
