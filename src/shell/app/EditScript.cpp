/*
 * Runs a line-based edit script against an editor session by driving the headless view the way a
 * user would, with pointer moves, button presses and context-menu commands. While it lives, the
 * script is the document's value prompter: a line stages a one-shot answer (beat fraction, tempo,
 * volume or pan) just before its click, and the destructor hands the prompter back. Run feeds
 * lines in order and stops at the first error with its line number. RunLine parses each line,
 * dispatches it and rejects an edit that leaves the chart unchanged. A long note's start keeps the
 * button down across lines, so the very next command line must be its matching put ... end.
 */
#include "EditScript.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <istream>
#include <sstream>

#include "CBeatDeskDoc.h"
#include "CommandIds.h"
#include "EditorSession.h"
#include "HeadlessView.h"
#include "NoteEncoding.h"
#include "TextCodec.h"

namespace {
using Args = std::vector<std::string>;

// Words are split on whitespace; a blank line gives no words.
Args Split(const std::string& line) {
  std::istringstream in(line);
  Args words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// A whole decimal integer within [low, high].
bool ParseInt(const std::string& text, int low, int high, int& out) {
  // The whole text must be the number, so "12x" fails. A value outside [low, high] also fails; for
  // example, "300" with high 299 is rejected.
  if (text.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (*end != '\0' || v < low || v > high) return false;
  out = static_cast<int>(v);
  return true;
}

bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  // Succeeds only when strtod consumed the whole text, so "0.5" passes and "0.5x" fails.
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return *end == '\0';
}

std::string Usage(const char* form) { return std::string("usage: ") + form; }

// CELL CHANNEL TICK at the front of the arguments, each within the chart's limits.
std::optional<std::string> ParsePlace(const Args& a, int firstChannel, int& cell, int& channel, int& tick) {
  // The callers check the argument count first, so a[1] to a[3] exist here.
  if (!ParseInt(a[1], 0, MAX_CELLS - 1, cell)) return "no cell " + a[1] + " (0-299)";
  if (!ParseInt(a[2], firstChannel, LAST_CHANNEL, channel))
    return "no channel " + a[2] + " (" + std::to_string(firstChannel) + "-33)";
  if (!ParseInt(a[3], 0, TICKS_PER_CELL - 1, tick)) return "no tick " + a[3] + " (0-191)";
  return std::nullopt;
}
}  // namespace

EditScript::EditScript(EditorSession& session, HeadlessView& view, ValuePrompter* sessionValues)
    : m_session(session), m_view(view), m_sessionValues(sessionValues) {
  // The previous prompter is not read back here; the destructor restores the one passed in as
  // sessionValues.
  session.Doc().SetValuePrompter(this);
}

EditScript::~EditScript() { m_session.Doc().SetValuePrompter(m_sessionValues); }

// std::exchange returns the staged answer and clears it, so each answer serves one question.
// Nothing staged yields nullopt.
std::optional<int> EditScript::AskBeatFraction() { return std::exchange(m_beat, std::nullopt); }
std::optional<double> EditScript::AskTempo(double) { return std::exchange(m_tempo, std::nullopt); }
std::optional<int> EditScript::AskVolume(int) { return std::exchange(m_volume, std::nullopt); }
std::optional<int> EditScript::AskPan(int) { return std::exchange(m_pan, std::nullopt); }

std::optional<EditScriptError> EditScript::Run(std::istream& script) {
  // Blank and comment lines are counted too, so an error's number is its line in the script.
  int number = 0;
  for (std::string line; std::getline(script, line);) {
    ++number;
    if (auto error = RunLine(line)) return EditScriptError{number, *error};
  }
  // A script that ends with the button still down fails, reporting its last line number.
  if (m_longNotePressed) return EditScriptError{number, "a long note's start waits for its end"};
  return std::nullopt;
}

std::optional<std::string> EditScript::RunLine(const std::string& raw) {
  std::string line = raw;
  // A trailing carriage return is dropped, so scripts with CRLF line ends parse the same.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const Args a = Split(line);
  if (a.empty() || a[0][0] == '#') return std::nullopt;
  const std::string& name = a[0];
  // While a long note's start is pending, only a put whose last word is end is accepted.
  if (m_longNotePressed && !(name == "put" && a.back() == "end"))
    return "a long note's start waits for its end (put CELL CHANNEL TICK SAMPLE end)";

  CBeatDeskDoc& doc = m_session.Doc();
  // Whether the line changed the chart: an edit that changes nothing stops the run.
  const Chart before = doc.GetChart();
  std::optional<std::string> error;
  bool edit = true;
  if (name == "level") {
    int level = 0;
    // level and refresh set edit to false, so leaving the chart as it was is not an error for
    // them.
    if (a.size() != 2 || !ParseInt(a[1], 0, LEVEL_COUNT - 1, level)) return Usage("level 0|1|2");
    m_session.Pages().ChooseLevel(Cmd::PAGE_LEVEL_EASY + level);
    edit = false;
  } else if (name == "put") {
    error = Put(a);
  } else if (name == "value") {
    error = Value(a);
  } else if (name == "remove") {
    error = Remove(a);
  } else if (name == "insert-cell" || name == "delete-cell") {
    error = CellCommand(a, name == "insert-cell");
  } else if (name == "overwrite") {
    int level = 0;
    if (a.size() != 2 || !ParseInt(a[1], 0, LEVEL_COUNT - 1, level)) return Usage("overwrite 0|1|2");
    m_session.Commands().OverwriteLevel(Cmd::OVERWRITE_EASY + level);
  } else if (name == "volume" || name == "pan") {
    error = Nibble(a, name == "volume");
  } else if (name == "field") {
    error = Field(line, a);
  } else if (name == "undo" || name == "redo") {
    if (a.size() != 1) return Usage(name.c_str());
    // Undo and redo return directly and skip the unchanged check, because Walk has already refused
    // an empty history.
    return Walk(name == "undo");
  } else if (name == "refresh") {
    // A recount that finds everything in order is not a failure: it is how a script makes sure.
    if (a.size() != 1) return Usage("refresh");
    m_session.Commands().Refresh();
    edit = false;
  } else {
    return "unknown command '" + name + "'";
  }
  if (error) return error;
  // Right after a long note's start the chart may still be unchanged, so the check waits for the
  // end line. An overwrite the prompter declines fails here.
  if (edit && !m_longNotePressed && doc.GetChart() == before) return "'" + name + "' changed nothing";
  return std::nullopt;
}

std::optional<std::string> EditScript::Point(int cell, int channel, int tick, int& x, int& y) {
  // The headless view maps the place to pixels, and fails for a cell past the end of its scroll
  // range.
  if (!m_view.PointOf(cell, channel, tick, x, y))
    return "cell " + std::to_string(cell) + " lies beyond what the view scrolls to (the chart ends earlier)";
  return std::nullopt;
}

// Chooses the grid whose step lands on the tick, preferring the smallest division. Tick 0 fits
// every division, so the smallest one wins. The grid command is sent only when the choice differs.
void EditScript::ChooseGridFor(int tick) {
  int best = -1;
  for (int choice = 0; choice < GRID_CHOICES; ++choice) {
    const int division = GRID_DIVISIONS[choice];
    if (tick % (TICKS_PER_CELL / division) != 0) continue;
    if (best < 0 || division < GRID_DIVISIONS[best]) best = choice;
  }
  if (best != m_session.Editor().m_nMainGrid) m_session.Commands().SetMainGrid(best);
}

std::optional<std::string> EditScript::Put(const Args& a) {
  const char* usage = "put CELL CHANNEL TICK SAMPLE [m] [start|end]";
  if (a.size() < 5 || a.size() > 7) return Usage(usage);
  int cell, channel, tick, sample;
  if (auto e = ParsePlace(a, FIRST_LANE_CHANNEL, cell, channel, tick)) return e;
  if (!ParseInt(a[4], 1, 1000, sample)) return "no sample number " + a[4] + " (1-1000)";
  bool compressed = false, start = false, end = false;
  // "m" may come once and before start or end; start or end may only be the last word. So "put 3 2
  // 0 5 m start" is accepted and "put 3 2 0 5 start m" is not.
  for (size_t i = 5; i < a.size(); ++i) {
    if (a[i] == "m" && !compressed && !start && !end)
      compressed = true;
    else if (a[i] == "start" && !start && !end && i + 1 == a.size())
      start = true;
    else if (a[i] == "end" && !start && !end && i + 1 == a.size())
      end = true;
    else
      return Usage(usage);
  }
  int x, y;
  // The end line finishes the drag begun on the start line: a move to the end's point, then the
  // button release. Comparing charts catches an end that the view refused, for example one not
  // after its start.
  if (end) {
    if (!m_longNotePressed) return "'end' without a long note's start on the line before";
    if (channel != m_longNoteChannel) return "a long note ends in the channel it starts in";
    ChooseGridFor(tick);
    if (auto e = Point(cell, channel, tick, x, y)) return e;
    CBeatDeskView& view = m_view.View();
    const Chart before = m_session.Doc().GetChart();
    view.OnMouseMove(x, y);
    view.OnLButtonUp(x, y);
    m_longNotePressed = false;
    if (m_session.Doc().GetChart() == before) return "the long note's end changed nothing (it must lie after its start)";
    return std::nullopt;
  }
  // Samples are numbered from 1 in the script and rows from 0, so sample 5 selects row 4 of the
  // WAV page, or of the M page with "m".
  const int page = compressed ? SampleCatalogues::M_PAGE : SampleCatalogues::WAV_PAGE;
  m_session.Samples().ShowSamplePage(page);
  m_session.Samples().SelectRow(page, sample - 1);
  m_session.Commands().SetEditMode(Cmd::MODE_WRITE);
  ChooseGridFor(tick);
  if (auto e = Point(cell, channel, tick, x, y)) return e;
  CBeatDeskView& view = m_view.View();
  view.OnMouseMove(x, y);
  // The start flag reaches the view with the press; without it the release follows at once, giving
  // a plain note.
  view.OnLButtonDown(x, y, start);
  if (start) {
    m_longNotePressed = true;  // the button stays down until the end's line
    m_longNoteChannel = channel;
  } else {
    view.OnLButtonUp(x, y);
  }
  return std::nullopt;
}

std::optional<std::string> EditScript::Value(const Args& a) {
  if (a.size() != 5) return Usage("value CELL CHANNEL TICK X");
  int cell, channel, tick;
  // Channel 0 is allowed here because value works on the beat-fraction and tempo channels, not on
  // the lanes.
  if (auto e = ParsePlace(a, 0, cell, channel, tick)) return e;
  double x = 0;
  if (!ParseNumber(a[4], x)) return "no number " + a[4];
  if (channel == CHANNEL_BEAT_FRACTION) {
    int choice = -1;
    // 1 selects choice 0. Any other value must equal one of BEAT_FRACTION_VALUES[1..], compared
    // exactly as doubles.
    if (x == 1.0) choice = 0;
    for (int i = 1; i < BEAT_FRACTION_CHOICES; ++i)
      if (x == static_cast<double>(BEAT_FRACTION_VALUES[i])) choice = i;
    if (choice < 0) return "a beat fraction is 0.75, 0.5 or 0.25 (1 makes the cell whole)";
    m_beat = choice;
  } else if (channel == CHANNEL_BPM) {
    m_tempo = x;
  } else {
    return "value takes channel 0 (beat fraction) or 1 (tempo)";
  }
  // The answer is staged before the click because the document asks the prompter during it. Both
  // answers are reset afterwards so a click that asked nothing leaves none behind.
  ChooseGridFor(tick);
  int px, py;
  if (auto e = Point(cell, channel, tick, px, py)) return e;
  m_view.View().OnMouseMove(px, py);
  m_view.View().OnLButtonDown(px, py, false);
  m_view.View().OnLButtonUp(px, py);
  m_beat.reset();
  m_tempo.reset();
  return std::nullopt;
}

std::optional<std::string> EditScript::Remove(const Args& a) {
  if (a.size() != 4) return Usage("remove CELL CHANNEL TICK");
  int cell, channel, tick;
  if (auto e = ParsePlace(a, FIRST_LANE_CHANNEL, cell, channel, tick)) return e;
  // Delete mode makes the single click remove the note under the pointer.
  m_session.Commands().SetEditMode(Cmd::MODE_DELETE);
  ChooseGridFor(tick);
  int x, y;
  if (auto e = Point(cell, channel, tick, x, y)) return e;
  m_view.View().OnMouseMove(x, y);
  m_view.View().OnLButtonDown(x, y, false);
  m_view.View().OnLButtonUp(x, y);
  return std::nullopt;
}

std::optional<std::string> EditScript::CellCommand(const Args& a, bool insert) {
  int cell;
  if (a.size() != 2 || !ParseInt(a[1], 0, MAX_CELLS - 1, cell)) return Usage(insert ? "insert-cell CELL" : "delete-cell CELL");
  int x, y;
  // Tick 0 of the first lane channel is only used to put the pointer inside the cell for its
  // context menu.
  if (auto e = Point(cell, FIRST_LANE_CHANNEL, 0, x, y)) return e;
  // The context menu of the cell under the pointer.
  m_view.View().OnMouseMove(x, y);
  m_view.View().OnCommand(insert ? Cmd::INSERT_CELL : Cmd::DELETE_CELL);
  return std::nullopt;
}

std::optional<std::string> EditScript::Nibble(const Args& a, bool volume) {
  if (a.size() != 5) return Usage(volume ? "volume CELL CHANNEL TICK V" : "pan CELL CHANNEL TICK P");
  int cell, channel, tick, v;
  if (auto e = ParsePlace(a, FIRST_LANE_CHANNEL, cell, channel, tick)) return e;
  if (volume) {
    if (!ParseInt(a[4], 1, VOLUME_CHOICES, v)) return "a volume is 1-16";
    // Example: 16 becomes 0 and 1 stays 1.
    m_volume = v % VOLUME_CHOICES;  // the dialog lists "16" first
  } else {
    if (!ParseInt(a[4], 1, PAN_CHOICES, v)) return "a pan is 1-15 (8 = centre)";
    // Pans are stored from 0, so centre 8 becomes 7.
    m_pan = v - 1;
  }
  // The context menu works on the note under the pointer, in write or delete mode.
  if (m_session.Editor().m_nEditMode == EDIT_MODE_SELECT) m_session.Commands().SetEditMode(Cmd::MODE_WRITE);
  ChooseGridFor(tick);
  int x, y;
  if (auto e = Point(cell, channel, tick, x, y)) return e;
  m_view.View().OnMouseMove(x, y);
  m_view.View().OnCommand(volume ? Cmd::NOTE_VOLUME : Cmd::NOTE_PAN);
  // Both staged answers are cleared in case the menu command asked nothing.
  m_volume.reset();
  m_pan.reset();
  return std::nullopt;
}

std::optional<std::string> EditScript::Field(const std::string& line, const Args& a) {
  if (a.size() < 2) return Usage("field title|artist|editor|genre|id|bpm TEXT");
  // The text is the rest of the line after the name, as typed (spaces inside kept).
  const size_t at = line.find(a[1], line.find("field") + 5) + a[1].size();
  std::string text = line.substr(at);
  text.erase(0, text.find_first_not_of(" \t"));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  InfoPages& pages = m_session.Pages();
  if (a[1] == "genre") {
    int genre;
    if (!ParseInt(text, 0, GENRE_COUNT - 1, genre)) return "a genre is its index, 0-10";
    pages.GenreChosen(genre);
  } else {
    static const struct {
      const char* name;
      InfoField field;
    } fields[] = {{"title", InfoField::Title}, {"artist", InfoField::Artist}, {"editor", InfoField::Editor},
                  {"id", InfoField::SongId},   {"bpm", InfoField::Bpm}};
    const auto* f = std::find_if(std::begin(fields), std::end(fields), [&](const auto& e) { return a[1] == e.name; });
    if (f == std::end(fields)) return "no field '" + a[1] + "' (title, artist, editor, genre, id, bpm)";
    // The limit is checked on the converted CP949 bytes, not on UTF-8 characters. id and bpm have
    // no limit here.
    const std::string typed = Utf8ToCp949(text);
    const size_t limit = f->field == InfoField::Title ? TITLE_BYTES
                         : f->field == InfoField::Artist || f->field == InfoField::Editor ? ARTIST_BYTES
                                                                                          : 0;
    if (limit && typed.size() > limit) return "the text is longer than the field keeps";
    // Typing into the form and then leaving it, in that order, is what commits the field.
    pages.FormEdited(f->field, typed);
    pages.FieldLeft();
  }
  // The pages are reread from the document so a later field line sees the stored values.
  pages.RefreshFromDocument();
  return std::nullopt;
}

std::optional<std::string> EditScript::Walk(bool undo) {
  CBeatDeskDoc& doc = m_session.Doc();
  // An empty history is reported as a script error instead of being a silent no-op.
  if ((undo ? doc.UndoStepCount() : doc.RedoStepCount()) == 0)
    return undo ? "nothing to undo" : "nothing to redo";
  m_session.Commands().UndoOrRedo(undo ? Cmd::EDIT_UNDO : Cmd::EDIT_REDO);
  return std::nullopt;
}
