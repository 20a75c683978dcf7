#pragma once
// File > Import… and File > Export > BMS… of the editor: the open keysound chart formats (BMS,
// BME, BML text; bmson) in and out, as the command-line tool's import and export do.
//
// Import reads one to three charts (the levels Easy, Normal, Hard) and opens the result as a new
// chart without a path and with unsaved changes, so Save asks for its name; its WAV samples
// join the W page from the bytes the import read, its OGG/MP3 samples the M page from their
// files; what the import had to change goes to the check list. A failed or cancelled import
// changes nothing. Export writes one .bme per level that holds notes into a folder, with the
// samples its notes use, and lists what BMS cannot hold.
//
// The outcomes are values; the window around says them in the interface's language.

#include <string>
#include <vector>

#include "BmsChanges.h"
#include "CheckListRows.h"
#include "ShellPorts.h"

class EditorSession;
class FileDialogPort;
struct BmsImportResult;

struct ImportOutcome {
  bool imported = false;
  bool cancelled = false;  // the user called it off (the dialog or the progress window)
  std::string error;       // why nothing was imported
  std::vector<std::string> sources;
  int notes = 0;
  int wavSamples = 0, compressedSamples = 0;
  std::vector<BmsChange> changes;
  // Samples the editor could not take (their notes stay and play nothing), as "W-slot 3: name".
  std::vector<std::string> samplesNotTaken;
  // Why the silent sample beside the first chart could not be written (the sound library keeps
  // it then); empty when it was written or not needed.
  std::string silenceNotWritten;
};

struct ExportOutcome {
  bool exported = false;
  bool cancelled = false;
  std::string error;
  std::string folder;
  std::vector<std::string> written;
  std::vector<BmsChange> losses;
};

class OpenFormatCommands {
 public:
  // The check list source of the import's changes.
  static constexpr const char* IMPORT_SOURCE = "Import";

  OpenFormatCommands(EditorSession& session, FileDialogPort& dialogs);
  void SetProgress(ProgressPort* progress) { m_progress = progress ? progress : &m_noProgress; }
  void SetCheckList(CheckListPort* list) { m_checkList = list; }

  // The save question, the dialog (one to three charts), then ImportCharts.
  ImportOutcome Import();
  // Imports the charts at `paths` (each one a format of the registry's open formats).
  ImportOutcome ImportCharts(const std::vector<std::string>& paths);
  // Asks for a folder, then ExportBmsTo.
  ExportOutcome ExportBms();
  ExportOutcome ExportBmsTo(const std::string& folder);

  // The open dialog's filter: the open formats of the format registry.
  static std::string ImportFilter();

 private:
  // Puts the imported song into the document and the sample pages.
  void TakeSong(BmsImportResult& result, ImportOutcome& outcome);

  EditorSession& m_session;
  FileDialogPort& m_dialogs;
  ProgressPort m_noProgress;
  ProgressPort* m_progress = &m_noProgress;
  CheckListPort* m_checkList = nullptr;
};
