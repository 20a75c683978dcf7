#pragma once
// Command identifiers that reach the chart view, and the items of its context menu.
//
// The view handles the context-menu commands for volume, pan, insert and delete cell, and the
// clipboard commands; CBeatDeskView::OnCommand returns false for every other identifier (the
// three level overwrites of the context menu among them), which then go to the document.

#include <span>

#include "CommandIds.h"

namespace ViewCommand {
constexpr int STOP = Cmd::PLAY_STOP;
constexpr int PLAY_FROM_CURRENT = Cmd::PLAY_FROM_CURRENT;
constexpr int PLAY_FROM_START = Cmd::PLAY_FROM_START;
constexpr int NOTE_VOLUME = Cmd::NOTE_VOLUME;
constexpr int NOTE_PAN = Cmd::NOTE_PAN;
constexpr int INSERT_CELL = Cmd::INSERT_CELL;
constexpr int DELETE_CELL = Cmd::DELETE_CELL;
constexpr int OVERWRITE_EASY = Cmd::OVERWRITE_EASY;
constexpr int OVERWRITE_NORMAL = Cmd::OVERWRITE_NORMAL;
constexpr int OVERWRITE_HARD = Cmd::OVERWRITE_HARD;
constexpr int SELECT_ALL = Cmd::EDIT_SELECT_ALL;
constexpr int COPY = Cmd::EDIT_COPY;
constexpr int CUT = Cmd::EDIT_CUT;
constexpr int PASTE = Cmd::EDIT_PASTE;
}  // namespace ViewCommand

struct ContextMenuItem {
  int id;
  const char* text;  // UTF-8
};

// The chart's context menu, top to bottom.
std::span<const ContextMenuItem> ChartContextMenu();
