#pragma once
// Scripted editing: one editor command a line, carried out by the command layer, the
// information pages and the chart view's mouse code exactly as the window carries them out.
//
//   level L                        make level L (0-2) current (no undo step)
//   put CELL CH TICK SAMPLE [m] [start|end]
//                                  a write-mode click on channel 2..33 with sample SAMPLE
//                                  (1-1000; m: the OGG/MP3 page) selected; start presses with
//                                  Ctrl (a long note's start), the next line's end releases there
//   value CELL CH TICK X           channel 0: beat fraction 0.75, 0.5, 0.25 (1: whole cell);
//                                  channel 1: tempo X (0 removes the change), as their dialogs
//   remove CELL CH TICK            a delete-mode click (a long note's partner goes too)
//   insert-cell CELL | delete-cell CELL
//   overwrite L                    overwrite level L with the current level
//   volume CELL CH TICK V          V 1-16;  pan CELL CH TICK P: P 1-15, 8 = centre
//   field NAME TEXT                title, artist, editor, genre (its index), id, bpm, as typed
//   undo | redo | refresh
//
// Blank lines and lines starting with '#' are skipped. An edit that cannot apply or would change
// nothing, and an undo or redo with nothing to walk, stop the run at that line.

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "ValuePrompter.h"

class EditorSession;
class HeadlessView;

struct EditScriptError {
  int line = 0;  // 1-based, counting every line of the script
  std::string message;
};

class EditScript : private ValuePrompter {
 public:
  // The script answers the document's value dialogs itself while it lives and hands them back
  // to `sessionValues` (the session's own) when it goes. The session's prompter must answer Yes
  // to the overwrite question.
  EditScript(EditorSession& session, HeadlessView& view, ValuePrompter* sessionValues);
  ~EditScript() override;
  EditScript(const EditScript&) = delete;
  EditScript& operator=(const EditScript&) = delete;

  // Runs the script to its end or its first failing line (returned).
  std::optional<EditScriptError> Run(std::istream& script);
  // One line; an empty result means it was carried out (or was a comment).
  std::optional<std::string> RunLine(const std::string& line);

 private:
  // ValuePrompter: the answer the current line prepared; nothing (cancel) otherwise.
  std::optional<int> AskBeatFraction() override;
  std::optional<double> AskTempo(double) override;
  std::optional<int> AskVolume(int) override;
  std::optional<int> AskPan(int) override;

  std::optional<std::string> Put(const std::vector<std::string>& args);
  std::optional<std::string> Value(const std::vector<std::string>& args);
  std::optional<std::string> Remove(const std::vector<std::string>& args);
  std::optional<std::string> CellCommand(const std::vector<std::string>& args, bool insert);
  std::optional<std::string> Nibble(const std::vector<std::string>& args, bool volume);
  std::optional<std::string> Field(const std::string& line, const std::vector<std::string>& args);
  std::optional<std::string> Walk(bool undo);
  // The client point of a chart place (scrolled into view); an error text when there is none.
  std::optional<std::string> Point(int cell, int channel, int tick, int& x, int& y);
  // Picks the coarsest main grid that has `tick` on it, as a user does to reach it.
  void ChooseGridFor(int tick);

  EditorSession& m_session;
  HeadlessView& m_view;
  ValuePrompter* m_sessionValues;
  std::optional<int> m_beat, m_volume, m_pan;
  std::optional<double> m_tempo;
  // A long note's start is pressed and waits for the line that releases its end.
  bool m_longNotePressed = false;
  int m_longNoteChannel = 0;
};
