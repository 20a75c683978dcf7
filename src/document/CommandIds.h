#pragma once
// Command identifiers of the editor: menus, accelerators, tool bars, the chart's context menu
// and the settings page's choices. Stored nowhere; the numbers only have to agree between the
// command table, the handlers and the tests.

namespace Cmd {
// File
constexpr int FILE_NEW = 57600;
constexpr int FILE_OPEN = 57601;
constexpr int FILE_SAVE = 57603;
constexpr int FILE_SAVE_AS = 57604;
constexpr int FILE_OPEN_CHART_ONLY = 32814;
constexpr int FILE_OPEN_OLD_LIBRARY = 32793;
constexpr int FILE_OPEN_LIBRARY = 32794;
constexpr int FILE_EXPORT_IMAGES = 32815;
constexpr int APP_EXIT = 57665;
// Edit
constexpr int EDIT_CUT = 57635;
constexpr int EDIT_COPY = 57634;
constexpr int EDIT_PASTE = 57637;
constexpr int EDIT_SELECT_ALL = 32798;
constexpr int EDIT_UNDO = 57643;
constexpr int EDIT_REDO = 57644;
// View
constexpr int VIEW_NOTE_INFO = 32777;
constexpr int VIEW_LONG_NOTE_BARS = 32778;
constexpr int VIEW_LABEL_INDEX = 32807;  // label modes 0..3 are 32807..32810
constexpr int VIEW_LABEL_NAME = 32808;
constexpr int VIEW_LABEL_VOLUME = 32809;
constexpr int VIEW_LABEL_PAN = 32810;
constexpr int VIEW_REFRESH = 32783;
constexpr int VIEW_DIFFICULTY = 32795;
// Tools
constexpr int MODE_EDIT = 32771;  // edit modes 0..2 are 32771..32773
constexpr int MODE_WRITE = 32772;
constexpr int MODE_DELETE = 32773;
constexpr int TOOLS_LEVEL_LIST = 32797;
constexpr int TOOLS_BATCH_SAVE = 32812;
constexpr int TOOLS_ABM_TO_BMP = 32813;
// The chart tools added beside the system's own commands.
constexpr int TOOLS_CHECK_CHART = 32900;
constexpr int FILE_EXPORT_AUDIO = 32901;
constexpr int VIEW_DENSITY_STRIP = 32902;
// The editor's own: earlier saved versions of the chart, the frame-rate read-out, preferences.
constexpr int FILE_EARLIER_VERSIONS = 32903;
constexpr int VIEW_FPS_READOUT = 32904;
constexpr int TOOLS_PREFERENCES = 32905;
constexpr int TOOLS_TEST_PLAY = 32906;             // from the cell at the top of the view
constexpr int TOOLS_TEST_PLAY_FROM_START = 32907;
// The open keysound chart formats: File > Import… and File > Export > BMS….
constexpr int FILE_IMPORT_OPEN_FORMATS = 32930;
constexpr int FILE_EXPORT_BMS = 32931;
// Play (play states 0..2 are 32774..32776)
constexpr int PLAY_STOP = 32774;
constexpr int PLAY_FROM_CURRENT = 32775;
constexpr int PLAY_FROM_START = 32776;
// Checking a passage: loop the selected cells (or the cells in view), its speed, and whether a
// slower passage keeps its pitch.
constexpr int PLAY_LOOP_PASSAGE = 32950;
constexpr int PLAY_SPEED_100 = 32951;
constexpr int PLAY_SPEED_75 = 32952;
constexpr int PLAY_SPEED_50 = 32953;
constexpr int PLAY_KEEP_PITCH = 32954;
// Help
constexpr int APP_ABOUT = 57664;
constexpr int APP_MANUAL = 32920;  // the user manual (F1)
// Context menu of the chart view
constexpr int NOTE_VOLUME = 32779;
constexpr int NOTE_PAN = 32780;
constexpr int INSERT_CELL = 32781;
constexpr int DELETE_CELL = 32782;
constexpr int OVERWRITE_EASY = 32784;  // overwrite targets 0..2 are 32784..32786
constexpr int OVERWRITE_NORMAL = 32785;
constexpr int OVERWRITE_HARD = 32786;
// Keys that act on the settings page
constexpr int KEY_LEVEL_EASY = 32799;  // 32799..32801
constexpr int KEY_LEVEL_NORMAL = 32800;
constexpr int KEY_LEVEL_HARD = 32801;
constexpr int KEY_SPACING_1X = 32803;
constexpr int KEY_SPACING_SMALLER = 32804;
constexpr int KEY_SPACING_LARGER = 32805;
constexpr int KEY_SPACING_8X = 32806;
// Settings page choices
constexpr int PAGE_LEVEL_EASY = 1011;  // levels 0..2 are 1011..1013
constexpr int PAGE_SPACING_1X = 1018;  // spacing s is 1017 + s
constexpr int PAGE_SPACING_8X = 1025;
constexpr int PAGE_SPACING_QUARTER = 1026;  // "1/4" and "1/2", below 1X
constexpr int PAGE_SPACING_HALF = 1027;
// The settings page's choice for a step of the spacing ladder (EditorState), and back (-2 for
// an id that is no spacing).
constexpr int SpacingPageId(int step) {
  return step >= 1 ? PAGE_SPACING_1X - 1 + step : step == 0 ? PAGE_SPACING_HALF : PAGE_SPACING_QUARTER;
}
constexpr int SpacingStepOf(int id) {
  if (id >= PAGE_SPACING_1X && id <= PAGE_SPACING_8X) return id - (PAGE_SPACING_1X - 1);
  return id == PAGE_SPACING_HALF ? 0 : id == PAGE_SPACING_QUARTER ? -1 : -2;
}
constexpr int PAGE_SONG_IMAGE = 1042;
constexpr int PAGE_SMALL_IMAGE = 1054;
// Dialog-bar boxes
constexpr int BOX_MAIN_GRID = 1016;
constexpr int BOX_AUX_GRID = 1017;
constexpr int BOX_VOLUME = 1038;
constexpr int BOX_PAN = 1039;
}  // namespace Cmd
