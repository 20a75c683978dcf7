#pragma once
// File > Import… and File > Export > BMS… in the window: the command layer's work
// (OpenFormatCommands) with the progress window, the import's changes in the check list, and
// what came of it said in the interface's language: why nothing was imported or exported, the
// samples the editor could not take, the files written and what BMS cannot hold.

#include <memory>

#include "OpenFormatCommands.h"

class CMainFrame;
class ChartTools;
class FileDialogPort;
class ProgressWindow;
class Prompter;

class ImportDialogs {
 public:
  ImportDialogs(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter, ChartTools& tools);
  ~ImportDialogs();

  // True when a chart was imported (false: cancelled or failed, and said why).
  bool Import();
  // True when the files were written.
  bool ExportBms();
  OpenFormatCommands& Commands() { return m_commands; }

 private:
  void SayImported(const ImportOutcome& outcome);
  CMainFrame& m_frame;
  Prompter& m_prompter;
  ChartTools& m_tools;
  std::unique_ptr<ProgressWindow> m_progress;
  OpenFormatCommands m_commands;
};
