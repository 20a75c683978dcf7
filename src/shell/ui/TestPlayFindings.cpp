/*
 * Turns the per-cell counts a test play left into check-list warnings. Each cell gives one row for
 * missed notes and one for BAD hits, but only when that count is above zero. The text is singular
 * or plural from the translation table. AppendTestPlayFindings moves these rows onto the end of an
 * existing list.
 */
#include "TestPlayFindings.h"

#include "PlayMarks.h"
#include "Translation.h"

namespace {
std::string Text(const QString& text) { return text.toStdString(); }

// Every row is a warning, and it carries the level and cell it names.
Finding Row(const char* code, std::string message, int level, int cell) {
  Finding f;
  f.code = code;
  f.severity = Severity::WARNING;
  f.message = std::move(message);
  f.level = level;
  f.cell = cell;
  return f;
}
}  // namespace

std::vector<Finding> TestPlayFindings(const PlayMarks* marks) {
  std::vector<Finding> rows;
  if (!marks) return rows;
  for (const PlayMarks::CellCount& c : marks->PerCell()) {
    // A cell with both misses and BAD hits gives two rows, with the misses first.
    if (c.missed > 0)
      rows.push_back(
          Row(finding::PLAY_MISSED,
              c.missed == 1
                  ? Text(UiText("TestPlay", "play: missed 1 note in cell %1").arg(c.cell))
                  : Text(UiText("TestPlay", "play: missed %1 notes in cell %2").arg(c.missed).arg(c.cell)),
              marks->Level(), c.cell));
    if (c.bad > 0)
      rows.push_back(Row(
          finding::PLAY_BAD,
          c.bad == 1 ? Text(UiText("TestPlay", "play: hit 1 note BAD in cell %1").arg(c.cell))
                     : Text(UiText("TestPlay", "play: hit %1 notes BAD in cell %2").arg(c.bad).arg(c.cell)),
          marks->Level(), c.cell));
  }
  return rows;
}

void AppendTestPlayFindings(const PlayMarks* marks, std::vector<Finding>& findings) {
  std::vector<Finding> rows = TestPlayFindings(marks);
  findings.insert(findings.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}
