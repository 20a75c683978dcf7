#pragma once
// The recording contract for edits: every edit that the user can undo (writing or deleting a
// note, a long note's start or end, moving a long-note end, a cut, a drop, a beat fraction or a
// tempo change) goes through one EditRecorder, which makes its undo step.
//
//   EditRecorder step(doc);
//   step.Touch(index, tick);               // before changing a tick by other means
//   step.Put(index, tick, word);           // a note over whatever was there
//   step.Remove(index, tick);              // a note with its long-note partner
//   step.Close();                          // or let the recorder go out of scope
//
// Per (cell, channel) record it keeps the first value of every tick it touches. When the edit
// moves on to another record, and at Close, it pushes one UndoRecord made on the grid the record
// has *after* the edit (so a tick finer than the record's old division is recorded at its own
// position and undo restores exactly that tick), remembering the division from before. A record
// that was empty is recorded with count 0 (undo clears it whole). A long-note partner removed in
// another record is recorded on its own. Close pushes the step with the number of records and the
// level's last cell from before the edit; an edit that touched nothing leaves no step.
//
// A step lives on the current level; make no other level current while it is open. Close ends it
// (the recorder is not used after that). Recording allocates only the values of the records it
// pushes.

#include <cstdint>

#include "CBeatDeskDoc.h"

class EditRecorder {
 public:
  explicit EditRecorder(CBeatDeskDoc& doc);
  ~EditRecorder();
  EditRecorder(const EditRecorder&) = delete;
  EditRecorder& operator=(const EditRecorder&) = delete;

  // Remembers the tick's entry before the edit changes it (the first time only).
  void Touch(int index, int tick);
  // PutNote, recorded. The word already there is removed first with its long-note partner.
  bool Put(int index, int tick, NoteWord word);
  // PutValue (channels 0 and 1), recorded.
  bool PutValue(int index, int tick, float value);
  // RemoveNote, recorded, with the long-note partner.
  NoteWord Remove(int index, int tick);
  // ClearEntry, recorded: exactly this entry, the counters at once, no partner.
  uint32_t Clear(int index, int tick);
  // Sets the record's division to MergeDivision(index, division), recorded (a drop merges the
  // block's division into its target before it puts the words).
  void MergeDivision(int index, int division);
  // Pushes the pending record and closes the step; returns the number of records in the step.
  int Close();

  int RecordsPushed() const { return m_nPushed; }

 private:
  void Begin(int index);
  void Flush();
  void RecordPartner(int index, int tick);

  CBeatDeskDoc& m_doc;
  CBeatDeskDoc::FigureBatch m_batch;
  int m_nLastCellBefore;
  int m_nPushed = 0;
  bool m_bClosed = false;
  int m_nIndex = -1;  // the pending record, -1 for none
  uint16_t m_nPriorDivision = 0;
  bool m_bTouched[TICKS_PER_CELL] = {};
  uint32_t m_anOld[TICKS_PER_CELL] = {};
  int m_nTouched = 0;
};
