#pragma once
// The one table of the editor's commands, from which the Qt actions, the menus, the tool bars
// and the accelerators are made: each row gives the id, the menu text (with its "&" mnemonic,
// without the accelerator hint), the keys, the status prompt shown while the item is highlighted,
// the tool tip and the handler that carries the command out. Routing a command is one look-up
// (RunCommand). Check marks and enabling are not here: the command layer computes them from the
// document.
//
// Keys are written in the toolkit's portable form ("Ctrl+N", "Shift+Del", "Space"); the first
// key of a row is the one the menu shows.

#include <span>
#include <string>
#include <vector>

class DocumentCommands;

// What the handlers of the table reach: the command layer, and the chart view's and the frame's
// own commands (the defaults: there is no view or frame, the command is not taken).
class CommandTargets {
 public:
  virtual ~CommandTargets() = default;
  virtual DocumentCommands& Document() = 0;
  virtual bool RunViewCommand(int /*id*/) { return false; }
  virtual bool RunFrameCommand(int /*id*/) { return false; }
};
// Carries out the command `id`; false when its target did not take it.
using CommandHandler = bool (*)(CommandTargets& targets, int id);

struct CommandRow {
  int id;
  const char* text;     // UTF-8; empty for commands without a menu item of their own
  const char* keys;     // keys separated by ", "; empty for none
  const char* prompt;   // the status-line prompt, or empty
  const char* toolTip;  // or empty
  bool checkable;
  CommandHandler run;
};

std::span<const CommandRow> CommandRows();
// The row of an id, or nullptr.
const CommandRow* FindCommand(int id);
// Finds the row of `id` and runs its handler; false for an unknown id or a command not taken.
bool RunCommand(CommandTargets& targets, int id);
// The keys of a row, split.
std::vector<std::string> CommandKeys(const CommandRow& row);

// A menu item: a command, or a separator (id 0). An item may carry a text of its own instead
// of its command's (the Play menu shows 32775 a second time, as the play/stop toggle).
// A submenu is an item with a title and commands of its own.
struct MenuItem {
  static constexpr int SUBMENU = -1;
  MenuItem(int id_, const char* text_ = nullptr) : id(id_), text(text_) {}  // NOLINT: lists of ids
  MenuItem(const char* title, std::vector<int> items) : id(SUBMENU), text(title), submenu(std::move(items)) {}
  int id;
  const char* text;  // UTF-8 with its accelerator hint, or nullptr for the row's text
  std::vector<int> submenu;
};
// A menu: its title and its items in order.
struct MenuLayout {
  const char* title;
  std::vector<MenuItem> items;
};
// Menu 128, the main menu, popup by popup.
const std::vector<MenuLayout>& MainMenu();
// Menu 140, the chart's context menu.
const MenuLayout& ChartContextMenuLayout();
// The two tool bars, left to right; 0 marks a separator.
const std::vector<int>& ToolBar1();
const std::vector<int>& ToolBar2();
// The menu text of a command with its accelerator hint as the menu shows it ("열기(&O)...\tCtrl+O").
std::string MenuItemText(const CommandRow& row);
// The text an item shows: its own, or its command's menu text.
std::string MenuItemText(const MenuItem& item);
