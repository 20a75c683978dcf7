#pragma once
// The command layer of the document: the file lifecycle (New, Open, Save, Save As, open by
// path, Close) and the handlers of the menu, accelerator, tool-bar and dialog-bar commands that
// the document owns. It decides which reader, writer or sample operation runs, when the user is
// asked to save, and how the edit modes, playback commands and view switches change the
// document. Every question, message and dialog goes through the ports, so all of it runs
// headless with scripted answers.
//
// There is no modified flag: the chart "holds work" when any level has events, so an empty
// chart never prompts and a chart that was just saved still does.

#include <functional>
#include <string>

#include "ChartFiles.h"
#include "ChartViewPort.h"
#include "EditorState.h"
#include "ShellPorts.h"

class CBeatDeskDoc;
class InfoPages;
class Prompter;
class SampleCatalogues;
class SoundLibrary;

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

  bool HoldsWork() const;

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
  void New();
  void Open();
  void OpenChartOnly();
  void Save();
  void SaveAs();
  // A file dropped on the window (or named on the command line once the window is up). Returns
  // whether something was loaded.
  bool OpenByPath(const std::string& path);
  // The close step: the save question, then the history is freed. The close always goes on.
  void Close();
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
  void ConvertAbmFolder();
  // The two folder batches: rate and re-save every chart of a folder; the first also writes
  // the level list. Both start and end with an empty chart.
  void SaveLevelList();
  void ResaveFolderCharts();

  // "Mode %s, Level %d, Note %d, Capacity %.1fM" into the status line.
  void UpdateStatusText();

  // The chart files' context: the prompter, the sound library, the information form, the pages.
  ChartFileContext& FileContext() { return m_fileCtx; }

 private:
  void AskToSave(const char* question);
  bool LoadChartFile(const std::string& path, bool withSoundLibrary);
  bool LoadLibraryAlone(const std::string& path);
  void AfterSave();
  ChartViewPort* ViewPort() const;

  CommandContext m_ctx;
  ChartFileContext m_fileCtx;
  ChartViewControl m_noView;
  ChartViewControl* m_view = &m_noView;
  std::function<void(int)> m_startPlayback;
};

// The status text of the current level and the catalogues' capacity total in bytes.
std::string FormatStatusText(const CBeatDeskDoc& doc, uint32_t capacityTotal);
