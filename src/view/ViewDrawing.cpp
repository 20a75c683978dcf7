// The view's set-up and its drawing passes: skin and sprite pools, the full redraw, cell
// numbers, columns and the two grids.

#include <algorithm>

#include "CBeatDeskView.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "Sprite.h"
#include "SpriteScene.h"

CBeatDeskView::CBeatDeskView(CBeatDeskDoc& doc, EditorState& editor, SpriteScene& scene, ImageSetCache& cache,
                             ChartViewHost& host)
    : m_doc(doc), m_editor(editor), m_scene(scene), m_cache(cache), m_host(host) {
  m_cache.SetScene(&m_scene);
  m_doc.SetViewPort(this);
  m_doc.AddObserver(this);
  // Labels show only while note info is on, the chart is not playing and they fit their boxes.
  m_scene.SetLabelGate([this] { return m_editor.m_bShowNoteInfo && !m_editor.IsPlaying() && LabelsFit(); });
}

CBeatDeskView::~CBeatDeskView() {
  m_doc.RemoveObserver(this);
  if (m_doc.ViewPort() == this) m_doc.SetViewPort(nullptr);
  m_scene.SetLabelGate(nullptr);
  if (DisplayDevice* display = m_scene.Display(); display && display->GetTextPainter() == &m_labelStamps)
    display->SetTextPainter(m_labelStamps.Inner());
  // The block's sprites belong to the scene; only the buffer is ours.
  RemoveBlockSprites();
  m_block.Free();
  ReleaseNoteSprites();
}

void CBeatDeskView::OnInitialUpdate() {
  if (m_bReady) return;
  m_scene.SetUp(&m_host, 0, BUFFER_WIDTH, BUFFER_HEIGHT);
  if (DisplayDevice* display = m_scene.Display()) {
    if (TextPainter* painter = m_host.LabelPainter()) {
      m_labelStamps.SetInner(painter);
      display->SetTextPainter(&m_labelStamps);
    }
  }
  m_rcClient = m_host.ClientRect();
  m_nScrollRange = SCROLL_RANGE_STEP;
  m_ptScroll = m_ptSavedScroll = ViewPoint{0, SCROLL_RANGE_STEP};
  m_nBaseScroll = SCROLL_RANGE_STEP;
  m_nTotalUnits = 0;
  SetScrollGeometry(ClientHeight() + SCROLL_RANGE_STEP, ClientHeight() / 6, UNITS_PER_CELL);
  SetHorizontalGeometry();
  LoadSkin();
  m_bReady = 1;
}

Sprite* CBeatDeskView::NewSprite(ImageSet* set, int x, int y, int layer, int frame) {
  auto* sprite = new Sprite;
  if (!sprite->Attach(m_scene, set, x, y, layer, ImageSet::MODE_KEYED)) {
    delete sprite;  // no scene to own it
    return nullptr;
  }
  sprite->SetAnimation(0);  // static
  sprite->SetFrame(frame);
  return sprite;
}

std::string CBeatDeskView::MissingSkinFiles() const {
  std::string missing;
  const std::pair<const ImageSet*, const char*> sets[] = {
      {m_pGridSet, GRID_SKIN}, {m_pNoteSet, NOTE_SKIN}, {m_pCellNumSet, CELL_NUMBER_SKIN}};
  for (const auto& [set, name] : sets)
    if (!set || !set->IsLoaded()) missing += (missing.empty() ? "" : ", ") + std::string(name);
  return missing;
}

void CBeatDeskView::LoadSkin() {
  if (m_bSkinLoaded) return;
  m_cache.FindOrLoad(m_pGridSet, GRID_SKIN, 0);
  m_cache.FindOrLoad(m_pNoteSet, NOTE_SKIN, 0);
  m_cache.FindOrLoad(m_pCellNumSet, CELL_NUMBER_SKIN, 0);
  if (m_pNoteSet) m_pLabelFont = m_pNoteSet->CreateFont(LABEL_FONT_FACE, 0, m_nLabelPixels, 700);
  if (!m_pGridSet) return;
  m_bSkinLoaded = true;

  for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
    int frame = FRAME_COLUMN;
    if (j == CHANNEL_BPM) frame = FRAME_COLUMN_BPM;
    if (j == FIRST_LANE_CHANNEL) frame = FRAME_COLUMN_FIRST_LANE;
    if (j == FIRST_BACKGROUND_CHANNEL) frame = FRAME_COLUMN_FIRST_BACKGROUND;
    m_columnSprites[j] = NewSprite(m_pGridSet, ColumnX(j), 0, SpriteScene::LAYER_BACKGROUND, frame);
  }
  PlaceColumns();

  for (int k = 0; k < GRID_LINE_SPRITES; ++k) {
    const int y = ClientBottom() - 12 * k;
    Sprite* line = NewSprite(m_pGridSet, 0, y, SpriteScene::LAYER_BACKGROUND,
                             k % 16 == 0 ? FRAME_CELL_LINE : FRAME_GRID_LINE);
    if (line) line->SetVisible(y >= 0);
    m_mainGridSprites[k] = line;
  }
  for (int k = 0; k < GRID_LINE_SPRITES; ++k) {
    Sprite* line = NewSprite(m_pGridSet, 0, ClientBottom() - 12 * k, SpriteScene::LAYER_BACKGROUND, 0);
    if (line) line->SetVisible(false);
    m_auxGridSprites[k] = line;
  }
  // The cell numbers come after the columns and grid lines, so they show over them, and stay on
  // the background layer, so the notes and their labels are drawn over them.
  for (auto& row : m_cellNumberSprites)
    for (Sprite*& digit : row) digit = NewSprite(m_pCellNumSet, 0, 0, SpriteScene::LAYER_BACKGROUND, 0);
  PlaceCellNumbers();
  for (int k = 0; k < 4; ++k) {
    Sprite* edge = NewSprite(m_pGridSet, 0, 0, SpriteScene::LAYER_BACKGROUND,
                             k < 2 ? FRAME_SELECTION_HORIZONTAL : FRAME_SELECTION_VERTICAL);
    if (edge) edge->SetVisible(false);
    m_selectionEdges[k] = edge;
  }
}

int CBeatDeskView::ViewPosition() const {
  if (IsPlaying() && m_pPlayback) return m_pPlayback->PlayPosition();
  return ScrolledPosition();
}

int CBeatDeskView::ScrolledPosition() const {
  return (m_nScrollRange - m_ptScroll.y) * SCROLL_UNIT_TICKS * m_editor.m_nLineSpacing;
}

int CBeatDeskView::Zoom() const { return std::max(m_editor.m_nSpacingDivisor, 1); }

int CBeatDeskView::CellPixels() const { return std::max(m_editor.m_nCellHeight / Zoom(), 1); }

int CBeatDeskView::ScreenPosition() const { return FloorDiv(ViewPosition(), Zoom()); }

int CBeatDeskView::TickRowAbove(int absTick) const {
  return FloorDiv(absTick * std::max(m_editor.m_nLineSpacing, 1), Zoom());
}

int CBeatDeskView::ScreenY(int cell, int tick) const {
  return ClientBottom() + ScreenPosition() - TickRowAbove(cell * TICKS_PER_CELL + tick);
}

int CBeatDeskView::FirstShownCell() const { return FloorDiv(ScreenPosition(), CellPixels()); }

int CBeatDeskView::VisibleCells() const {
  // Every cell the client shows, partly shown ones at both edges included.
  return std::max<int>(VISIBLE_CELLS, ClientHeight() / CellPixels() + 2);
}

int CBeatDeskView::TicksAboveStart(int y) const {
  // A pixel shows `Zoom() / s` ticks (below 1X) or 1/s of a tick: the tick at the pixel's bottom.
  const int d = ClientBottom() + ScreenPosition() - y;  // pixels above the chart start
  return FloorDiv(d * Zoom(), std::max(m_editor.m_nLineSpacing, 1));
}

ViewHit CBeatDeskView::HitTest(int x, int y) const {
  const int g = std::max(TICKS_PER_CELL / m_editor.MainGridDivision(), 1);
  const int ticks = TicksAboveStart(y);
  ViewHit hit;
  hit.cell = FloorDiv(ticks, TICKS_PER_CELL);
  hit.channel = FloorDiv(x + m_nScrollX, COLUMN_WIDTH);
  hit.tick = FloorMod(ticks, TICKS_PER_CELL) / g * g;
  return hit;
}

ChartPlace CBeatDeskView::PlaceAt(int y) const {
  const int ticks = TicksAboveStart(y);
  return ChartPlace{FloorDiv(ticks, TICKS_PER_CELL), FloorMod(ticks, TICKS_PER_CELL)};
}

double CBeatDeskView::ExactTickAt(int y) const {
  return double(ClientBottom() + ScreenPosition() - y) * Zoom() / std::max(m_editor.m_nLineSpacing, 1);
}

ChartPlace CBeatDeskView::PlayPlace() const {
  const int tick = m_pPlayback ? std::max(m_pPlayback->PlayTick(), 0) : 0;
  return ChartPlace{tick / TICKS_PER_CELL, tick % TICKS_PER_CELL};
}

void CBeatDeskView::FinishDrawing(RenderTiming defer) {
  if (defer) {
    if (m_pPlayback)
      m_pPlayback->RequestRender(RENDER_REQUEST_MS);
    else if (!m_bInRefresh)
      m_scene.Render();
    return;
  }
  // Inside a full redraw the last step renders once for all the passes.
  if (!IsPlaying() && !m_bInRefresh) m_scene.Render();
}

void CBeatDeskView::RequestIdle() { m_host.RequestIdle(); }

void CBeatDeskView::Refresh(Placement place, RenderTiming defer) {
  if (!m_bSkinLoaded) return;
  Placement gridPlace = place;
  if (IsPlaying()) {
    defer = RENDER_NOW;
    gridPlace = PLACE_HIDE;
  }
  m_bInRefresh = true;
  PlaceNotes(PLACE_HIDE, defer);
  PlaceFloatingBlock(PLACE_HIDE, defer);
  m_ptScroll.y = m_nBaseScroll;
  ApplyRangeRule();
  PlaceCellNumbers();
  PlaceColumns();
  PlaceMainGrid(gridPlace, defer);
  PlaceAuxGrid(gridPlace, defer);
  PlaceNotes(PLACE_SHOW, defer);
  PlaceFloatingBlock(PLACE_SHOW, defer);
  m_bInRefresh = false;
  m_scene.Render();
  m_host.UpdateStatusLine();
  TellWatchers(true);
}

void CBeatDeskView::ChartChanged(const ChartChange& change) {
  if (change.Has(ChartChange::LEVEL) || change.Has(ChartChange::CELLS)) {
    // Cells moved or a level was replaced: the scroll range, the cell numbers and every sprite
    // may be wrong.
    Refresh(PLACE_SHOW, RENDER_DEFERRED);
    return;
  }
  if (change.Has(ChartChange::GRID)) {
    // A beat fraction hides or shows grid lines; the notes beyond it are drawn dimmed.
    PlaceMainGrid(PLACE_SHOW, RENDER_DEFERRED);
    PlaceAuxGrid(PLACE_SHOW, RENDER_DEFERRED);
    PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
    return;
  }
  if (change.Has(ChartChange::NOTES)) PlaceNotes(PLACE_SHOW, RENDER_DEFERRED);
}

void CBeatDeskView::AddWatcher(ViewWatcher* watcher) {
  if (watcher && std::find(m_watchers.begin(), m_watchers.end(), watcher) == m_watchers.end())
    m_watchers.push_back(watcher);
}

void CBeatDeskView::RemoveWatcher(ViewWatcher* watcher) {
  m_watchers.erase(std::remove(m_watchers.begin(), m_watchers.end(), watcher), m_watchers.end());
}

void CBeatDeskView::TellWatchers(bool whole) {
  const std::vector<ViewWatcher*> watchers = m_watchers;  // a watcher may remove itself
  for (ViewWatcher* watcher : watchers)
    if (std::find(m_watchers.begin(), m_watchers.end(), watcher) != m_watchers.end()) watcher->ViewDrawn(whole);
}

void CBeatDeskView::RenderPlayFrame() {
  m_scene.Render();
  TellWatchers(false);
}

void CBeatDeskView::ApplyRangeRule() {
  const int cells = CellsInRange();
  const int last = LastCell();
  if (cells < last + 5)
    GrowScrollRange((last + 5) / cells);
  else if (last + 105 < cells)
    GrowScrollRange(-((cells - last - 5) / 100));
}

void CBeatDeskView::PlaceCellNumbers() {
  const int p = ScreenPosition();
  const int h = CellPixels();
  const int i0 = FloorDiv(p, h);
  // Cells lower than a number's height (below 1X) number every second or fourth cell, so that
  // the numbers never run into each other.
  const int every = std::max(1, (CELL_NUMBER_PITCH + h - 1) / h);
  bool hidden = false;
  for (int k = 0; k < CELL_NUMBER_ROWS; ++k) {
    const int cell = i0 + k;
    if (cell >= MAX_CELLS || k >= VisibleCells()) hidden = true;
    const bool numbered = cell % every == 0;
    const int y = ClientBottom() + FloorMod(p, h) - h / 2 - k * h;
    const int digits[CELL_NUMBER_DIGITS] = {FRAME_CELL_NUMBER_MARK - 1, (cell / 100) % 10, (cell / 10) % 10,
                                            cell % 10};
    for (int n = 0; n < CELL_NUMBER_DIGITS; ++n) {
      Sprite* sprite = m_cellNumberSprites[k][n];
      if (!sprite) continue;
      sprite->MoveTo(ShownWidth() / 2 - 90 + 60 * n, y);
      sprite->SetFrame(digits[n] + 1);
      sprite->SetVisible(!hidden && cell >= 0 && numbered);
    }
  }
}

void CBeatDeskView::PlaceColumns() {
  for (int j = 0; j < CHANNELS_PER_CELL; ++j) {
    if (Sprite* column = m_columnSprites[j]) {
      column->MoveTo(ColumnX(j), 0);
      column->SetVisible(ColumnX(j) + COLUMN_WIDTH > 0 && ColumnX(j) <= m_rcClient.right);
    }
  }
}

void CBeatDeskView::PlaceGridLines(std::array<Sprite*, GRID_LINE_SPRITES>& sprites, int stepTicks, int show,
                                   bool aux) {
  // Line k lies k steps above the start of the first cell shown. Below 1X, lines closer than
  // MIN_GRID_LINE_PIXELS are left out but for the cell lines.
  const int c0 = FirstShownCell();
  const int bottom = ClientBottom() + ScreenPosition();
  const bool dense = Zoom() > 1 && TickRowAbove(stepTicks) < MIN_GRID_LINE_PIXELS;
  for (int k = 0; k < GRID_LINE_SPRITES; ++k) {
    Sprite* line = sprites[k];
    if (!line) continue;
    const int o = k * stepTicks;  // ticks above the first shown cell's start
    const int cell = c0 + o / TICKS_PER_CELL;
    const int w = o % TICKS_PER_CELL;
    const int y = bottom - TickRowAbove(c0 * TICKS_PER_CELL + o);
    line->MoveTo(-m_nScrollX, y);
    line->SetFrame(aux ? (w == 0 ? 0 : FRAME_AUX_LINE) : (w == 0 ? FRAME_CELL_LINE : FRAME_GRID_LINE));
    bool visible = y >= 0 && (aux || y <= ClientHeight()) && cell <= MAX_CELLS && (cell < MAX_CELLS || w == 0) &&
                   ((show && !dense) || w == 0) && cell >= 0;
    if (visible && cell < MAX_CELLS) {
      // Lines past a shortened cell's fraction are hidden; the cell keeps its full height.
      const float f = WordToFloat(m_doc.GetCellChannel(RecordIndex(cell, CHANNEL_BEAT_FRACTION))->ticks[0]);
      if (f != 0.0f && float(w) > f * float(TICKS_PER_CELL)) visible = false;
    }
    line->SetVisible(visible);
  }
}

void CBeatDeskView::PlaceMainGrid(Placement show, RenderTiming defer) {
  if (!m_bSkinLoaded) return;
  const int choice = m_editor.m_nMainGrid;
  const int step = choice == 8 ? TICKS_PER_CELL : TICKS_PER_CELL / GRID_DIVISIONS[choice];
  if (FirstShownCell() > MAX_CELLS - 1) show = PLACE_HIDE;
  PlaceGridLines(m_mainGridSprites, std::max(step, 1), show, false);
  FinishDrawing(defer);
}

void CBeatDeskView::PlaceAuxGrid(Placement show, RenderTiming defer) {
  if (!m_bSkinLoaded) return;
  const int choice = m_editor.m_nAuxGrid;
  // "NONE" and, except at 8X, "1/192" draw only the (frameless) cell-boundary positions.
  const bool none = choice == 8 || (choice == 9 && m_editor.m_nLineSpacing != 8);
  const int step = none ? TICKS_PER_CELL : TICKS_PER_CELL / GRID_DIVISIONS[choice];
  PlaceGridLines(m_auxGridSprites, std::max(step, 1), show, true);
  FinishDrawing(defer);
}

void CBeatDeskView::SetLabelPixels(int pixels) {
  pixels = std::clamp(pixels, MIN_LABEL_PIXELS, MAX_LABEL_PIXELS);
  if (pixels == m_nLabelPixels) return;
  m_nLabelPixels = pixels;
  if (!m_pNoteSet) return;  // the skin makes the font with this height
  // The set keeps the old font (sprites of the floating block may still name it); the notes
  // are made again with the new one.
  m_pLabelFont = m_pNoteSet->CreateFont(LABEL_FONT_FACE, 0, m_nLabelPixels, 700);
  ReleaseNoteSprites();
  if (m_bReady) Refresh(PLACE_SHOW, RENDER_DEFERRED);
}

bool CBeatDeskView::LabelsFit() const {
  // Below 1X, notes a 1/16 step apart overlap: a label fits only in the part of its box that the
  // next note leaves free.
  return Zoom() == 1 || m_nLabelPixels <= TickRowAbove(TICKS_PER_CELL / 16);
}

void CBeatDeskView::TakeKeyboardFocus() {
  if (!m_host.HasKeyboardFocus()) m_host.TakeKeyboardFocus();
}
