/*
 * Walks each key lane of a level in cell and tick order, keeping the paired long note that is
 * open. While one is open, the first end of its sample closes it, and every other entry is
 * reported as lying inside it. A start opens a long note only when LongNotePairs finds it a
 * partner, so an unpaired start never flags the notes after it.
 */
#include "NoteInLongNote.h"

#include <algorithm>

#include "LongNotePairs.h"
#include "NoteName.h"

void CheckNotesInLongNotes(const Chart& chart, int level, FindingList& out) {
  const int last = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  const LongNotePairs pairs(chart, level);
  for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_LANE_CHANNEL; ++ch) {
    // The long note open at the walk's place: its start's word and place (word 0: none). Its end
    // is the first end of the same sample after it, as the pairing rule says.
    NoteWord open = 0;
    int openCell = 0, openTick = 0;
    for (int c = 0; c <= last; ++c) {
      const CellChannel& rec = chart.Record(level, RecordIndex(c, ch));
      if (rec.division == 0) continue;
      for (int t = 0; t < TICKS_PER_CELL; t += rec.Step()) {
        const NoteWord w = rec.ticks[t];
        if (w == 0) continue;
        const uint32_t kind = NoteKind(w);
        // An end of another sample does not close the note; it falls through and is reported as
        // inside it.
        if (open && kind == NOTE_KIND_LONG_END && NoteSample(w) == NoteSample(open)) {
          open = 0;
          continue;
        }
        if (open) {
          out.Add(finding::NOTE_IN_LONG_NOTE, [&] {
            Finding f = MakeFinding(finding::NOTE_IN_LONG_NOTE,
                                    "note of " + NoteSlotName(w) + " inside the long note of " + NoteSlotName(open) +
                                        " that starts at cell " + std::to_string(openCell) + ", tick " +
                                        std::to_string(openTick));
            f.level = level;
            f.cell = c;
            f.channel = ch;
            f.tick = t;
            return f;
          });
          continue;
        }
        if (kind == NOTE_KIND_LONG_START && pairs.HasPartner(c, ch, t, w)) {
          open = w;
          openCell = c;
          openTick = t;
        }
      }
    }
  }
}
