#pragma once
// A chart-like scene built the way the chart view lays its sprites out (cell numbers, column
// backgrounds, 384 main-grid and 384 auxiliary-grid lines, selection edges, then one note
// sprite per note), with the chart start at the bottom of the client area. Used to measure a
// frame and to look at a skin; it is not the view.

#include "EngineRect.h"

class ImageSet;
class SpriteFont;
class SpriteScene;

struct ChartSceneOptions {
  int spacing = 1;                        // pixels per tick
  int mainGridPixels = 6;                 // distance of main-grid lines (1/32 at 1X)
  int auxGridPixels = 12;                 // distance of auxiliary lines
  int cells = 7;                          // cells that get note sprites
  bool dense = true;                      // every channel on every 1/32 tick; otherwise a sample pattern
  const SpriteFont* labelFont = nullptr;  // labels only with a font
};

// Adds the sprites to scene. Returns the number of note sprites made.
int BuildChartScene(SpriteScene& scene, ImageSet* grid, ImageSet* note, ImageSet* cellNum,
                    const EngineRect& client, const ChartSceneOptions& options);
