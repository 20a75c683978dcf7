// The command layer's routing table, check marks and enabling, the difficulty command, the
// picture commands and the status text.

#include <cstdio>

#include "AbmConverter.h"
#include "CBeatDeskDoc.h"
#include "ChartImages.h"
#include "CommandIds.h"
#include "DifficultyAnalysis.h"
#include "DocumentCommands.h"
#include "FolderBatch.h"
#include "InfoPages.h"
#include "LevelList.h"
#include "PathUtil.h"
#include "SampleCatalogues.h"

bool DocumentCommands::Execute(int id) {
  using namespace Cmd;
  switch (id) {
    case FILE_NEW:
      New();
      return true;
    case FILE_OPEN:
      Open();
      return true;
    case FILE_SAVE:
      Save();
      return true;
    case FILE_SAVE_AS:
      SaveAs();
      return true;
    case FILE_OPEN_CHART_ONLY:
      OpenChartOnly();
      return true;
    case FILE_OPEN_LIBRARY:
      OpenSoundLibrary();
      return true;
    case FILE_OPEN_OLD_LIBRARY:
      OpenOldSoundLibrary();
      return true;
    case FILE_EXPORT_IMAGES:
      ExportImages();
      return true;
    case EDIT_UNDO:
    case EDIT_REDO:
      Stop();  // the history walks the chart that playback reads
      id == EDIT_UNDO ? m_ctx.doc.Undo() : m_ctx.doc.Redo();
      return true;
    case VIEW_NOTE_INFO:
      ToggleNoteInfo();
      return true;
    case VIEW_LONG_NOTE_BARS:
      ToggleLongNoteBars();
      return true;
    case VIEW_LABEL_INDEX:
    case VIEW_LABEL_NAME:
    case VIEW_LABEL_VOLUME:
    case VIEW_LABEL_PAN:
      SetLabelMode(id);
      return true;
    case VIEW_REFRESH:
      Refresh();
      return true;
    case VIEW_DIFFICULTY:
      ShowDifficulty();
      return true;
    case MODE_EDIT:
    case MODE_WRITE:
    case MODE_DELETE:
      SetEditMode(id);
      return true;
    case TOOLS_ABM_TO_BMP:
      ConvertAbmFolder();
      return true;
    case TOOLS_LEVEL_LIST:
      SaveLevelList();
      return true;
    case TOOLS_BATCH_SAVE:
      ResaveFolderCharts();
      return true;
    case PLAY_STOP:
      Stop();
      return true;
    case PLAY_FROM_CURRENT:
    case PLAY_FROM_START:
      Play(id);
      return true;
    case OVERWRITE_EASY:
    case OVERWRITE_NORMAL:
    case OVERWRITE_HARD:
      OverwriteLevel(id);
      return true;
    case KEY_LEVEL_EASY:
    case KEY_LEVEL_NORMAL:
    case KEY_LEVEL_HARD:
      LevelKey(id);
      return true;
    case KEY_SPACING_1X:
    case KEY_SPACING_SMALLER:
    case KEY_SPACING_LARGER:
    case KEY_SPACING_8X:
      SpacingKey(id);
      return true;
    case PAGE_SONG_IMAGE:
      ImportSongImage();
      return true;
    case PAGE_SMALL_IMAGE:
      ImportSmallImage();
      return true;
    default:
      break;
  }
  if (id >= PAGE_LEVEL_EASY && id < PAGE_LEVEL_EASY + LEVEL_COUNT) {
    m_ctx.pages.ChooseLevel(id);
    return true;
  }
  if (id >= PAGE_SPACING_1X && id <= PAGE_SPACING_8X) {
    m_ctx.pages.ChooseLineSpacing(id);
    return true;
  }
  return false;
}

bool DocumentCommands::IsChecked(int id) const {
  using namespace Cmd;
  const EditorState& editor = m_ctx.editor;
  if (id >= MODE_EDIT && id <= MODE_DELETE) return editor.m_nEditMode == id - MODE_EDIT;
  if (id >= PLAY_STOP && id <= PLAY_FROM_START) return editor.m_nPlayState == id - PLAY_STOP;
  if (id >= VIEW_LABEL_INDEX && id <= VIEW_LABEL_PAN) return editor.m_nLabelMode == id - VIEW_LABEL_INDEX;
  if (id == VIEW_NOTE_INFO) return editor.m_bShowNoteInfo;
  if (id == VIEW_LONG_NOTE_BARS) return editor.m_bShowLongNoteBars;
  return false;
}

bool DocumentCommands::IsEnabled(int id) const {
  if (id == Cmd::FILE_EXPORT_IMAGES) return CanExportImages(m_ctx.doc);
  return true;
}

void DocumentCommands::ShowDifficulty() {
  AnalyseDifficulty(m_ctx.doc);
  // The level numbers of the header are new whatever the answer; OK also shows the current one.
  if (m_ctx.difficulty.ShowDifficulty(m_ctx.doc)) m_ctx.pages.RefreshFigures();
  UpdateStatusText();
}

void DocumentCommands::ImportSongImage() {
  FileDialogRequest request{SONG_IMAGE_DIALOG.filter, SONG_IMAGE_DIALOG.defaultExtension,
                            SONG_IMAGE_DIALOG.initialName, false};
  const auto path = m_ctx.dialogs.AskOpenFile(request);
  if (!path) return;
  if (::ImportSongImage(m_ctx.doc, m_ctx.prompter, *path)) m_ctx.pages.SetSongImageText(FileNamePart(*path));
}

void DocumentCommands::ImportSmallImage() {
  FileDialogRequest request{SMALL_IMAGE_DIALOG.filter, SMALL_IMAGE_DIALOG.defaultExtension,
                            SMALL_IMAGE_DIALOG.initialName, false};
  const auto path = m_ctx.dialogs.AskOpenFile(request);
  if (!path) return;
  if (::ImportSmallImage(m_ctx.doc, m_ctx.prompter, *path))
    m_ctx.pages.SetSmallImageText(FileNamePart(*path));
}

void DocumentCommands::ExportImages() {
  if (CanExportImages(m_ctx.doc)) ::ExportImages(m_ctx.doc, m_ctx.prompter);
}

void DocumentCommands::ConvertAbmFolder() {
  const auto folder = m_ctx.dialogs.AskFolder(ABM_FOLDER_BROWSER_TITLE);
  if (folder) ::ConvertAbmFolder(*folder);
}

namespace {
const FileDialogRequest LIST_FILE_DIALOG{"List Files ( *.txt )|*.txt|All Files( *.* )|*.*|", "txt", "noname",
                                         true};

std::string FolderOf(const std::string& path) {
  const std::string folder = DirectoryPart(path);
  return folder.empty() ? "." : folder;
}
}  // namespace

void DocumentCommands::SaveLevelList() {
  New();
  const auto path = m_ctx.dialogs.AskSaveFile(LIST_FILE_DIALOG);
  if (!path) return;
  FolderBatchResult batch;
  ExportLevelList(m_ctx.doc, m_fileCtx, FolderOf(*path), *path, batch);
  New();
}

void DocumentCommands::ResaveFolderCharts() {
  New();
  // Only the folder of the chosen name matters.
  const auto path = m_ctx.dialogs.AskSaveFile(LIST_FILE_DIALOG);
  if (!path) return;
  ResaveFolder(m_ctx.doc, m_fileCtx, FolderOf(*path), [this] { m_ctx.samples.ClearAllSamples(); });
  New();
}

void DocumentCommands::UpdateStatusText() {
  m_ctx.status.SetStatusText(FormatStatusText(m_ctx.doc, m_ctx.samples.CapacityTotal()));
}

std::string FormatStatusText(const CBeatDeskDoc& doc, uint32_t capacityTotal) {
  char text[128];
  std::snprintf(text, sizeof text, "Mode %s, Level %d, Note %d, Capacity %.1fM",
                LEVEL_SHORT_NAMES[doc.m_nLevel], static_cast<int>(doc.LevelNumber()),
                static_cast<int>(doc.NoteCount()), capacityTotal / 1048576.0);
  return text;
}
