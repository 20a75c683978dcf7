// The edits behind the four value dialogs (beat fraction, tempo, volume, pan) and the word of a
// new note. The dialogs answer through the ValuePrompter; without one every dialog counts as
// cancelled.

#include <algorithm>

#include "CBeatDeskDoc.h"
#include "EditRecorder.h"
#include "NoteEncoding.h"

// Returns 0 when there is no sample selection. Without an editor, the volume and pan choices of a
// default EditorState are used.
NoteWord CBeatDeskDoc::NewNoteWord(uint32_t kind) const {
  if (!m_pSampleSelection) return 0;
  const EditorState defaults;
  const EditorState& editor = m_pEditor ? *m_pEditor : defaults;
  return MakeNoteWord(m_pSampleSelection->SelectedSlot(),
                      m_pSampleSelection->ActiveSamplePage() == SAMPLE_PAGE_COMPRESSED,
                      editor.m_nVolumeChoice, editor.m_nPanChoice, kind);
}

// Returns false for a cell out of range, a missing prompter, a cancelled dialog or a choice out of
// range. Choice 0 only removes the fraction at tick 0; any other choice puts its value from
// BEAT_FRACTION_VALUES there.
bool CBeatDeskDoc::EditBeatFraction(int cell) {
  if (cell < 0 || cell >= MAX_CELLS || !m_pValuePrompter) return false;
  const std::optional<int> choice = m_pValuePrompter->AskBeatFraction();
  if (!choice || *choice < 0 || *choice >= BEAT_FRACTION_CHOICES) return false;
  const int index = RecordIndex(cell, CHANNEL_BEAT_FRACTION);
  {
    // The inner scope ends the recorder before the function returns true.
    EditRecorder step(*this);
    step.Remove(index, 0);
    if (*choice != 0) step.PutValue(index, 0, BEAT_FRACTION_VALUES[*choice]);
  }
  return true;
}

bool CBeatDeskDoc::EditTempo(int cell, int tick) {
  if (cell < 0 || cell >= MAX_CELLS || tick < 0 || tick >= TICKS_PER_CELL || !m_pValuePrompter) return false;
  // The dialog opens with 0 as its starting value. A cancelled dialog returns false before any
  // step begins.
  const std::optional<double> value = m_pValuePrompter->AskTempo(0.0);
  if (!value) return false;
  const int index = RecordIndex(cell, CHANNEL_BPM);
  EditRecorder step(*this);
  step.Remove(index, tick);
  if (*value > 0.0 && *value < 1000.0)  // anything else leaves the tick without a tempo change
    step.PutValue(index, tick, static_cast<float>(*value));
  step.Close();
  return true;
}

// Asks for a new volume or pan choice for the note at the place and rewrites its word. The place
// must lie on a lane or later channel and must be a plain note or a long-note start.
bool CBeatDeskDoc::EditNoteNibble(int index, int tick, bool volume) {
  if (index < 0 || index >= RECORDS_PER_LEVEL || tick < 0 || tick >= TICKS_PER_CELL) return false;
  const int channel = ChannelOf(index);
  if (channel < FIRST_LANE_CHANNEL || !m_pValuePrompter) return false;
  const int probe = ProbeTick(index, tick, 0xFFFFFFFFu);
  if (probe != PROBE_OTHER_NOTE && probe != PROBE_LONG_START) return false;  // never an end
  const NoteWord word = GetCellChannel(index)->ticks[tick];
  NoteWord changed;
  if (volume) {
    // The dialog opens on the choice the note's current nibble maps to.
    const std::optional<int> choice = m_pValuePrompter->AskVolume(VolumeChoiceOfNibble(NoteVolume(word)));
    if (!choice || *choice < 0 || *choice >= VOLUME_CHOICES) return false;
    changed = WithVolumeChoice(word, *choice);
  } else {
    const std::optional<int> choice = m_pValuePrompter->AskPan(PanChoiceOfNibble(NotePan(word)));
    if (!choice || *choice < 0 || *choice >= PAN_CHOICES) return false;
    changed = WithPanChoice(word, *choice);
  }
  ReplaceWord(index, tick, changed);  // one step; the counters do not change
  return true;
}

bool CBeatDeskDoc::EditNoteVolume(int index, int tick) { return EditNoteNibble(index, tick, true); }
bool CBeatDeskDoc::EditNotePan(int index, int tick) { return EditNoteNibble(index, tick, false); }

// Asks once, starting at full volume or centre pan, then sets that choice on every note in the
// area. The area is clipped to channels FIRST_LANE_CHANNEL through LAST_CHANNEL and to cells
// within both its cell and tick bounds and the last cell. Returns the count of words that actually
// changed, which is 0 if the dialog is cancelled.
int CBeatDeskDoc::EditAreaNibble(const NoteArea& area, bool volume) {
  if (!m_pValuePrompter) return 0;
  int choice;
  if (volume) {
    const std::optional<int> answer = m_pValuePrompter->AskVolume(VOLUME_CHOICE_FULL);
    if (!answer || *answer < 0 || *answer >= VOLUME_CHOICES) return 0;
    choice = *answer;
  } else {
    const std::optional<int> answer = m_pValuePrompter->AskPan(PAN_CHOICE_CENTRE);
    if (!answer || *answer < 0 || *answer >= PAN_CHOICES) return 0;
    choice = *answer;
  }
  const int firstChannel = std::max(area.firstChannel, FIRST_LANE_CHANNEL);
  const int lastChannel = std::min(area.lastChannel, LAST_CHANNEL);
  const int firstCell = std::max({area.firstCell, area.firstTick / TICKS_PER_CELL, 0});
  const int lastCell = std::min({area.lastCell, area.lastTick / TICKS_PER_CELL,
                                 static_cast<int>(std::min<uint32_t>(LastCell(), MAX_CELLS - 1))});
  int changed = 0;
  // One StepScope for the whole area, so the nested ReplaceWord steps undo together.
  StepScope step(*this);  // every note of the area in one step
  for (int c = firstCell; c <= lastCell; ++c) {
    for (int ch = firstChannel; ch <= lastChannel; ++ch) {
      const int index = RecordIndex(c, ch);
      const CellChannel* rec = GetCellChannel(index);
      if (rec->division == 0) continue;
      const int step = rec->Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const int absolute = c * TICKS_PER_CELL + t;
        const NoteWord word = rec->ticks[t];
        // The cells at the edges are only partly inside, so each tick is checked against the
        // area's absolute tick bounds.
        if (absolute < area.firstTick || absolute > area.lastTick || word == 0) continue;
        if (NoteKind(word) == NOTE_KIND_LONG_END) continue;
        const NoteWord updated = volume ? WithVolumeChoice(word, choice) : WithPanChoice(word, choice);
        if (updated == word) continue;
        // The view sees the word change (its label may be the volume or pan) and makes a new sprite.
        ReplaceWord(index, t, updated);
        // ReplaceWord writes through MutableRecord, so the record pointer is read again instead of
        // being kept across the write.
        rec = GetCellChannel(index);
        ++changed;
      }
    }
  }
  return changed;
}

int CBeatDeskDoc::EditAreaVolume(const NoteArea& area) { return EditAreaNibble(area, true); }
int CBeatDeskDoc::EditAreaPan(const NoteArea& area) { return EditAreaNibble(area, false); }
