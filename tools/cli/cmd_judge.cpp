// judge: one level of a chart played with a list of key events, judged as test play judges it.

#include <iostream>
#include <string>

#include "ChartCli.h"
#include "CliCommand.h"
#include "FileFormat.h"
#include "Json.h"
#include "JudgeEngine.h"
#include "KeyEventList.h"
#include "PlayNotes.h"

namespace {

// Declared ahead because judgeCommand below takes RunJudge as its handler before the body appears.
int RunJudge(const CliInput& args);

// The operands are listed CHART then EVENTS.csv, so RunJudge reads the chart from args[0] and the
// key events from args[1].
CliCommand judgeCommand(
    "judge", {"CHART", "EVENTS.csv"}, {{"level", "0|1|2"}, {"from", "CELL"}},
    "Judge one level (0 when not given) played from the start of cell --from (0) with the key events of "
    "EVENTS.csv, one a line: seconds,lane,down|up (seconds from the start of that cell, the time base of render, "
    "negative in a lead-in; lanes 1 to 7; blank lines and # comments ignored). Windows: PERFECT 25 ms, GREAT 60, "
    "GOOD 100, BAD 150. Prints the counts per judgement, judged, maxCombo, accuracy (0 to 100) and every "
    "judgement in the order it happened: cell, channel, tick, part (note, start or end), time (the note's, in "
    "seconds), offset (ms, null for a miss) and judgement.",
    RunJudge);

// Prints the totals first, then every judgement in the order Judgements() returns them.
void WriteResult(const JudgeEngine& judge) {
  const JudgeTotals& totals = judge.Totals();
  JsonWriter json(std::cout);
  json.BeginObject().Key("counts").BeginObject();
  // counts gets one field per grade, 0 to GRADE_COUNT - 1, each named by GradeName.
  for (int g = 0; g < GRADE_COUNT; ++g)
    json.Field(GradeName(static_cast<Grade>(g)), totals.counts[static_cast<size_t>(g)]);
  json.EndObject();
  json.Field("judged", totals.judged).Field("maxCombo", totals.maxCombo);
  json.Key("accuracy").Float(static_cast<float>(totals.Accuracy()));
  json.Key("judgements").BeginArray();
  for (const Judgement& j : judge.Judgements()) {
    const NotePlace& place = j.Place();
    json.BeginObject().Field("cell", place.cell).Field("channel", place.channel).Field("tick", place.tick);
    json.Field("part", NotePartName(j.part)).Key("time").Float(static_cast<float>(j.NoteTime()));
    json.Key("offset");
    // A judgement without an offset prints null, which the help text calls a miss.
    if (j.hasOffset)
      json.Float(static_cast<float>(j.offsetMs));
    else
      json.Null();
    json.Field("judgement", GradeName(j.grade)).EndObject();
  }
  json.EndArray().EndObject();
}

// Reads its two files and writes nothing: no file is refused for being one of its outputs.
int RunJudge(const CliInput& args) {
  // Both stay 0 when the option is absent; CliIntOption fails on a value outside its range, and
  // that ends as a usage error.
  int level = 0, fromCell = 0;
  std::string reason;
  if (!CliIntOption(args, "level", 0, LEVEL_COUNT - 1, level, reason) ||
      !CliIntOption(args, "from", 0, MAX_CELLS - 1, fromCell, reason))
    return CliUsageError(judgeCommand, reason);

  FileImage bytes;
  FormatError readError;
  // The events file is read and parsed before the chart is loaded, so a bad events file fails
  // without loading the chart.
  if (!ReadWholeFile(args[1], bytes, readError))
    return CliFail("cannot read events " + args[1] + ": " + readError.Text());
  std::vector<KeyEvent> events;
  std::string error;
  // The bytes become a string of exactly bytes.size characters, so the parser never depends on a
  // terminating zero.
  if (!ParseKeyEvents(std::string(reinterpret_cast<const char*>(bytes.data.get()), bytes.size), events, error))
    return CliFail("cannot read events " + args[1] + ": " + error);

  CliChart chart;
  // A failed load exits 1 with no message written here.
  if (!chart.Load(args[0])) return 1;
  PlayNotes notes;
  // error is reused here; it is still empty, because a parse failure has already returned.
  if (!notes.Build(chart.doc->GetChart(), level, fromCell, error))
    return CliFail("cannot judge " + args[0] + ": " + error);
  JudgeEngine judge(notes, JudgeWindows{});
  // events are moved in and not used again.
  JudgeKeyEvents(judge, std::move(events));
  WriteResult(judge);
  return 0;
}

}  // namespace
