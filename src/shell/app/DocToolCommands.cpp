// The command layer's entry from the command table, check marks and enabling, the difficulty command, the
// picture commands and the status text.

#include <cstdio>

#include "AbmConverter.h"
#include "CBeatDeskDoc.h"
#include "ChartImages.h"
#include "CommandIds.h"
#include "CommandTable.h"
#include "DifficultyAnalysis.h"
#include "DocumentCommands.h"
#include "FolderBatch.h"
#include "InfoPages.h"
#include "LevelList.h"
#include "PathUtil.h"
#include "SampleCatalogues.h"

namespace {
// The command layer alone: the view's and the frame's own commands are not its to take.
class DocumentOnly : public CommandTargets {
 public:
  explicit DocumentOnly(DocumentCommands& commands) : m_commands(commands) {}
  DocumentCommands& Document() override { return m_commands; }

 private:
  DocumentCommands& m_commands;
};
}  // namespace

bool DocumentCommands::Execute(int id) {
  DocumentOnly targets(*this);
  return RunCommand(targets, id);
}

void DocumentCommands::UndoOrRedo(int id) {
  Stop();  // the history walks the chart that playback reads
  if (id == Cmd::EDIT_UNDO)
    m_ctx.doc.Undo();
  else
    m_ctx.doc.Redo();
}

void DocumentCommands::ChoosePage(int id) {
  if (id >= Cmd::PAGE_LEVEL_EASY && id < Cmd::PAGE_LEVEL_EASY + LEVEL_COUNT)
    m_ctx.pages.ChooseLevel(id);
  else if (id >= Cmd::PAGE_SPACING_1X && id <= Cmd::PAGE_SPACING_8X)
    m_ctx.pages.ChooseLineSpacing(id);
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
