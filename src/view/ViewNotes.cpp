// Note sprites: their frames and labels, placing the visible cells, the long-note bars and the
// floating block's sprites.
//
// The view keeps its own sprites, one per shown entry, keyed by cell, channel and tick and made
// from the word they show. Each placement walks the visible cells: an entry whose sprite shows
// another word gets a new one, and sprites no entry asked for in this pass (cells scrolled away,
// entries removed or moved, another level or chart) are dropped at its end.

#include <algorithm>
#include <cstdio>

#include "CBeatDeskView.h"
#include "ImageSet.h"
#include "LevelTiming.h"
#include "NoteName.h"
#include "Sprite.h"
#include "SpriteScene.h"

int CBeatDeskView::NoteFrame(NoteWord word, int channel, int absTick) const {
  if (channel < FIRST_LANE_CHANNEL) return FRAME_VALUE;
  int frame;
  if (m_editor.m_nEditMode == EDIT_MODE_SELECT && m_nSelState == SEL_SELECTING &&
      InSelection(channel, absTick))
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

Sprite* CBeatDeskView::MakeNoteSprite(NoteWord word, int channel, int y) {
  Sprite* sprite =
      NewSprite(m_pNoteSet, ColumnX(channel), y, SpriteScene::LAYER_NOTES, NoteFrame(word, channel, 0));
  if (!sprite || IsPlaying()) return sprite;  // no labels while playing
  const int n = static_cast<int>(NoteSample(word)) - 1;
  const bool mslot = (word & NOTE_FLAG_MSLOT) != 0;
  char text[32];
  switch (m_editor.m_nLabelMode) {
    case LABEL_SAMPLE_INDEX:
      sprite->SetLabel(NoteSlotName(word), 9, 1, COLOR_WHITE, m_pLabelFont);
      break;
    case LABEL_FILE_NAME: {
      const std::string name = m_pSamples ? m_pSamples->SampleDisplayName(n, mslot ? 1 : 0) : std::string();
      sprite->SetLabel(name, 1, 1, COLOR_WHITE, m_pLabelFont);
      break;
    }
    case LABEL_VOLUME: {
      const uint32_t volume = NoteVolume(word);
      std::snprintf(text, sizeof text, "%u", volume == 0 ? 16u : volume);
      sprite->SetLabel(text, 20, 1, COLOR_WHITE, m_pLabelFont);
      break;
    }
    case LABEL_PAN: {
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

Sprite* CBeatDeskView::MakeValueSprite(float value, int channel, int y) {
  Sprite* sprite = NewSprite(m_pNoteSet, ColumnX(channel), y, SpriteScene::LAYER_NOTES, FRAME_VALUE);
  if (!sprite) return nullptr;
  char text[48];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  sprite->SetLabel(text, 9, 1, COLOR_WHITE, m_pLabelFont);
  return sprite;
}

Sprite* CBeatDeskView::NoteSpriteAt(int cell, int channel, int tick, uint32_t word, int y) {
  NoteSprite& entry = m_noteSprites[NoteSpriteKey(cell, channel, tick)];
  entry.generation = m_nSpriteGeneration;
  if (entry.sprite && entry.word == word) return entry.sprite;
  if (entry.sprite) m_scene.RemoveSprite(entry.sprite, SpriteScene::LAYER_NOTES);
  entry.word = word;
  entry.sprite = channel < FIRST_LANE_CHANNEL ? MakeValueSprite(WordToFloat(word), channel, y)
                                              : MakeNoteSprite(word, channel, y);
  return entry.sprite;
}

Sprite* CBeatDeskView::FindNoteSprite(int cell, int channel, int tick) const {
  const auto it = m_noteSprites.find(NoteSpriteKey(cell, channel, tick));
  return it == m_noteSprites.end() ? nullptr : it->second.sprite;
}

void CBeatDeskView::DropUnusedNoteSprites() {
  for (auto it = m_noteSprites.begin(); it != m_noteSprites.end();) {
    if (it->second.generation == m_nSpriteGeneration) {
      ++it;
      continue;
    }
    if (it->second.sprite) m_scene.RemoveSprite(it->second.sprite, SpriteScene::LAYER_NOTES);
    it = m_noteSprites.erase(it);
  }
}

void CBeatDeskView::ReleaseNoteSprites() {
  for (auto& [key, entry] : m_noteSprites)
    if (entry.sprite) m_scene.RemoveSprite(entry.sprite, SpriteScene::LAYER_NOTES);
  m_noteSprites.clear();
}

bool CBeatDeskView::BeyondCellEnd(int cell, int tick) const {
  const CellChannel& fraction = *m_doc.GetCellChannel(RecordIndex(cell, CHANNEL_BEAT_FRACTION));
  return tick >= PlayedTicksOfFraction(fraction.division ? WordToFloat(fraction.ticks[0]) : 0.0f);
}

void CBeatDeskView::PlaceNoteTick(int cell, int channel, int tick, uint32_t word, int place, int y) {
  if (!place) {
    // Hiding makes nothing: the next placement drops what it does not show. A bar whose start
    // lies below the window stays until then.
    if (Sprite* sprite = FindNoteSprite(cell, channel, tick)) sprite->SetVisible(false);
    return;
  }
  if (channel < FIRST_LANE_CHANNEL) {
    Sprite* sprite = NoteSpriteAt(cell, channel, tick, word, y);
    if (!sprite) return;
    sprite->MoveTo(ColumnX(channel), y);
    sprite->SetFrame(FRAME_VALUE);
    sprite->SetDimmed(BeyondCellEnd(cell, tick));
    sprite->SetVisible(true);
    return;
  }
  // The start's sprite draws the whole long note; an end draws it too, as its start may lie
  // below the window.
  if (NoteKind(word) != NOTE_KIND_PLAIN && LongNoteBarsShown() && PlaceLongNote(cell, channel, tick, word)) return;
  Sprite* sprite = NoteSpriteAt(cell, channel, tick, word, y);
  if (!sprite) return;
  sprite->ClearDestRect();  // a mark drawn alone (the bars were switched off)
  sprite->MoveTo(ColumnX(channel), y);
  sprite->SetFrame(NoteFrame(word, channel, cell * TICKS_PER_CELL + tick));
  sprite->SetDimmed(BeyondCellEnd(cell, tick));
  sprite->SetVisible(true);
}

bool CBeatDeskView::LongNoteBarsShown() const { return IsPlaying() || m_editor.m_bShowLongNoteBars; }

bool CBeatDeskView::PlaceLongNote(int cell, int channel, int tick, uint32_t word) {
  const int index = RecordIndex(cell, channel);
  int partnerIndex = 0, partnerTick = 0;
  const bool paired = m_doc.FindLongNotePartner(index, tick, partnerIndex, partnerTick);
  if (NoteKind(word) == NOTE_KIND_LONG_END) {
    if (!paired) return false;  // an end without a start shows as a mark of its own
    DrawLongNoteBar(CellOf(partnerIndex), channel, partnerTick, cell, tick);
  } else if (paired) {
    DrawLongNoteBar(cell, channel, tick, CellOf(partnerIndex), partnerTick);
  } else {
    DrawLongNoteBar(cell, channel, tick, cell, tick);  // no end yet: the start alone
  }
  return true;
}

void CBeatDeskView::DrawLongNoteBar(int startCell, int channel, int startTick, int endCell, int endTick) {
  const uint32_t startWord = m_doc.GetCellChannel(RecordIndex(startCell, channel))->ticks[startTick];
  const int yStart = ScreenY(startCell, startTick);
  Sprite* start = NoteSpriteAt(startCell, channel, startTick, startWord, yStart);
  if (!start) return;
  // The start's sprite is the bar, whether or not the start lies in the window: its frame,
  // stretched from its own row up to the end's.
  start->MoveTo(ColumnX(channel), yStart);
  start->SetFrame(NoteFrame(startWord, channel, startCell * TICKS_PER_CELL + startTick));
  start->FitDestToFrame();
  if (endCell != startCell || endTick != startTick) {
    const EngineRect dest = *start->DestRect();
    start->SetDestRect(dest.left, ScreenY(endCell, endTick), dest.right, dest.bottom);
  }
  start->SetVisible(true);
  if (m_pNoteSet) m_pNoteSet->SetClipRect(m_rcClient);  // the bar may be far taller than the frame
}

void CBeatDeskView::PlaceLongNotesFromBelow(int c0) {
  // A long note whose start lies below the window and whose end lies above it has no mark in
  // the cells walked: each lane's nearest long-note mark below the window tells.
  const int below = c0 * TICKS_PER_CELL;
  for (int j = FIRST_LANE_CHANNEL; j <= LAST_CHANNEL; ++j) {
    for (int c = std::min(c0, MAX_CELLS) - 1; c >= 0; --c) {
      const CellChannel& rec = *m_doc.GetCellChannel(RecordIndex(c, j));
      if (rec.division == 0) continue;
      const int step = rec.Step();
      int t = (TICKS_PER_CELL - 1) / step * step;
      for (; t >= 0; t -= step)
        if (rec.ticks[t] != 0 && NoteKind(rec.ticks[t]) != NOTE_KIND_PLAIN) break;
      if (t < 0) continue;
      int partnerIndex = 0, partnerTick = 0;
      if (NoteKind(rec.ticks[t]) == NOTE_KIND_LONG_START &&
          m_doc.FindLongNotePartner(RecordIndex(c, j), t, partnerIndex, partnerTick) &&
          CellOf(partnerIndex) * TICKS_PER_CELL + partnerTick >= below)
        DrawLongNoteBar(c, j, t, CellOf(partnerIndex), partnerTick);
      break;
    }
  }
}

void CBeatDeskView::PlaceNotes(Placement place, RenderTiming defer) {
  const int c0 = FirstShownCell();
  const int last = std::min(LastCell(), MAX_CELLS - 1);
  // Only a showing placement decides which sprites are kept.
  if (place) ++m_nSpriteGeneration;
  if (c0 > last) {
    if (!place) return;
    DropUnusedNoteSprites();  // nothing of the chart is in the window
    FinishDrawing(defer);
    return;
  }
  const int end = std::min(c0 + VisibleCells() - 1, last);
  for (int i = std::max(c0, 0); i <= end; ++i) {
    for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
      const CellChannel& rec = *m_doc.GetCellChannel(RecordIndex(i, j));
      if (rec.division == 0) continue;
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        const uint32_t word = rec.ticks[t];
        if (j < FIRST_LANE_CHANNEL ? WordToFloat(word) == 0.0f : word == 0) continue;
        PlaceNoteTick(i, j, t, word, place, ScreenY(i, t));
      }
    }
  }
  if (!place) return;
  if (LongNoteBarsShown()) PlaceLongNotesFromBelow(c0);
  DropUnusedNoteSprites();
  FinishDrawing(defer);
}

// ---- the floating block ----

void CBeatDeskView::PlaceBlockTick(Sprite*& sprite, uint32_t word, int channel, int place, int y) {
  if (!sprite && NoteKind(word) != NOTE_KIND_LONG_END) sprite = MakeNoteSprite(word, channel, y);
  if (!sprite) return;
  if (place) {
    // Every block note, long-note marks included, has the selection look. Block marks show no
    // bar: a bar is stretched between the chart's records, which the block does not belong to.
    sprite->MoveTo(ColumnX(channel), y);
    sprite->SetFrame(FRAME_SELECTED);
    sprite->SetVisible(true);
  } else {
    sprite->SetVisible(false);
  }
}

void CBeatDeskView::PlaceFloatingBlock(Placement place, RenderTiming defer) {
  if (m_nSelState < SEL_FLOATING || m_editor.m_nEditMode != EDIT_MODE_SELECT || !m_block.Exists() ||
      IsPlaying())
    return;
  const int c0 = FirstShownCell();
  const int cells = VisibleCells();
  for (int i = m_block.firstCell; i <= m_block.endCell; ++i) {
    const bool rowShown = i >= c0 && i < c0 + cells;
    for (int j = m_block.firstChannel; j <= m_block.endChannel; ++j) {
      const CellChannel& rec = m_block.Record(i, j);
      if (rec.division == 0) continue;
      const bool shown = place && rowShown && j >= 0 && j < CHANNELS_PER_CELL;
      const int step = rec.Step();
      for (int t = 0; t < TICKS_PER_CELL; t += step) {
        if (rec.ticks[t] == 0) continue;
        Sprite*& sprite = m_block.SpriteAt(i, j, t);
        if (shown) {
          const int y = ScreenY(i, m_block.tickShift + t);
          PlaceBlockTick(sprite, rec.ticks[t], j, 1, y);
        } else if (sprite) {
          // Rows and columns outside the window are hidden, so a moved block leaves nothing behind.
          sprite->SetVisible(false);
        }
      }
    }
  }
  if (place) FinishDrawing(defer);
}

void CBeatDeskView::RemoveBlockSprites() {
  if (!m_block.Exists()) return;
  const size_t count = static_cast<size_t>(m_block.Width()) * m_block.Height();
  for (size_t k = 0; k < count; ++k)
    for (Sprite*& sprite : m_block.blockSprites[k].at)
      if (sprite) {
        m_scene.RemoveSprite(sprite, SpriteScene::LAYER_NOTES);
        sprite = nullptr;  // a block kept for the next paste makes them again
      }
}
