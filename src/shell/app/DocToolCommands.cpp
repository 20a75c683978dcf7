// The command layer's entry from the command table, check marks and enabling, the difficulty command, the
// picture commands and the status text.

#include <algorithm>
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
#include "Prompter.h"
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
  else if (Cmd::SpacingStepOf(id) >= EditorState::MIN_SPACING_STEP)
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
  if (id == Cmd::FILE_EXPORT_IMAGES) return CanExportImages(m_ctx.doc.GetChart());
  return true;
}

void DocumentCommands::ShowDifficulty() {
  const DifficultyRating rating = RateChart(m_ctx.doc.GetChart(), m_ctx.doc.m_szWorkDir);
  {
    // The level numbers of the header are new whatever the answer (one undo step when they
    // changed); OK also shows the current one.
    CBeatDeskDoc::StepScope step(m_ctx.doc);
    ApplyLevelNumbers(rating, m_ctx.doc.MutableChart().m_header);
  }
  if (m_ctx.difficulty.ShowDifficulty(rating)) m_ctx.pages.RefreshFigures();
  UpdateStatusText();
}

void DocumentCommands::ImportSongImage() {
  FileDialogRequest request{SONG_IMAGE_DIALOG.filter, SONG_IMAGE_DIALOG.defaultExtension,
                            SONG_IMAGE_DIALOG.initialName, false};
  const auto path = m_ctx.dialogs.AskOpenFile(request);
  if (!path) return;
  if (ImportPicture(ChartPicture::Song, *path)) m_ctx.pages.SetSongImageText(FileNamePart(*path));
}

void DocumentCommands::ImportSmallImage() {
  FileDialogRequest request{SMALL_IMAGE_DIALOG.filter, SMALL_IMAGE_DIALOG.defaultExtension,
                            SMALL_IMAGE_DIALOG.initialName, false};
  const auto path = m_ctx.dialogs.AskOpenFile(request);
  if (!path) return;
  if (ImportPicture(ChartPicture::Small, *path)) m_ctx.pages.SetSmallImageText(FileNamePart(*path));
}

// A picture read whole replaces the held one as one undo step; a file that cannot be read says
// so and leaves the held picture (and the path it came from) as they were.
bool DocumentCommands::ImportPicture(ChartPicture which, const std::string& path) {
  CBeatDeskDoc& doc = m_ctx.doc;
  std::optional<std::vector<uint8_t>> bytes = ReadPictureFile(path);
  if (!bytes) {
    m_ctx.prompter.ShowMessage(PictureFailureMessage(which), "Error", MessageIcon::Error);
    return false;
  }
  (which == ChartPicture::Song ? doc.m_szSongImagePath : doc.m_szSmallImagePath) = path;
  CBeatDeskDoc::StepScope step(doc);
  doc.KeepPicturesInStep();
  SetPicture(doc.MutableChart(), which, std::move(*bytes));
  return true;
}

void DocumentCommands::ExportImages() {
  const Chart& chart = m_ctx.doc.GetChart();
  if (!CanExportImages(chart)) return;
  const ImageExportResult result = ::ExportImages(chart, m_ctx.doc.m_szLastDir);
  if (result.titleRefused) m_ctx.prompter.ShowMessage(result.refusal, "Error", MessageIcon::Error);
}

namespace {
const FileDialogRequest LIST_FILE_DIALOG{"List Files ( *.txt )|*.txt|All Files( *.* )|*.*|", "txt", "noname",
                                         true, "Save the level list"};
// The folder re-save asks for a name in the folder whose charts it saves again.
const FileDialogRequest RESAVE_FOLDER_DIALOG{"List Files ( *.txt )|*.txt|All Files( *.* )|*.*|", "txt", "noname",
                                             true, "Choose the folder of the charts to save again"};
// A report lists this many problems and then says how many more there were.
constexpr size_t REPORT_PROBLEM_LINES = 15;

std::string FolderOf(const std::string& path) {
  const std::string folder = DirectoryPart(path);
  return folder.empty() ? "." : folder;
}

// Stands in for the user's prompter while a batch runs: the messages of each file's load and
// save are kept, named after the file, for the one report at the end, instead of a box per
// chart that the user would have to click through. Questions are answered No.
class BatchMessages : public SilentPrompter {
 public:
  void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
    lines.push_back(current.empty() ? text : FileNamePart(current) + ": " + text);
  }
  std::string current;  // the file being worked on, or empty
  std::vector<std::string> lines;
};

// The steps of a batch shown in the progress window, with the messages named after the file.
struct BatchProgress {
  // The window is titled with the command's menu text.
  BatchProgress(ProgressPort& port, int command) : port(port), title(FindCommand(command)->text) {}
  ~BatchProgress() { port.End(); }
  bool Step(size_t index, size_t total, const std::string& path) {
    if (index == 0) port.Begin(title, total);
    messages.current = path;
    return port.Step(index, FileNamePart(path));
  }
  // The batches' step callback (folder batch and picture conversion alike).
  BatchStep Callback() {
    return [this](size_t index, size_t total, const std::string& path) { return Step(index, total, path); };
  }
  ProgressPort& port;
  const char* title;
  BatchMessages messages;
};

// "3 of 5 charts" / "1 of 1 picture".
std::string OfFiles(size_t done, size_t total, const char* noun) {
  return std::to_string(done) + " of " + std::to_string(total) + " " + noun + (total == 1 ? "" : "s");
}

// The one message of a batch: what was done, then what went wrong with which file.
std::string Report(const std::string& summary, std::vector<std::string> problems) {
  std::string text = summary;
  if (problems.empty()) return text;
  text += "\n";
  const size_t shown = std::min(problems.size(), REPORT_PROBLEM_LINES);
  for (size_t i = 0; i < shown; ++i) text += "\n" + problems[i];
  if (problems.size() > shown) text += "\n... and " + std::to_string(problems.size() - shown) + " more.";
  return text;
}

// Problems of a folder batch: the messages gathered, then the charts that ended early.
std::vector<std::string> BatchProblems(const FolderBatchResult& batch, const BatchMessages& messages,
                                       const char* damagedNote) {
  std::vector<std::string> problems = messages.lines;
  for (const std::string& path : batch.damaged) problems.push_back(FileNamePart(path) + damagedNote);
  return problems;
}

// What a batch that never started says, or empty when it ran.
std::string RefusalOf(const FolderBatchResult& batch, const std::string& folder) {
  if (batch.status == FolderBatchStatus::FolderUnreadable) return "The folder " + folder + " could not be read.";
  if (batch.status == FolderBatchStatus::TooManyCharts) return "Nothing was changed.";
  return std::string();
}

std::string CancelledSummary(size_t done, size_t total, const char* noun) {
  return "Cancelled after " + OfFiles(done, total, noun) + ".";
}

void ShowBatchReport(Prompter& prompter, const std::string& text, bool problems) {
  prompter.ShowMessage(text, DocumentCommands::APP_CAPTION, problems ? MessageIcon::Warning : MessageIcon::Information);
}

}  // namespace

void DocumentCommands::ConvertAbmFolder() {
  const auto folder = m_ctx.dialogs.AskFolder(ABM_FOLDER_BROWSER_TITLE);
  if (!folder) return;
  AbmConversion r;
  {
    CurrentFolderScope current(*folder);  // as the other folder commands work
    BatchProgress progress(*m_progress, Cmd::TOOLS_ABM_TO_BMP);
    r = ::ConvertAbmFolder(*folder, progress.Callback());
  }
  if (!r.folderRead) return ShowBatchReport(m_ctx.prompter, "The folder " + *folder + " could not be read.", true);
  std::vector<std::string> problems;
  for (const std::string& p : r.tooShort) problems.push_back(FileNamePart(p) + ": shorter than a picture header; skipped.");
  for (const std::string& p : r.failed) problems.push_back(FileNamePart(p) + ": could not be read or its BMP could not be written.");
  const std::string summary =
      r.cancelled ? CancelledSummary(r.Processed(), r.found, "picture") + " The rest were not touched; " +
                        std::to_string(r.converted.size()) + " converted."
                  : OfFiles(r.converted.size(), r.found, "picture") + " converted to BMP.";
  ShowBatchReport(m_ctx.prompter, Report(summary, problems), !problems.empty());
}

// The batches read and write each chart of the folder as a value of its own: the chart open in
// the window stays open and unchanged, so nothing is asked before they start.
void DocumentCommands::SaveLevelList() {
  const auto path = m_ctx.dialogs.AskSaveFile(LIST_FILE_DIALOG);
  if (!path) return;
  const std::string folder = FolderOf(*path);
  FolderBatchResult batch;
  LevelListOutcome outcome;
  std::vector<std::string> problems;
  {
    BatchProgress progress(*m_progress, Cmd::TOOLS_LEVEL_LIST);
    outcome = ExportLevelList(progress.messages, folder, m_ctx.doc.m_szWorkDir, *path, batch, std::string(),
                              progress.Callback());
    progress.messages.current.clear();
    problems = BatchProblems(batch, progress.messages, ": ends early; listed, but not saved over.");
  }
  std::string summary;
  switch (outcome) {
    case LevelListOutcome::Written:
      summary = "The level list of " + std::to_string(batch.Count()) + " charts was written to " + *path + ".";
      break;
    case LevelListOutcome::NoCharts:
      summary = "No chart of " + folder + " could be listed; no list was written.";
      break;
    case LevelListOutcome::Refused:
      summary = RefusalOf(batch, folder);
      break;
    case LevelListOutcome::WriteFailed:
      summary = "The charts were rated, but the list was not written.";
      break;
    case LevelListOutcome::Cancelled:
      summary = CancelledSummary(batch.processed, batch.found, "chart") +
                " Those were rated and saved; the rest were not touched, and no list was written.";
      break;
  }
  ShowBatchReport(m_ctx.prompter, Report(summary, problems), outcome != LevelListOutcome::Written || !problems.empty());
}

void DocumentCommands::ResaveFolderCharts() {
  // Only the folder of the chosen name matters.
  const auto path = m_ctx.dialogs.AskSaveFile(RESAVE_FOLDER_DIALOG);
  if (!path) return;
  const std::string folder = FolderOf(*path);
  FolderBatchResult batch;
  std::vector<std::string> problems;
  {
    BatchProgress progress(*m_progress, Cmd::TOOLS_BATCH_SAVE);
    batch = ResaveFolder(progress.messages, folder, m_ctx.doc.m_szWorkDir, progress.Callback());
    progress.messages.current.clear();
    problems = BatchProblems(batch, progress.messages, ": ends early; not saved over.");
  }
  const size_t saved = batch.Count() - batch.notSaved.size() - batch.damaged.size();
  std::string summary = RefusalOf(batch, folder);
  if (summary.empty())
    summary = batch.cancelled ? CancelledSummary(batch.processed, batch.found, "chart") + " " +
                                    std::to_string(saved) + " saved again; the rest were not touched."
                              : OfFiles(saved, batch.found, "chart") + " saved again.";
  ShowBatchReport(m_ctx.prompter, Report(summary, problems), batch.status != FolderBatchStatus::Done || !problems.empty());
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
