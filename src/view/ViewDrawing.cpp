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
  // Labels show only while note info is on and the chart is not playing.
  m_scene.SetLabelGate([this] { return m_editor.m_bShowNoteInfo && !m_editor.IsPlaying(); });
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

void CBeatDeskView::LoadSkin() {
  if (m_bSkinLoaded) return;
  m_cache.FindOrLoad(m_pGridSet, GRID_SKIN, 0);
  m_cache.FindOrLoad(m_pNoteSet, NOTE_SKIN, 0);
  m_cache.FindOrLoad(m_pCellNumSet, CELL_NUMBER_SKIN, 0);
  if (m_pNoteSet) m_pLabelFont = m_pNoteSet->CreateFont(LABEL_FONT_FACE, 0, m_nLabelPixels, 700);
  if (!m_pGridSet) return;
  m_bSkinLoaded = true;

  for (auto& row : m_cellNumberSprites)
    for (Sprite*& digit : row) {
      digit = NewSprite(m_pCellNumSet, 0, 0, SpriteScene::LAYER_BACKGROUND, 0);
      if (digit) digit->SetRaised(true);  // readable over a dense chart
    }
  PlaceCellNumbers();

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

namespace {
// Division rounding towards minus infinity: positions below the chart start and points left of
// the client area must not fold onto cell 0 or channel 0.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int FloorMod(int a, int b) { return a - FloorDiv(a, b) * b; }
}  // namespace

int CBeatDeskView::ScreenY(int cell, int tick) const {
  const int p = ViewPosition();
  const int h = m_editor.m_nCellHeight;
  return ClientBottom() + FloorMod(p, h) -
         ((cell - FloorDiv(p, h)) * TICKS_PER_CELL + tick) * m_editor.m_nLineSpacing;
}

ViewHit CBeatDeskView::HitTest(int x, int y) const {
  const int h = m_editor.m_nCellHeight;
  const int s = m_editor.m_nLineSpacing;
  const int g = std::max(m_editor.m_anGridPixels[m_editor.m_nMainGrid], 1);
  const int d = ClientBottom() + ViewPosition() - y;  // pixels above the chart start
  ViewHit hit;
  hit.cell = FloorDiv(d, h);
  hit.channel = FloorDiv(x + m_nScrollX, COLUMN_WIDTH);
  hit.tick = (FloorMod(d, h) / g) * g / s;
  return hit;
}

ChartPlace CBeatDeskView::PlaceAt(int y) const {
  const int h = m_editor.m_nCellHeight;
  const int d = ClientBottom() + ViewPosition() - y;
  return ChartPlace{FloorDiv(d, h), FloorMod(d, h) / std::max(m_editor.m_nLineSpacing, 1)};
}

double CBeatDeskView::ExactTickAt(int y) const {
  return double(ClientBottom() + ViewPosition() - y) / std::max(m_editor.m_nLineSpacing, 1);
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
  const int p = ViewPosition();
  const int h = m_editor.m_nCellHeight;
  const int i0 = FloorDiv(p, h);
  bool hidden = false;
  for (int k = 0; k < CELL_NUMBER_ROWS; ++k) {
    const int cell = i0 + k;
    if (cell >= MAX_CELLS) hidden = true;
    const int y = ClientBottom() + FloorMod(p, h) - h / 2 - k * h;
    const int digits[CELL_NUMBER_DIGITS] = {FRAME_CELL_NUMBER_MARK - 1, (cell / 100) % 10, (cell / 10) % 10,
                                            cell % 10};
    for (int n = 0; n < CELL_NUMBER_DIGITS; ++n) {
      Sprite* sprite = m_cellNumberSprites[k][n];
      if (!sprite) continue;
      sprite->MoveTo(ShownWidth() / 2 - 90 + 60 * n, y);
      sprite->SetFrame(digits[n] + 1);
      sprite->SetVisible(!hidden && cell >= 0);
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

void CBeatDeskView::PlaceGridLines(std::array<Sprite*, GRID_LINE_SPRITES>& sprites, int spacing, int show,
                                   bool aux) {
  const int p = ViewPosition();
  const int h = m_editor.m_nCellHeight;
  const int c0 = FloorDiv(p, h);
  const int r = FloorMod(p, h);
  const int64_t chartEnd = int64_t(MAX_CELLS) * h;
  for (int k = 0; k < GRID_LINE_SPRITES; ++k) {
    Sprite* line = sprites[k];
    if (!line) continue;
    const int o = k * spacing;
    const int y = ClientBottom() + r - o;
    const int cell = c0 + o / h;
    const int w = o % h;
    line->MoveTo(-m_nScrollX, y);
    line->SetFrame(aux ? (w == 0 ? 0 : FRAME_AUX_LINE) : (w == 0 ? FRAME_CELL_LINE : FRAME_GRID_LINE));
    bool visible = y >= 0 && (aux || y <= ClientHeight()) && int64_t(c0) * h + o <= chartEnd &&
                   (show || w == 0) && cell >= 0;
    if (visible && cell < MAX_CELLS) {
      // Lines past a shortened cell's fraction are hidden; the cell keeps its full height.
      const float f = WordToFloat(m_doc.GetCellChannel(RecordIndex(cell, CHANNEL_BEAT_FRACTION))->ticks[0]);
      if (f != 0.0f && float(w) > f * float(h)) visible = false;
    }
    line->SetVisible(visible);
  }
}

void CBeatDeskView::PlaceMainGrid(Placement show, RenderTiming defer) {
  if (!m_bSkinLoaded) return;
  const int h = m_editor.m_nCellHeight;
  const int choice = m_editor.m_nMainGrid;
  const int spacing = choice == 8 ? h : m_editor.m_anGridPixels[choice];
  if (FloorDiv(ViewPosition(), h) > MAX_CELLS - 1) show = PLACE_HIDE;
  PlaceGridLines(m_mainGridSprites, std::max(spacing, 1), show, false);
  FinishDrawing(defer);
}

void CBeatDeskView::PlaceAuxGrid(Placement show, RenderTiming defer) {
  if (!m_bSkinLoaded) return;
  const int h = m_editor.m_nCellHeight;
  const int choice = m_editor.m_nAuxGrid;
  // "NONE" and, except at 8X, "1/192" draw only the (frameless) cell-boundary positions.
  const bool none = choice == 8 || (choice == 9 && m_editor.m_nLineSpacing != 8);
  const int spacing = none ? h : m_editor.m_anGridPixels[choice];
  PlaceGridLines(m_auxGridSprites, std::max(spacing, 1), show, true);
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

void CBeatDeskView::TakeKeyboardFocus() {
  if (!m_host.HasKeyboardFocus()) m_host.TakeKeyboardFocus();
}
