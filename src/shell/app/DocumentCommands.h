#pragma once
// The command layer of the document: the file lifecycle (New, Open, Save, Save As, open by
// path, Close) and the handlers of the menu, accelerator, tool-bar and dialog-bar commands that
// the document owns. It decides which reader, writer or sample operation runs, when the user is
// asked to save, and how the edit modes, playback commands and view switches change the
// document. Every question, message and dialog goes through the ports, so all of it runs
// headless with scripted answers.
//
// The save question comes only when the chart or its samples differ from what was last opened
// or saved (IsModified), and it can be called off: Cancel, or a Yes whose save fails or whose
// Save As dialog is cancelled, stops the command before it changes anything.

#include <functional>
#include <string>

#include "ChartFiles.h"
#include "ChartImages.h"
#include "ChartViewPort.h"
#include "EditorState.h"
#include "ShellPorts.h"

class CBeatDeskDoc;
class InfoPages;
class Prompter;
class SampleCatalogues;
class SoundLibrary;
struct FileChoice;

struct CommandContext {
  CBeatDeskDoc& doc;
  EditorState& editor;
  Prompter& prompter;
  FileDialogPort& dialogs;
  StatusLinePort& status;
  SampleCatalogues& samples;
  SoundLibrary& library;
  InfoPages& pages;
  DifficultyDialogPort& difficulty;
};

class DocumentCommands {
 public:
  // Caption of the editor's questions.
  static constexpr const char* APP_CAPTION = "BeatDesk";

  explicit DocumentCommands(CommandContext ctx);

  // Collaborators that appear after the command layer (the chart view, the playback engine).
  void SetViewControl(ChartViewControl* view) { m_view = view ? view : &m_noView; }
  // Starts the playback engine at a position in view pixels (the play state is set before).
  void SetPlaybackStart(std::function<void(int)> start) { m_startPlayback = std::move(start); }

  // Runs one command of the command table that the command layer carries out; false when the
  // id is not the document's.
  bool Execute(int id);
  // Check mark and enabling of a command, computed from the document (never stored).
  bool IsChecked(int id) const;
  bool IsEnabled(int id) const;

  // --- modified state ---
  // Whether the chart (notes, header fields, pictures, levels) or its samples differ from what
  // was last opened or saved.
  bool IsModified() const;
  // The chart counts as modified until it is saved (a restored recovery copy or earlier version).
  void MarkModified();
  // Opens a recovery copy or an earlier version (a chart file with its library beside it) as a
  // modified chart whose path is `chartPath`; nothing changes when it cannot be read.
  bool OpenCopyAs(const std::string& copyPath, const std::string& chartPath);

  // --- file lifecycle ---
  // The menu's commands; the Try forms say whether they were carried out (false: the save
  // question was cancelled, the save failed or the Save As dialog was cancelled).
  void New() { TryNew(); }
  bool TryNew();
  // New without the save question: an empty chart with an empty history and no samples (the
  // folder batches start and end with one, having asked once).
  void StartNewChart();
  void Open();
  void OpenChartOnly();
  void Save() { TrySave(); }
  bool TrySave();
  void SaveAs() { TrySaveAs(); }
  bool TrySaveAs();
  // A file dropped on the window (or named on the command line once the window is up). Returns
  // whether something was loaded.
  bool OpenByPath(const std::string& path);
  // The close step: the save question, then the history is freed. False when the user called
  // the close off (nothing changed then).
  bool Close();
  // The save question before something replaces or drops the chart: asked only when it is
  // modified; Yes saves. False when the caller must stop: Cancel, or a save that did not happen.
  bool ConfirmDiscard(const char* question);
  // Hears the path of every chart file opened or saved successfully (the recent-file list).
  void SetChartFileListener(std::function<void(const std::string&)> listener) {
    m_chartFileListener = std::move(listener);
  }
  void OpenSoundLibrary();
  void OpenOldSoundLibrary();

  // --- edit modes, playback, view switches ---
  void SetEditMode(int id);
  // Undo or redo (playback stops first).
  void UndoOrRedo(int id);
  // A level or line-spacing choice of the settings page.
  void ChoosePage(int id);
  void Play(int id);
  void Stop();
  void ToggleNoteInfo();
  void ToggleLongNoteBars();
  void SetLabelMode(int id);
  void Refresh();
  void OverwriteLevel(int id);
  void LevelKey(int id);
  void SpacingKey(int id);

  // --- dialog-bar boxes (the view takes the focus after each) ---
  void SetMainGrid(int choice);
  void SetAuxGrid(int choice);
  void SetVolumeChoice(int choice);
  void SetPanChoice(int choice);
  void ReturnFocusToView();

  // --- tools, pictures, difficulty ---
  void ShowDifficulty();
  void ImportSongImage();
  void ImportSmallImage();
  void ExportImages();
  // The two import commands once their dialog named the file; false (and said so) on failure.
  bool ImportPicture(ChartPicture which, const std::string& path);
  void ConvertAbmFolder();
  // The two folder batches: rate and re-save every chart of a folder; the first also writes
  // the level list. Both start and end with an empty chart.
  void SaveLevelList();
  void ResaveFolderCharts();

  // "Mode %s, Level %d, Note %d, Capacity %.1fM" into the status line.
  void UpdateStatusText();

  // The chart files' context: the prompter, the sound library, the information form, the pages.
  ChartFileContext& FileContext() { return m_fileCtx; }

 // The progress window of the folder batches (none: they run without one).
  void SetProgress(ProgressPort* progress) { m_progress = progress ? progress : &m_noProgress; }

 private:
  // ConfirmDiscard with the library choice the coming command makes (the chart is saved with
  // or without its library on a Yes); Cancel leaves the choice as it was.
  bool ConfirmDiscardWith(bool withSoundLibrary, const char* question);
  // Open and Open chart only: the save question, the dialog, the reader of the extension.
  void OpenChart(bool withSoundLibrary);
  // What is now in the document is what was last opened or saved; `chartPath` (when not empty)
  // goes to the listener.
  void MarkClean(const std::string& chartPath);
  bool LoadChartFile(const std::string& path, bool withSoundLibrary);
  bool LoadLibraryAlone(const std::string& path);
  // Opens what the registry made of `path`: a chart, a library, or a sample registered; or
  // says why nothing was opened.
  bool OpenChosen(const std::string& path, const FileChoice& choice, bool withSoundLibrary);
  // Save and Save As once the path is known: Refresh (its undo step), write, the page and view
  // show the chart as saved; `savedMessage` goes to the status line when the save succeeded.
  bool SaveTo(const std::string& path, const char* savedMessage);
  ChartViewPort* ViewPort() const;

  CommandContext m_ctx;
  ChartFileContext m_fileCtx;
  ChartViewControl m_noView;
  ProgressPort m_noProgress;
  ProgressPort* m_progress = &m_noProgress;
  ChartViewControl* m_view = &m_noView;
  std::function<void(int)> m_startPlayback;
  std::function<void(const std::string&)> m_chartFileListener;
};

// The status text of the current level and the catalogues' capacity total in bytes.
std::string FormatStatusText(const CBeatDeskDoc& doc, uint32_t capacityTotal);
