// Chart commands: info, notes, recount, resave.

#include <iostream>
#include <memory>

#include "ChartCli.h"
#include "CliCommand.h"
#include "Json.h"
#include "PathUtil.h"
#include "CliSession.h"

namespace {

int PrintInfo(const CliChart& chart) {
  JsonWriter json(std::cout);
  json.BeginObject();
  WriteHeaderJson(json, chart.doc->m_header);
  json.Field("damaged", chart.damaged);
  json.EndObject();
  return 0;
}

int RunInfo(const CliArgs& args);
int RunNotes(const CliArgs& args);
int RunRecount(const CliArgs& args);
int RunResave(const CliArgs& args);

CliCommand infoCommand("info", "FILE", "Print the header of a .tvn or .kmn chart as it is loaded.", RunInfo);
CliCommand notesCommand("notes", "FILE",
                        "Print every non-empty entry of the three levels in cell, channel, tick order.", RunNotes);
CliCommand recountCommand("recount", "FILE", "Load, recount the counters and play times, print the header.",
                          RunRecount);
CliCommand resaveCommand("resave", "IN OUT [--with-library]",
                         "Load IN and save it as OUT exactly as the editor's Open then Save As do, "
                         "through the editor's own commands: every header value kept; Save As refreshes "
                         "first (entries beyond shortened cells in lanes and background removed, tempo "
                         "and beat fraction kept; counters and play times recounted; levels rated). With "
                         "--with-library the sound library and path list beside IN are loaded and written "
                         "beside OUT (named after OUT's base name); without it no library is read or written.",
                         RunResave);

int RunInfo(const CliArgs& args) {
  if (args.size() != 1) return CliUsageError(infoCommand);
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  return PrintInfo(chart);
}

int RunRecount(const CliArgs& args) {
  if (args.size() != 1) return CliUsageError(recountCommand);
  CliChart chart;
  if (!chart.Load(args[0])) return 1;
  chart.doc->Recount();
  return PrintInfo(chart);
}

int RunNotes(const CliArgs& args) {
  if (args.size() != 1) return CliUsageError(notesCommand);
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
        if (rec->division == 0) continue;
        for (int t = 0; t < TICKS_PER_CELL; ++t) {
          const uint32_t e = rec->ticks[t];
          if (e == 0) continue;
          json.BeginObject().Field("cell", cell).Field("channel", ch).Field("tick", t).Field("division",
                                                                                             rec->division);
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

int RunResave(const CliArgs& given) {
  CliArgs args = given;
  const bool withLibrary = CliTakeFlag(args, "--with-library");
  if (args.size() != 2) return CliUsageError(resaveCommand);
  if (LowerAscii(ExtensionPart(FileNamePart(args[1]))) != "tvn") return CliFail("OUT must be a .tvn file: " + args[1]);
  // The editor's own Open (or Open chart only) and Save As, through its command layer.
  CliSession editor(/*answerYes=*/false);
  if (!editor.Open(args[0], withLibrary) || !editor.SaveAs(args[1])) return 1;
  JsonWriter json(std::cout);
  json.BeginObject().Field("saved", args[1]).EndObject();
  return 0;
}

}  // namespace
