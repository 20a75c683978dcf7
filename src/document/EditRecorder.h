#pragma once
// One undo step of the editing the view and the value dialogs do: writing or deleting a note, a
// long note's start or end, moving a long-note end, a cut, a drop, a beat fraction or a tempo
// change. Everything done through it (or through the document's own edits) while it lives is
// one step; the document's journal keeps what each record held, so undo is exact.
//
//   EditRecorder step(doc);
//   step.Put(index, tick, word);           // a note over whatever was there
//   step.Remove(index, tick);              // a note with its long-note partner
//   step.Close();                          // or let the recorder go out of scope
//
// A step lives on the current level; make no other level current while it is open.

#include <cstdint>

#include "CBeatDeskDoc.h"

class EditRecorder {
 public:
  explicit EditRecorder(CBeatDeskDoc& doc) : m_doc(doc) { m_doc.BeginStep(); }
  ~EditRecorder() { Close(); }
  EditRecorder(const EditRecorder&) = delete;
  EditRecorder& operator=(const EditRecorder&) = delete;

  // PutNote. The word already there is removed first with its long-note partner.
  bool Put(int index, int tick, NoteWord word);
  // PutValue (channels 0 and 1).
  bool PutValue(int index, int tick, float value) { return m_doc.PutValue(index, tick, value); }
  // RemoveNote: the entry with its long-note partner; returns the removed note word (0 for
  // values and empty ticks).
  NoteWord Remove(int index, int tick);
  // Clears the plain notes of the record between two ticks (inclusive); long-note marks stay.
  int RemovePlainNotes(int index, int from, int to) { return m_doc.RemovePlainNotesInRange(index, from, to); }
  // ClearEntry: exactly this entry, the counters at once, no partner.
  uint32_t Clear(int index, int tick) { return m_doc.ClearEntry(index, tick); }
  // Sets the record's division to MergeDivision(index, division) (a drop merges the block's
  // division into its target before it puts the words).
  void MergeDivision(int index, int division) { m_doc.SetDivision(index, m_doc.MergeDivision(index, division)); }
  // Closes the step (the recorder is not used after that).
  void Close() {
    if (m_bClosed) return;
    m_bClosed = true;
    m_doc.EndStep();
  }

 private:
  CBeatDeskDoc& m_doc;
  bool m_bClosed = false;
};
