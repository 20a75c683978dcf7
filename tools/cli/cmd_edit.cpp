// edit: a script of editor commands run through the editor's own command layer and view, then
// Save As.

#include <filesystem>
#include <fstream>
#include <iostream>

#include "ChartCli.h"
#include "CliCommand.h"
#include "CliSession.h"
#include "EditScript.h"
#include "HeadlessView.h"
#include "Json.h"
#include "PathUtil.h"

namespace {

int RunEdit(const CliArgs& args);

CliCommand editCommand(
    "edit", "IN OUT.tvn [SCRIPT]",
    "Open IN (with the sound library it names when that lies beside it), run the editor commands of SCRIPT (standard input without "
    "it), one a line, '#' starting a comment: level L | put CELL CH TICK SAMPLE [m] [start|end] | "
    "value CELL CH TICK X | remove CELL CH TICK | insert-cell CELL | delete-cell CELL | overwrite L | "
    "volume CELL CH TICK V | pan CELL CH TICK P | field title|artist|editor|genre|id|bpm TEXT | undo | "
    "redo | refresh. Then Save As OUT.tvn and print the saved path and the steps left to undo and redo. "
    "A line that cannot apply or changes nothing (an undo with nothing to undo too) stops the run "
    "with its line number: nothing is written.",
    RunEdit);

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec);
}

int RunEdit(const CliArgs& args) {
  if (args.size() != 2 && args.size() != 3) return CliUsageError(editCommand);
  const std::string& out = args[1];
  if (LowerAscii(ExtensionPart(FileNamePart(out))) != "tvn") return CliFail("OUT must be a .tvn file: " + out);
  for (size_t i = 0; i < args.size(); ++i)
    if (i != 1 && SameFile(args[i], out)) return CliFail("OUT would write over an input: " + out);
  std::ifstream file;
  if (args.size() == 3) {
    file.open(args[2]);
    if (!file) return CliFail("cannot read the script " + args[2]);
  }
  std::istream& script = args.size() == 3 ? static_cast<std::istream&>(file) : std::cin;

  // The chart opens with its sound library when the library it names lies beside it (OUT then
  // gets its own copy), and alone otherwise.
  CliChart probe;
  if (!probe.Load(args[0])) return 1;
  const std::string library = probe.doc->m_header.SoundLibraryName();
  std::error_code ec;
  const bool withLibrary = LowerAscii(ExtensionPart(FileNamePart(args[0]))) == "tvn" && !library.empty() &&
                           std::filesystem::is_regular_file(DirectoryPart(args[0]) + library, ec);

  CliSession editor(/*answerYes=*/true);  // the only question a script meets is the overwrite's
  if (!editor.Open(args[0], withLibrary)) return 1;
  {
    HeadlessView view(editor.Session());
    EditScript run(editor.Session(), view, editor.Values());
    if (const auto error = run.Run(script))
      return CliFail("line " + std::to_string(error->line) + ": " + error->message);
    if (!editor.SaveAs(out)) return 1;
  }
  const CBeatDeskDoc& doc = editor.Session().Doc();
  JsonWriter json(std::cout);
  json.BeginObject()
      .Field("saved", out)
      .Field("undoSteps", static_cast<uint64_t>(doc.UndoStepCount()))
      .Field("redoSteps", static_cast<uint64_t>(doc.RedoStepCount()))
      .EndObject();
  return 0;
}

}  // namespace
