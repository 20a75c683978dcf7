#pragma once
// Command identifiers that reach the chart view, and the items of its context menu.
//
// The view handles the context-menu commands for volume, pan, insert and delete cell, and the
// clipboard commands; CBeatDeskView::OnCommand returns false for every other identifier (the
// three level overwrites of the context menu among them), which then go to the document.

#include <span>

namespace ViewCommand {
constexpr int STOP = 32774;
constexpr int PLAY_FROM_CURRENT = 32775;
constexpr int PLAY_FROM_START = 32776;
constexpr int NOTE_VOLUME = 32779;
constexpr int NOTE_PAN = 32780;
constexpr int INSERT_CELL = 32781;
constexpr int DELETE_CELL = 32782;
constexpr int OVERWRITE_EASY = 32784;
constexpr int OVERWRITE_NORMAL = 32785;
constexpr int OVERWRITE_HARD = 32786;
constexpr int SELECT_ALL = 32798;
constexpr int COPY = 57634;
constexpr int CUT = 57635;
constexpr int PASTE = 57637;
}  // namespace ViewCommand

struct ContextMenuItem {
  int id;
  const char* text;  // UTF-8
};

// The chart's context menu, top to bottom.
std::span<const ContextMenuItem> ChartContextMenu();
