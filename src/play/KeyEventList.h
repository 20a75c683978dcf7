#pragma once
// Key events as a list, the form beatdesk-cli judge reads: one event a line,
// `seconds,lane,down|up` (seconds from the start of the start cell, negative in a lead-in; lane
// 1..7). Blank lines and lines starting with # are ignored; spaces around fields are allowed.

#include <string>
#include <vector>

#include "JudgeEngine.h"

struct KeyEvent {
  double seconds = 0.0;
  int lane = 0;  // 0..6
  bool down = false;
};

// False with `error` naming the line ("line 3: ...") when a line is not an event.
bool ParseKeyEvents(const std::string& text, std::vector<KeyEvent>& events, std::string& error);

// Feeds the events to the judge in time order (events at the same time in list order), then
// runs it to the end of every note.
void JudgeKeyEvents(JudgeEngine& judge, std::vector<KeyEvent> events);
