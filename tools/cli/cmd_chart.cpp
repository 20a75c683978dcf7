// Chart commands: info, notes, recount, resave.

#include <iostream>
#include <memory>

#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "FormatRegistry.h"
#include "Json.h"
#include "PathUtil.h"
#include "CliSession.h"

namespace {

// Prints the loaded header fields and the load's damaged flag as one JSON object. It returns 0
// because callers reach it only after a successful load.
int PrintInfo(const CliChart& chart) {
  JsonWriter json(std::cout);
  json.BeginObject();
  WriteHeaderJson(json, chart.doc->m_header);
  json.Field("damaged", chart.damaged);
  json.EndObject();
  return 0;
}

int RunInfo(const CliInput& args);
int RunNotes(const CliInput& args);
int RunRecount(const CliInput& args);
int RunResave(const CliInput& args);

CliCommand infoCommand("info", {"FILE"}, {}, "Print the header of a .tvn or .kmn chart as it is loaded.", RunInfo);
CliCommand notesCommand("notes", {"FILE"}, {},
                        "Print every non-empty entry of the three levels in cell, channel, tick order.", RunNotes);
CliCommand recountCommand("recount", {"FILE"}, {}, "Load, recount the counters and play times, print the header.",
                          RunRecount);
// with-library is a flag that takes no value. RunResave makes every check in this help text before
// the editor reads or writes anything.
CliCommand resaveCommand("resave", {"IN", "OUT"}, {{"with-library"}},
                         "Load IN and save it as OUT exactly as the editor's Open then Save As do, "
                         "through the editor's own commands: every header value kept; Save As refreshes "
                         "first (entries beyond shortened cells in lanes and background removed, tempo "
                         "and beat fraction kept; counters and play times recounted; levels rated). With "
                         "--with-library the sound library and path list beside IN are loaded and written "
                         "beside OUT (named after OUT's base name); without it no library is read or written. OUT must be of "
                         "a format the editor writes, and none of the files written may be one that is read.",
                         RunResave);

// A failed load returns 1 and prints no JSON.
int RunInfo(const CliInput& args) {
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  return PrintInfo(chart);
}

int RunRecount(const CliInput& args) {
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  // The file is not written here; only the printed header reflects the recount.
  chart.doc->Recount();
  return PrintInfo(chart);
}

// Walks the levels, then the cells, then the channels, then the ticks, which gives the order the
// help text promises. Output is levels: one array per level, and a level with no entries still
// gives [].
int RunNotes(const CliInput& args) {
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  CBeatDeskDoc& doc = *chart.doc;
  JsonWriter json(std::cout);
  json.BeginObject().Key("levels").BeginArray();
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    json.BeginArray();
    for (int cell = 0; cell < MAX_CELLS; ++cell)
      for (int ch = 0; ch < CHANNELS_PER_CELL; ++ch) {
        const CellChannel* rec = doc.GetLevelRecord(level, RecordIndex(cell, ch));
        // A record whose division is 0 counts as empty, so its ticks are not read.
        if (rec->division == 0) continue;
        for (int t = 0; t < TICKS_PER_CELL; ++t) {
          const uint32_t e = rec->ticks[t];
          // A zero word is an empty tick.
          if (e == 0) continue;
          json.BeginObject().Field("cell", cell).Field("channel", ch).Field("tick", t).Field("division",
                                                                                             rec->division);
          // Channels before FIRST_LANE_CHANNEL print their word through WordToFloat as a number;
          // lane channels print the raw unsigned word.
          if (ch < FIRST_LANE_CHANNEL)
            json.Field("value", WordToFloat(e));
          else
            json.Field("value", e);
          json.EndObject();
        }
      }
    json.EndArray();
  }
  json.EndArray().EndObject();
  return 0;
}

// Every check runs before the editor opens anything. OUT is first compared with the inputs, so
// naming an input as OUT is reported as that rather than as a format refusal. Then the registry
// must accept OUT for writing. Then the files Save As would write, including the library when
// asked for, must not be inputs either.
int RunResave(const CliInput& args) {
  const bool withLibrary = args.Has("with-library");
  InputFiles inputs;
  AddChartInputs(inputs, args[0]);
  if (RefuseOutputsOverInputs(inputs, {args[1]})) return 1;
  // The registry decides what OUT can be, not its name alone.
  const FileChoice format = FormatRegistry::Standard().ForWriting(args[1]);
  if (!format) return CliFail(format.reason);
  if (RefuseOutputsOverInputs(inputs, SaveAsOutputs(args[1], withLibrary)))
    return 1;
  // The editor's own Open (or Open chart only) and Save As, through its command layer.
  CliSession editor(/*answerYes=*/false);
  // Short-circuiting means SaveAs is never called when Open fails. Either failure returns 1 with
  // no JSON printed.
  if (!editor.Open(args[0], withLibrary) || !editor.SaveAs(args[1])) return 1;
  JsonWriter json(std::cout);
  json.BeginObject().Field("saved", args[1]).EndObject();
  return 0;
}

}  // namespace
