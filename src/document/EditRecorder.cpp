/*
 * Writes and removes single notes through the document. Channels below FIRST_LANE_CHANNEL are
 * cleared as plain entries. Lane notes go through RemoveNote, so their long-note partner goes with
 * them.
 */
#include "EditRecorder.h"

NoteWord EditRecorder::Remove(int index, int tick) {
  const uint32_t word = m_doc.GetCellChannel(index)->ticks[tick];
  if (word == 0) return 0;
  if (ChannelOf(index) < FIRST_LANE_CHANNEL) {
    m_doc.ClearEntry(index, tick);
    return 0;
  }
  return m_doc.RemoveNote(index, tick);
}

bool EditRecorder::Put(int index, int tick, NoteWord word) {
  if (word == 0) return Remove(index, tick) != 0;
  const uint32_t old = m_doc.GetCellChannel(index)->ticks[tick];
  if (old == word) return false;
  // A lane word is removed first so its partner goes too; other channels are simply overwritten.
  if (old != 0 && ChannelOf(index) >= FIRST_LANE_CHANNEL) Remove(index, tick);
  return m_doc.PutNote(index, tick, word);
}
