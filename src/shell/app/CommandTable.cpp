/*
 * Holds the editor's command table and everything derived from it: each row pairs an id with its
 * menu text, keys, prompts and handler, and RunCommand routes an id to that handler after a linear
 * look-up. CommandKeys splits a row's key list, and MenuItemText builds the menu text from the
 * first key. The main menu, the context menu and the two tool bars list command ids in order, with
 * 0 as a separator. They are built once, on first use, as function-local statics, so the
 * references handed out stay valid for the program's life.
 */
#include "CommandTable.h"

#include "CommandIds.h"
#include "DocumentCommands.h"

namespace {
using namespace Cmd;

// The handlers of the rows: the frame's and the view's own commands go to them, every other
// command to the command layer.
bool OnFrame(CommandTargets& t, int id) { return t.RunFrameCommand(id); }
// Forwards to the view; with the base CommandTargets defaults this returns false, so a target
// without a view reports the command as not taken.
bool OnView(CommandTargets& t, int id) { return t.RunViewCommand(id); }
// The member pointer is a template argument, so each instantiation is a plain function with the
// CommandHandler signature and can sit in the constexpr table; the id is ignored because the
// member takes none.
template <void (DocumentCommands::*F)()>
bool Doc(CommandTargets& t, int) {
  (t.Document().*F)();
  // Command-layer members return nothing, so the command always counts as taken.
  return true;
}
// Passes the id through, so one member serves several rows and tells them apart by id:
// SetLabelMode gets one of the four VIEW_LABEL ids for F5 to F8, and UndoOrRedo gets EDIT_UNDO or
// EDIT_REDO.
template <void (DocumentCommands::*F)(int)>
bool DocId(CommandTargets& t, int id) {
  (t.Document().*F)(id);
  return true;
}

// The prompts and tool tips are the status-line texts split at their line break; three of them
// have a backslash there instead and so no tool tip of their own.
constexpr CommandRow ROWS[] = {
    {FILE_NEW, "새 파일(&N)...", "Ctrl+N", "Compose new document ", "New File", false,
     Doc<&DocumentCommands::New>},
    {FILE_OPEN, "열기(&O)...", "Ctrl+O", "Open up previous document ", "Open", false,
     Doc<&DocumentCommands::Open>},
    {FILE_SAVE, "저장(&S)", "Ctrl+S", "Save currently opened document ", "Save", false,
     Doc<&DocumentCommands::Save>},
    {FILE_SAVE_AS, "다른 이름으로 저장(&A)...", "Ctrl+Shift+S",
     "Save currently opened document in different file name \\Save in different file name", "", false,
     Doc<&DocumentCommands::SaveAs>},
    {FILE_OPEN_CHART_ONLY, "TVN 파일 열기", "", "", "", false, Doc<&DocumentCommands::OpenChartOnly>},
    {FILE_OPEN_OLD_LIBRARY, "KSL 파일 열기(&K)", "", "", "", false,
     Doc<&DocumentCommands::OpenOldSoundLibrary>},
    {FILE_OPEN_LIBRARY, "TVM 파일 열기(&M)", "", "", "", false, Doc<&DocumentCommands::OpenSoundLibrary>},
    {FILE_EXPORT_IMAGES, "Song && Small image 저장", "", "", "", false, Doc<&DocumentCommands::ExportImages>},
    {APP_EXIT, "종료(&X)", "Ctrl+Q, Ctrl+W", "Ask for saving document in order to close application program ", "Close",
     false, OnFrame},
    {EDIT_CUT, "잘라 내기(&T)", "Ctrl+X, Shift+Del", "Cut selected part ad put inside clip board ", "Cut",
     false, OnView},
    {EDIT_COPY, "복사 하기(&C)", "Ctrl+C, Ctrl+Ins", "Copy selected part and put inside clip board ", "Copy",
     false, OnView},
    {EDIT_PASTE, "붙여 넣기(&P)", "Ctrl+V, Shift+Ins", "Paste contents of clip board ", "Paste", false,
     OnView},
    {EDIT_SELECT_ALL, "모두 선택(&A)", "Ctrl+A", "", "", false, OnView},
    {EDIT_UNDO, "이전 상태로 되돌리기(&U)", "Ctrl+Z, Alt+Backspace",
     "Cancel last executed act (movement) \\Cancel", "", false, DocId<&DocumentCommands::UndoOrRedo>},
    {EDIT_REDO, "이후 상태로 되살리기(&R)", "Ctrl+Y, Ctrl+Shift+Z",
     "Execute again previously canceled act (movement) \\Execute Again", "", false,
     DocId<&DocumentCommands::UndoOrRedo>},
    {VIEW_NOTE_INFO, "Note 정보 표시 / 감추기(&N)", "Ctrl+I",
     "Indicate Note number. (When speed slows down, try to turn down this mode.)", "Indicate Note number",
     true, Doc<&DocumentCommands::ToggleNoteInfo>},
    {VIEW_LONG_NOTE_BARS, "Long Note 길게 표시 / 감추기(&L)", "Ctrl+L",
     "Use when turn on/off Long Note Bar. (Use when looking for Note covered by Long Note. )",
     "Indicate Long Note Bar", true, Doc<&DocumentCommands::ToggleLongNoteBars>},
    {VIEW_DENSITY_STRIP, "Density strip", "Ctrl+Shift+D",
     "Show or hide the notes per cell of the current level beside the chart view", "", true, OnFrame},
    {VIEW_LABEL_INDEX, "Note 인덱스를 표시(&I)(&I)", "F5", "", "", true,
     DocId<&DocumentCommands::SetLabelMode>},
    {VIEW_LABEL_NAME, "File 이름을 표시(&F)", "F6", "", "", true, DocId<&DocumentCommands::SetLabelMode>},
    {VIEW_LABEL_VOLUME, "음량을 표시(&V)", "F7", "", "", true, DocId<&DocumentCommands::SetLabelMode>},
    {VIEW_LABEL_PAN, "좌우 음 밸런스를 표시(&P)", "F8", "", "", true, DocId<&DocumentCommands::SetLabelMode>},
    {VIEW_REFRESH, "화면 새로 고침(&R)", "Ctrl+R", "Refresh screen.", "Refresh", false,
     Doc<&DocumentCommands::Refresh>},
    {VIEW_DIFFICULTY, "게임 난이도 지적(&C)", "", "", "", false, Doc<&DocumentCommands::ShowDifficulty>},
    {MODE_EDIT, "편집 모드(&S)", "S", "Copy and move Note", "Edit", true,
     DocId<&DocumentCommands::SetEditMode>},
    {MODE_WRITE, "쓰기 모드(&E)", "E", "Use when spotting Note", "Pick", true,
     DocId<&DocumentCommands::SetEditMode>},
    {MODE_DELETE, "삭제 모드(&D)", "D", "Use when erasing Note", "Remove", true,
     DocId<&DocumentCommands::SetEditMode>},
    {TOOLS_LEVEL_LIST, "곡의 난이도를 계산하여 파일로 저장 하기", "",
     "Extract out Note difficulties of whole music", "SaveLevel", false,
     Doc<&DocumentCommands::SaveLevelList>},
    {TOOLS_BATCH_SAVE, "암호화 정보 및 기타 정보 저장 하기", "", "", "", false,
     Doc<&DocumentCommands::ResaveFolderCharts>},
    {TOOLS_ABM_TO_BMP, "ABM->BMP 변환", "", "", "", false, Doc<&DocumentCommands::ConvertAbmFolder>},
    {PLAY_FROM_START, "처음 부터(&F)", "Ctrl+Space", "Playing Note", "Play", true,
     DocId<&DocumentCommands::Play>},
    {PLAY_FROM_CURRENT, "현재 위치 부터(&P)", "Ctrl+P", "Playing Note at current position",
     "Play at current position", true, DocId<&DocumentCommands::Play>},
    {PLAY_STOP, "정지(&S)", "Ctrl+T", "Stopping Note", "Stop", true, Doc<&DocumentCommands::Stop>},
    {PLAY_LOOP_PASSAGE, "Loop passage", "Ctrl+Shift+L",
     "Play the selected cells (or the cells in view) over and over, each pass from one cell before", "", false,
     OnFrame},
    {PLAY_SPEED_100, "Loop at 100 %", "Alt+0", "Loop passages at the written speed", "", true, OnFrame},
    {PLAY_SPEED_75, "Loop at 75 %", "Alt+7", "Loop passages at three quarters of the written speed", "", true,
     OnFrame},
    {PLAY_SPEED_50, "Loop at 50 %", "Alt+5", "Loop passages at half the written speed", "", true, OnFrame},
    {PLAY_KEEP_PITCH, "Keep pitch when slower", "", "Slower loops keep every sample at its pitch", "", true,
     OnFrame},
    {TOOLS_CHECK_CHART, "Check chart", "Ctrl+Shift+K",
     "Check the chart and its samples and list what was found", "", false, OnFrame},
    {FILE_EXPORT_AUDIO, "Export audio…", "Ctrl+Shift+E", "Mix the current level into a WAV file", "", false,
     OnFrame},
    {FILE_IMPORT_OPEN_FORMATS, "Import…", "",
     "Read one to three BMS, BME, BML or bmson charts as the levels of a new chart", "", false, OnFrame},
    {FILE_EXPORT_BMS, "BMS…", "", "Write each level as a .bme file with its samples into a folder", "", false,
     OnFrame},
    {FILE_EARLIER_VERSIONS, "Earlier versions…", "", "Open a version of this chart kept by an earlier save", "",
     false, OnFrame},
    {VIEW_FPS_READOUT, "Frame rate", "", "Show or hide the frames per second over the chart view", "", true,
     OnFrame},
    {TOOLS_TEST_PLAY, "Test play", "F9", "Play the level with the keyboard from the cell at the top of the view, judged",
     "", false, OnFrame},
    {TOOLS_TEST_PLAY_FROM_START, "Test play from the start", "Shift+F9",
     "Play the level with the keyboard from its start, judged", "", false, OnFrame},
    {TOOLS_PREFERENCES, "Preferences…", "Ctrl+,", "Change the editor's settings", "", false, OnFrame},
    {APP_ABOUT, "BeatDesk 정보(&A)...", "", "", "", false, OnFrame},
    {APP_MANUAL, "User manual", "F1", "Open the user manual", "", false, OnFrame},
    {NOTE_VOLUME, "선택한 Note의 음량 설정", "", "", "", false, OnView},
    {NOTE_PAN, "선택한 Note의 음 밸런스 설정", "", "", "", false, OnView},
    {INSERT_CELL, "여기에 Cell 삽입", "", "", "", false, OnView},
    {DELETE_CELL, "현재의 Cell 삭제", "", "", "", false, OnView},
    {OVERWRITE_EASY, "현재 난이도의 모든 노트 -> Easy에 덮어 씌우기", "", "", "", false,
     DocId<&DocumentCommands::OverwriteLevel>},
    {OVERWRITE_NORMAL, "현재 난이도의 모든 노트 -> Normal에 덮어 씌우기", "", "", "", false,
     DocId<&DocumentCommands::OverwriteLevel>},
    {OVERWRITE_HARD, "현재 난이도의 모든 노트 -> Hard에 덮어 씌우기", "", "", "", false,
     DocId<&DocumentCommands::OverwriteLevel>},
    {KEY_LEVEL_EASY, "", "1", "", "", false, DocId<&DocumentCommands::LevelKey>},
    {KEY_LEVEL_NORMAL, "", "2", "", "", false, DocId<&DocumentCommands::LevelKey>},
    {KEY_LEVEL_HARD, "", "3", "", "", false, DocId<&DocumentCommands::LevelKey>},
    {KEY_SPACING_1X, "", "0", "", "", false, DocId<&DocumentCommands::SpacingKey>},
    {KEY_SPACING_SMALLER, "", "-", "", "", false, DocId<&DocumentCommands::SpacingKey>},
    {KEY_SPACING_LARGER, "", "=", "", "", false, DocId<&DocumentCommands::SpacingKey>},
    {KEY_SPACING_8X, "", "\\", "", "", false, DocId<&DocumentCommands::SpacingKey>},

    // The information pages' own controls (no menu item, no key).
    {PAGE_LEVEL_EASY, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_LEVEL_EASY + 1, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_LEVEL_EASY + 2, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 0, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 1, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 2, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 3, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 4, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 5, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 6, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_1X + 7, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_QUARTER, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SPACING_HALF, "", "", "", "", false, DocId<&DocumentCommands::ChoosePage>},
    {PAGE_SONG_IMAGE, "", "", "", "", false, Doc<&DocumentCommands::ImportSongImage>},
    {PAGE_SMALL_IMAGE, "", "", "", "", false, Doc<&DocumentCommands::ImportSmallImage>},
};
}  // namespace

// The span covers the whole static array, so it never dangles.
std::span<const CommandRow> CommandRows() { return ROWS; }

bool RunCommand(CommandTargets& targets, int id) {
  // A missing row, or a row without a handler, yields false rather than a call through a null
  // pointer.
  const CommandRow* row = FindCommand(id);
  return row && row->run && row->run(targets, id);
}

// This is a linear scan in table order, so if two rows shared an id the earlier one would win. The
// table is small enough that a scan per command is cheap.
const CommandRow* FindCommand(int id) {
  for (const CommandRow& row : ROWS)
    if (row.id == id) return &row;
  return nullptr;
}

// Splits on the two-character separator ", ", so a lone comma inside a key such as "Ctrl+," stays
// part of that key.
std::vector<std::string> CommandKeys(const CommandRow& row) {
  std::vector<std::string> keys;
  std::string all = row.keys;
  size_t start = 0;
  // Worked example for "Ctrl+X, Shift+Del", 17 characters: the first find gives 6, so "Ctrl+X" is
  // pushed and start becomes 8. The next find gives npos, so end becomes 17 and "Shift+Del" is
  // pushed. start is then 19 and the loop ends. An empty key string pushes nothing.
  while (start < all.size()) {
    size_t end = all.find(", ", start);
    if (end == std::string::npos) end = all.size();
    keys.push_back(all.substr(start, end - start));
    // Skipping two characters past the end of the text only stops the loop, because the loop tests
    // start < size before the next search. A trailing ", " therefore adds no empty key.
    start = end + 2;
  }
  return keys;
}

const std::vector<MenuLayout>& MainMenu() {
  // Items convert implicitly from plain ids, so 0 is a separator. A title paired with an id list
  // makes a submenu, as Export does. An id paired with a text shows that text instead of its
  // row's.
  static const std::vector<MenuLayout> menu = {
      {"파일(&F)",
       {FILE_NEW, FILE_OPEN, FILE_SAVE, FILE_SAVE_AS, 0, FILE_OPEN_CHART_ONLY, FILE_OPEN_OLD_LIBRARY,
        FILE_OPEN_LIBRARY, FILE_IMPORT_OPEN_FORMATS, 0, FILE_EARLIER_VERSIONS, 0, FILE_EXPORT_IMAGES, FILE_EXPORT_AUDIO,
        {"Export", {FILE_EXPORT_BMS}}, 0, APP_EXIT}},
      {"편집(&E)", {EDIT_CUT, EDIT_COPY, EDIT_PASTE, 0, EDIT_SELECT_ALL, 0, EDIT_UNDO, EDIT_REDO}},
      {"보기(&V)",
       {VIEW_NOTE_INFO, VIEW_LONG_NOTE_BARS, VIEW_DENSITY_STRIP, VIEW_FPS_READOUT, 0, VIEW_LABEL_INDEX, VIEW_LABEL_NAME,
        VIEW_LABEL_VOLUME, VIEW_LABEL_PAN, 0, VIEW_REFRESH, 0, VIEW_DIFFICULTY}},
      {"도구(&T)",
       {MODE_EDIT, MODE_WRITE, MODE_DELETE, 0, TOOLS_LEVEL_LIST, TOOLS_BATCH_SAVE, 0, TOOLS_ABM_TO_BMP, 0,
        TOOLS_TEST_PLAY, TOOLS_TEST_PLAY_FROM_START, 0, TOOLS_CHECK_CHART, 0, TOOLS_PREFERENCES}},
      // The last item names the chart view's Space key, which plays from here or stops.
      {"플레이(&P)",
       {PLAY_FROM_START,
        PLAY_FROM_CURRENT,
        PLAY_STOP,
        0,
        {PLAY_FROM_CURRENT, "플레이/정지 토글(&C)\tSPACE"},
        0,
        PLAY_LOOP_PASSAGE,
        PLAY_SPEED_100,
        PLAY_SPEED_75,
        PLAY_SPEED_50,
        PLAY_KEEP_PITCH}},
      {"도움말(&H)", {APP_MANUAL, 0, APP_ABOUT}},
  };
  return menu;
}

const MenuLayout& ChartContextMenuLayout() {
  // Uses the same item rules as the main menu, with a single popup whose items are in order.
  static const MenuLayout menu = {"Context Menu",
                                  {NOTE_VOLUME, NOTE_PAN, 0, INSERT_CELL, DELETE_CELL, 0, OVERWRITE_EASY,
                                   OVERWRITE_NORMAL, OVERWRITE_HARD}};
  return menu;
}

const std::vector<int>& ToolBar1() {
  // Entries are command ids left to right, and 0 is a separator, not a command.
  static const std::vector<int> bar = {FILE_NEW,       FILE_OPEN,           FILE_SAVE,   0,
                                       VIEW_NOTE_INFO, VIEW_LONG_NOTE_BARS, VIEW_REFRESH};
  return bar;
}

const std::vector<int>& ToolBar2() {
  // The mode and play buttons are rows marked checkable, so the command layer's check marks can
  // show the current mode.
  static const std::vector<int> bar = {MODE_EDIT,       MODE_WRITE,        MODE_DELETE, 0,
                                       PLAY_FROM_START, PLAY_FROM_CURRENT, PLAY_STOP};
  return bar;
}

// Row texts carry no accelerator hint, so it is appended here, after a tab.
std::string MenuItemText(const CommandRow& row) {
  std::string text = row.text;
  const std::vector<std::string> keys = CommandKeys(row);
  // A row with no keys keeps its bare text. A row with keys but an empty text, such as the level
  // key "1", gives just a tab and the key.
  if (!keys.empty()) {
    // Only the first key is shown, as the header's rule says. For EDIT_CUT the menu reads the cut
    // text, a tab and "Ctrl+X", and Shift+Del stays unlisted.
    std::string hint = keys[0];
    // The single rewrite applied to a key before it is shown: PLAY_FROM_START's "Ctrl+Space"
    // appears in the menu as "Ctrl+SPACE". Every other key is shown exactly as written.
    if (hint == "Ctrl+Space") hint = "Ctrl+SPACE";
    text += "\t" + hint;
  }
  return text;
}

std::string MenuItemText(const MenuItem& item) {
  // An item's own text wins whole and gets no key appended. A submenu item also takes this branch,
  // because its text is its title.
  if (item.text) return item.text;
  const CommandRow* row = FindCommand(item.id);
  // An id that no row has, such as a separator's 0 if no command uses it, gives an empty string
  // rather than failing.
  return row ? MenuItemText(*row) : std::string();
}
