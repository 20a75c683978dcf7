// Note sprites: their frames and labels, placing the seven visible cells, the long-note bars
// and the floating block's sprites.

#include <algorithm>
#include <cstdio>

#include "CBeatDeskView.h"
#include "ImageSet.h"
#include "Sprite.h"
#include "SpriteScene.h"

int CBeatDeskView::NoteFrame(NoteWord word, int channel, int absTick) const {
  if (channel < FIRST_LANE_CHANNEL) return FRAME_VALUE;
  int frame;
  if (m_doc.m_nEditMode == EDIT_MODE_SELECT && m_nSelState == SEL_SELECTING && InSelection(channel, absTick))
    frame = FRAME_SELECTED;
  else if (word & NOTE_FLAG_MSLOT)
    frame = FRAME_MSLOT_NOTE;
  else if (channel <= LAST_LANE_CHANNEL)
    frame = channel;
  else
    frame = FRAME_BACKGROUND_NOTE;
  if (NoteKind(word) != NOTE_KIND_PLAIN) frame += FRAME_LONG_NOTE_OFFSET;
  return frame;
}

DisplayHandle CBeatDeskView::MakeNoteSprite(NoteWord word, int channel, int y) {
  Sprite* sprite =
      NewSprite(m_pNoteSet, COLUMN_WIDTH * channel, y, SpriteScene::LAYER_NOTES, NoteFrame(word, channel, 0));
  if (!sprite || IsPlaying()) return sprite;  // no labels while playing
  const int n = static_cast<int>(NoteSample(word)) - 1;
  const bool mslot = (word & NOTE_FLAG_MSLOT) != 0;
  char text[32];
  switch (m_doc.m_nLabelMode) {
    case 0:
      std::snprintf(text, sizeof text, mslot ? "M%03d" : "W%03d", n);
      sprite->SetLabel(text, 9, 1, COLOR_WHITE, m_pLabelFont);
      break;
    case 1: {
      const std::string name = m_pSamples ? m_pSamples->SampleDisplayName(n, mslot ? 1 : 0) : std::string();
      sprite->SetLabel(name, 1, 1, COLOR_WHITE, m_pLabelFont);
      break;
    }
    case 2: {
      const uint32_t volume = NoteVolume(word);
      std::snprintf(text, sizeof text, "%u", volume == 0 ? 16u : volume);
      sprite->SetLabel(text, 20, 1, COLOR_WHITE, m_pLabelFont);
      break;
    }
    case 3: {
      const uint32_t pan = NotePan(word);
      std::snprintf(text, sizeof text, "%u", pan == 0 ? 8u : pan);
      sprite->SetLabel(text, 20, 1, COLOR_WHITE, m_pLabelFont);
      break;
    }
    default:
      break;
  }
  return sprite;
}

DisplayHandle CBeatDeskView::MakeValueSprite(float value, int channel, int y) {
  Sprite* sprite = NewSprite(m_pNoteSet, COLUMN_WIDTH * channel, y, SpriteScene::LAYER_NOTES, FRAME_VALUE);
  if (!sprite) return nullptr;
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  sprite->SetLabel(text, 9, 1, COLOR_WHITE, m_pLabelFont);
  return sprite;
}

void CBeatDeskView::PlaceNoteTick(int cell, int channel, int tick, CellChannel& rec, int place, int y) {
  const uint32_t word = rec.ticks[tick];
  DisplayHandle& handle = rec.handles[tick];
  if (channel < FIRST_LANE_CHANNEL) {
    if (!handle) handle = MakeValueSprite(WordToFloat(word), channel, y);
    if (!handle) return;
    if (place) {
      handle->MoveTo(COLUMN_WIDTH * channel, y);
      handle->SetFrame(FRAME_VALUE);
      handle->SetVisible(true);
    } else {
      handle->SetVisible(false);
    }
    return;
  }
  const uint32_t kind = NoteKind(word);
  if (!handle && kind != NOTE_KIND_LONG_END) handle = MakeNoteSprite(word, channel, y);
  if (place) {
    if (kind == NOTE_KIND_LONG_END) {
      StretchLongNoteBar(cell, channel, tick, y, 1);
      return;
    }
    if (!handle) return;
    handle->MoveTo(COLUMN_WIDTH * channel, y);
    handle->SetFrame(NoteFrame(word, channel, cell * TICKS_PER_CELL + tick));
    handle->SetVisible(true);
    if (kind == NOTE_KIND_LONG_START && (IsPlaying() || m_doc.m_bShowLongNoteBars)) {
      handle->FitDestToFrame();
      if (m_pNoteSet) m_pNoteSet->SetClipRect(m_rcClient);  // the bar may be far taller than the frame
      StretchLongNoteBar(cell, channel, tick, y, 1);
    }
    return;
  }
  if (kind != NOTE_KIND_PLAIN) {
    // A start that has no bar to hide (bars off, or no end) is hidden like any mark: it would
    // otherwise stay on screen at a place the chart has scrolled away from.
    if (!StretchLongNoteBar(cell, channel, tick, y, 0) && handle) handle->SetVisible(false);
    m_pendingBars.push_back(TickRef{cell, channel, tick, word, nullptr});
  } else if (handle) {
    handle->SetVisible(false);
  }
}

void CBeatDeskView::PlaceNotes(int place, int defer) {
  const int p = ViewPosition();
  const int c0 = p / m_doc.m_nCellHeight;
  const int last = std::min(LastCell(), MAX_CELLS - 1);
  if (c0 > last) return;
  if (place) {
    for (const TickRef& bar : m_pendingBars)
      StretchLongNoteBar(bar.cell, bar.channel, bar.tick, ScreenY(bar.cell, bar.tick), 1);
    m_pendingBars.clear();
  }
  const int end = std::min(c0 + VISIBLE_CELLS - 1, last);
  for (int i = c0; i <= end; ++i) {
    for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
      CellChannel& rec = *m_doc.GetCellChannel(RecordIndex(i, j));
      if (rec.division == 0) continue;
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const uint32_t word = rec.ticks[t];
        if (j < FIRST_LANE_CHANNEL ? WordToFloat(word) == 0.0f : word == 0) continue;
        PlaceNoteTick(i, j, t, rec, place, ScreenY(i, t));
      }
    }
  }
  if (place) FinishDrawing(defer);
}

int CBeatDeskView::StretchLongNoteBar(int cell, int channel, int tick, int /*y*/, int show) {
  if (cell < 0 || cell >= MAX_CELLS || channel < FIRST_LANE_CHANNEL || channel > LAST_CHANNEL) return 0;
  const int index = RecordIndex(cell, channel);
  const uint32_t word = m_doc.GetCellChannel(index)->ticks[tick];
  const uint32_t kind = NoteKind(word);
  if (word == 0 || (kind != NOTE_KIND_LONG_START && kind != NOTE_KIND_LONG_END)) return 0;
  int partnerIndex = 0, partnerTick = 0;
  if (!m_doc.FindLongNotePartner(index, tick, partnerIndex, partnerTick)) return 0;
  const bool fromStart = kind == NOTE_KIND_LONG_START;
  const int startCell = fromStart ? cell : CellOf(partnerIndex);
  const int startTick = fromStart ? tick : partnerTick;
  const int endCell = fromStart ? CellOf(partnerIndex) : cell;
  const int endTick = fromStart ? partnerTick : tick;
  Sprite* start = m_doc.GetCellChannel(RecordIndex(startCell, channel))->handles[startTick];
  if (!start || !start->DestRect()) return 0;
  const int yStart = ScreenY(startCell, startTick);
  const int yEnd = ScreenY(endCell, endTick);
  start->MoveTo(COLUMN_WIDTH * channel, yStart);
  const EngineRect dest = *start->DestRect();
  start->SetDestRect(dest.left, yEnd, dest.right, yStart + 12);
  start->SetVisible(show != 0);
  return 1;
}

// ---- the floating block ----

void CBeatDeskView::PlaceBlockTick(CellChannel& rec, int channel, int tick, int place, int y) {
  const uint32_t word = rec.ticks[tick];
  DisplayHandle& handle = rec.handles[tick];
  if (!handle && NoteKind(word) != NOTE_KIND_LONG_END) handle = MakeNoteSprite(word, channel, y);
  if (!handle) return;
  if (place) {
    // Every block note, long-note marks included, has the selection look. Block marks show no
    // bar: a bar is stretched between the chart's records, which the block does not belong to.
    handle->MoveTo(COLUMN_WIDTH * channel, y);
    handle->SetFrame(FRAME_SELECTED);
    handle->SetVisible(true);
  } else {
    handle->SetVisible(false);
  }
}

void CBeatDeskView::PlaceFloatingBlock(int place, int defer) {
  if (m_nSelState < SEL_FLOATING || m_doc.m_nEditMode != EDIT_MODE_SELECT || !m_block.Exists() || IsPlaying())
    return;
  const int p = ViewPosition();
  const int h = m_doc.m_nCellHeight;
  const int c0 = p / h;
  const int r = p % h;
  const int s = m_doc.m_nLineSpacing;
  for (int i = m_block.firstCell; i <= m_block.endCell; ++i) {
    const bool rowShown = i >= c0 && i < c0 + VISIBLE_CELLS;
    for (int j = m_block.firstChannel; j <= m_block.endChannel; ++j) {
      CellChannel& rec = m_block.Record(i, j);
      if (rec.division == 0) continue;
      const bool shown = place && rowShown && j >= 0 && j < CHANNELS_PER_CELL;
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        if (rec.ticks[t] == 0) continue;
        if (shown) {
          const int y = ClientBottom() + r - ((i - c0) * TICKS_PER_CELL + m_block.tickShift + t) * s;
          PlaceBlockTick(rec, j, t, 1, y);
        } else if (rec.handles[t]) {
          // Rows and columns outside the window are hidden, so a moved block leaves nothing behind.
          rec.handles[t]->SetVisible(false);
        }
      }
    }
  }
  if (place) FinishDrawing(defer);
}

void CBeatDeskView::RemoveBlockSprites() {
  if (!m_block.Exists()) return;
  const size_t count = static_cast<size_t>(m_block.Width()) * m_block.Height();
  for (size_t k = 0; k < count; ++k) {
    CellChannel& rec = m_block.blockRecords[k];
    for (DisplayHandle& handle : rec.handles)
      if (handle) m_scene.RemoveSprite(handle, SpriteScene::LAYER_NOTES);
  }
}
