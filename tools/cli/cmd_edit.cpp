// edit: a script of editor commands run through the editor's own command layer and view, then
// Save As.

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "CliSession.h"
#include "FormatRegistry.h"
#include "EditScript.h"
#include "HeadlessView.h"
#include "Json.h"
#include "PathUtil.h"
#include "RawFile.h"

namespace {

int RunEdit(const CliInput& args);

// Three positional arguments, the bracketed last one optional; RunEdit tells the cases apart with
// args.Count().
CliCommand editCommand(
    "edit", {"IN", "OUT.tvn", "[SCRIPT]"}, {},
    "Open IN (with the sound library it names when that lies beside it), run the editor commands of SCRIPT (standard input without "
    "it), one a line, '#' starting a comment: level L | put CELL CH TICK SAMPLE [m] [start|end] | "
    "value CELL CH TICK X | remove CELL CH TICK | insert-cell CELL | delete-cell CELL | overwrite L | "
    "volume CELL CH TICK V | pan CELL CH TICK P | field title|artist|editor|genre|id|bpm TEXT | undo | "
    "redo | refresh. Then Save As OUT.tvn and print the saved path and the steps left to undo and redo. "
    "A line that cannot apply or changes nothing (an undo with nothing to undo too) stops the run "
    "with its line number: nothing is written.",
    RunEdit);

// Every refusal comes before the editor opens or any script line runs. OUT is checked against the
// inputs (the chart files and the script), then OUT's format, then the script is opened, and
// finally the Save As outputs are checked once it is known whether a library goes along.
int RunEdit(const CliInput& args) {
  const std::string& out = args[1];
  InputFiles inputs;
  AddChartInputs(inputs, args[0]);
  if (args.Count() == 3) inputs.Add(args[2], "the script");
  if (RefuseOutputsOverInputs(inputs, {out})) return 1;
  const FileChoice format = FormatRegistry::Standard().ForWriting(out);
  if (!format) return CliFail(format.reason);
  std::ifstream file;
  if (args.Count() == 3) {
    file.open(args[2]);
    if (!file) return CliFail("cannot read the script " + args[2] + ": " + SystemErrorText(errno));
  }
  // Without a script path the commands come from standard input.
  std::istream& script = args.Count() == 3 ? static_cast<std::istream&>(file) : std::cin;

  // The chart opens with its sound library when the library it names lies beside it (OUT then
  // gets its own copy), and alone otherwise.
  CliChart probe;
  // This load serves only to read the library name from the header; the editor's Open below loads
  // the chart again.
  if (!probe.Load(args[0])) return 1;
  const std::string library = probe.doc->m_header.SoundLibraryName();
  std::error_code ec;
  // The library goes along only when all three hold: IN's extension is tvn in any case, the header
  // names a plain file name with no problem, and that name is a regular file in IN's folder. A
  // filesystem error sets ec and counts as not there.
  const bool withLibrary = LowerAscii(ExtensionPart(FileNamePart(args[0]))) == "tvn" &&
                           PlainFileNameProblem(library).empty() && std::filesystem::is_regular_file(DirectoryPart(args[0]) + library, ec);
  if (RefuseOutputsOverInputs(inputs, SaveAsOutputs(out, withLibrary)))
    return 1;

  CliSession editor(/*answerYes=*/true);  // the only question a script meets is the overwrite's
  if (!editor.Open(args[0], withLibrary)) return 1;
  {
    // Scoped so that the view and the runner are destroyed before the document is read below.
    HeadlessView view(editor.Session());
    EditScript run(editor.Session(), view, editor.Values());
    // Run gives back the first failing line, if any. Returning there skips Save As, so nothing is
    // written.
    if (const auto error = run.Run(script))
      return CliFail("line " + std::to_string(error->line) + ": " + error->message);
    if (!editor.SaveAs(out)) return 1;
  }
  // The undo and redo counts are read after Save As, so they include whatever Save As itself did.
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
