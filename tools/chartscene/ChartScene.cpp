/*
 * Builds a scene shaped like the chart view's, for timing and for looking at a skin. Every sprite
 * comes from Make, on layer 0 for the layout and layer 1 for notes. The layout goes in first:
 * seven rows of cell-number digits, one background per column, the two grid passes and four hidden
 * sprites. The notes follow, placed by a fixed hash, so each run with the same options gives the
 * same scene. Only note sprites are counted in the result.
 */
#include "ChartScene.h"

#include <cstdio>

#include "ImageSet.h"
#include "Sprite.h"
#include "SpriteScene.h"

namespace {

constexpr int kColumns = 34;
constexpr int kColumnWidth = 48;
constexpr int kGridSprites = 384;

// Attaches a new sprite to the scene and sets its animation, frame and visibility; if Attach
// fails, the sprite is deleted and nullptr is returned.
Sprite* Make(SpriteScene& scene, ImageSet* set, int x, int y, int layer, int frame, bool visible = true) {
  auto* s = new Sprite;
  if (!s->Attach(scene, set, x, y, layer, ImageSet::MODE_KEYED)) {
    delete s;
    return nullptr;
  }
  s->SetAnimation(2);
  s->SetFrame(frame);
  s->SetVisible(visible);
  return s;
}

// Background frame per column: column 1 gives 11, column 2 gives 15, column 9 gives 16, and every
// other column gives 9.
int ColumnFrame(int j) { return j == 1 ? 11 : j == 2 ? 15 : j == 9 ? 16 : 9; }

void AddGrid(SpriteScene& scene, ImageSet* grid, const EngineRect& client, int pixels, int cellHeight,
             bool aux) {
  // Each line sits k * pixels above the bottom. A line that lands on a multiple of cellHeight gets
  // the boundary frame: with pixels 6 and cellHeight 192, k = 32 gives offset 192. A line is
  // visible only while its y lies within 0 to the client height.
  for (int k = 0; k < kGridSprites; ++k) {
    const int offset = k * pixels;
    const int y = client.bottom - offset;
    const bool boundary = offset % cellHeight == 0;
    const int frame = aux ? (boundary ? 0 : 5) : (boundary ? 6 : 1);
    Make(scene, grid, 0, y, 0, frame, y >= 0 && y <= client.Height());
  }
}

// Frame of a note as the view chooses it: lanes 2..8 by channel, background 9, M-slot 10,
// +9 for long-note marks, 20 for a selected note.
int NoteFrame(int channel, bool mslot, bool longMark, bool selected) {
  // Channels 0 and 1 give 1, and the M-slot test comes before the lane test: mslot on channel 12
  // gives 10, channel 5 gives 5, and channel 12 without mslot gives 9. Selection then overrides
  // any frame on channels 2 and up, so a selected long mark gives 20 + 9 = 29.
  int f = channel < 2 ? 1 : mslot ? 10 : channel <= 8 ? channel : 9;
  if (selected && channel >= 2) f = 20;
  return longMark && channel >= 2 ? f + 9 : f;
}

}  // namespace

int BuildChartScene(SpriteScene& scene, ImageSet* grid, ImageSet* note, ImageSet* cellNum,
                    const EngineRect& client, const ChartSceneOptions& o) {
  const int cellHeight = 192 * o.spacing;
  for (int k = 0; k < 7; ++k) {
    // Each number sits halfway up its cell: for k = 0 at spacing 1, y = bottom - 96.
    const int y = client.bottom - cellHeight / 2 - k * cellHeight;
    // Each frame is the digit plus 1, so k = 3 gives frames 11, 1, 1, 4.
    const int digits[4] = {10, k / 100, (k / 10) % 10, k % 10};
    for (int n = 0; n < 4; ++n) Make(scene, cellNum, client.Width() / 2 - 90 + 60 * n, y, 0, digits[n] + 1);
  }
  for (int j = 0; j < kColumns; ++j)
    Make(scene, grid, kColumnWidth * j, 0, 0, ColumnFrame(j), kColumnWidth * j <= client.right);
  AddGrid(scene, grid, client, o.mainGridPixels, cellHeight, false);
  AddGrid(scene, grid, client, o.auxGridPixels, cellHeight, true);
  Make(scene, grid, 0, 0, 0, 2, false);
  Make(scene, grid, 0, 0, 0, 2, false);
  Make(scene, grid, 0, 0, 0, 10, false);
  Make(scene, grid, 0, 0, 0, 10, false);

  int made = 0;
  for (int cell = 0; cell < o.cells; ++cell) {
    for (int j = 0; j < kColumns; ++j) {
      // Steps of 6 ticks give 32 positions per 192-tick cell.
      for (int t = 0; t < 192; t += 6) {
        // Unsigned multiplication wraps, which gives a repeatable pseudo-random word per cell,
        // column and tick.
        const unsigned h = unsigned(cell * 7919 + j * 104729 + t * 31) * 2654435761u;
        if (!o.dense) {
          const bool lane = j >= 2 && j <= 8, onBeat = t % 24 == 0;
          const bool value = j < 2 && t == 0 && (cell % 2 == 0);
          // In sparse mode a position is kept only when it matches one of three rules. Columns 0
          // and 1 are kept at tick 0 of even cells. Lanes are kept on 24-tick beats when the top
          // four bits are below 5. Columns 9 to 14 are kept every 48 ticks when the top three bits
          // are below 3.
          if (!value && !(lane && onBeat && (h >> 28) < 5) &&
              !(j >= 9 && j <= 14 && t % 48 == 0 && (h >> 29) < 3))
            continue;
        }
        const bool mslot = j >= 9 && (h >> 27) % 5 == 0;
        const bool selected = !o.dense && cell == 2 && j >= 3 && j <= 6 && t < 96;
        // Ticks count up from the bottom: cell 1, tick 48 at spacing 2 gives y = bottom - 480.
        const int y = client.bottom - (cell * 192 + t) * o.spacing;
        Sprite* s = Make(scene, note, kColumnWidth * j, y, 1, NoteFrame(j, mslot, false, selected));
        ++made;
        if (!o.labelFont || !s) continue;
        char label[16];
        // Columns 0 and 1 show fixed values ("0.75", "140.00"); the others show a letter and h %
        // 999, which lies in 0..998.
        if (j < 2)
          std::snprintf(label, sizeof label, "%.2f", j == 0 ? 0.75 : 140.0);
        else
          std::snprintf(label, sizeof label, "%c%03d", mslot ? 'M' : 'W', int(h % 999));
        s->SetLabel(label, 9, 1, 0xFFFFFF, o.labelFont);
      }
    }
  }
  if (!o.dense) {
    // Two long notes in lane 4: start marks stretched to their end, the second one selected.
    const int lanes[2] = {5, 7};
    for (int i = 0; i < 2; ++i) {
      // The starts fall at cell 1, ticks 48 and 144, and each end is 120 ticks further up: for i =
      // 0 at spacing 1, startY = bottom - 240 and endY = bottom - 360.
      const int startY = client.bottom - (192 + 48 + 96 * i) * o.spacing, endY = startY - 120 * o.spacing;
      Sprite* s =
          Make(scene, note, kColumnWidth * lanes[i], startY, 1, NoteFrame(lanes[i], false, true, i == 1));
      s->FitDestToFrame();
      note->SetClipRect(client);
      // Keeps the width that FitDestToFrame gave and stretches the height from the end up to 12
      // pixels below the start.
      s->SetDestRect(s->DestRect()->left, endY, s->DestRect()->right, startY + 12);
      ++made;
    }
  }
  return made;
}
