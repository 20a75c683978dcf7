#pragma once
// The chart view: the current level drawn as 34 columns (one per channel) with time running
// upwards, edited with the mouse and keyboard, with a selection and a floating block. Plain
// C++ on the sprite engine; the editor's widget hosts it (ChartViewHost) and forwards its
// events to the On... entry points.
//
// Geometry. s = the document's line spacing (pixels per tick), a cell is 192 * s pixels. The
// view position P is the chart pixel at the client area's bottom edge: (range - scroll) * 6 * s
// when stopped, the play position while playing. Tick t of cell i is drawn at
//   y = clientBottom + (P mod cellHeight) - ((i - P div cellHeight) * 192 + t) * s,
// and channel j at x = 48 * j - X, X being the horizontal scroll (0 shows channel 0 at the left
// edge; a client narrower than the chart scrolls sideways up to CHART_WIDTH - width). Scroll
// position `range` shows the chart start at the bottom; position 0 shows the point `range` units
// (6 ticks each) later.
//
// Sprites. LoadSkin makes the fixed pools once (columns, main and auxiliary grid lines, cell
// numbers, selection edges, in this drawing order, on the background layer, under the notes). Note sprites live on
// the note layer and are owned by the scene; the view keeps them in a cache of what it shows
// (the visible cells and the long notes crossing them), keyed by cell, channel and tick and rebuilt from the chart by every
// placement. The floating block keeps its own.
//
// Member functions are defined in: ViewDrawing.cpp (skin, refresh, grids, cell numbers),
// ViewNotes.cpp (note sprites, long-note bars, the floating block's sprites), ViewScroll.cpp
// (scroll geometry, scroll bar, wheel, size), ViewInput.cpp (the host's mouse, key and command
// events), ViewWriting.cpp (write and delete presses, long notes, auto-scroll, context commands)
// and ViewSelection.cpp (selection, block, clipboard commands).

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "CBeatDeskDoc.h"
#include "ChartViewHost.h"
#include "ChartPlace.h"
#include "ChartObserver.h"
#include "ChartViewPort.h"
#include "EditorState.h"
#include "FloatingBlock.h"
#include "LabelStampPainter.h"
#include "PlaybackPort.h"
#include "SampleListPort.h"
#include "ViewTypes.h"
#include "ViewWatcher.h"

class ImageSet;
class ImageSetCache;
class Sprite;
class SpriteFont;
class SpriteScene;

// Scroll-bar actions, as the host's scroll bar reports them.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Other };

// Keys the view handles itself (without modifiers; the main window's accelerators take the
// others, such as Shift+Delete for cut). In edit mode the arrows move the selected notes or the
// floating block by a grid step or a lane and Enter drops the block; otherwise Up and Down move
// the sample selection.
enum class ViewKey { Space, Up, Down, Left, Right, Enter, Delete, Other };

// The result of the hit test: the main-grid position under a client point.
struct ViewHit {
  int cell = 0;
  int channel = 0;
  int tick = 0;
  int Index() const { return RecordIndex(cell, channel); }
  int AbsTick() const { return cell * TICKS_PER_CELL + tick; }
};

struct ViewPoint {
  int x = 0;
  int y = 0;
  bool operator==(const ViewPoint&) const = default;
};

class CBeatDeskView : public ChartViewPort, public ChartObserver {
 public:
  static constexpr int COLUMN_WIDTH = 48;
  static constexpr int SCROLL_UNIT_TICKS = 6;
  static constexpr int SCROLL_RANGE_STEP = 3200;  // units: 100 cells
  static constexpr int SCROLL_RANGE_MAX = 3 * SCROLL_RANGE_STEP;
  static constexpr int UNITS_PER_CELL = TICKS_PER_CELL / SCROLL_UNIT_TICKS;  // 32
  static constexpr int VISIBLE_CELLS = 7;  // at least; small spacings show more (VisibleCells)
  static constexpr int GRID_LINE_SPRITES = 384;
  static constexpr int MIN_GRID_LINE_PIXELS = 3;
  static constexpr int CELL_NUMBER_ROWS = 27;  // a 1200-pixel buffer at "1/4": 48-pixel cells
  static constexpr int CELL_NUMBER_PITCH = 96;  // the least distance between two cell numbers
  static constexpr int CELL_NUMBER_DIGITS = 4;
  static constexpr int CHART_WIDTH = CHANNELS_PER_CELL * COLUMN_WIDTH;  // 1632
  static constexpr int RENDER_REQUEST_MS = 200;
  // The back buffer: the whole chart's width, so a wide window shows every column at once.
  static constexpr int BUFFER_WIDTH = CHART_WIDTH > 1600 ? CHART_WIDTH : 1600;
  static constexpr int BUFFER_HEIGHT = 1200;

  // Note labels: a face that draws Korean (sample names are often Korean) at a height the user
  // chooses; the host's painter falls back to its closest face.
  static constexpr const char* LABEL_FONT_FACE = "NanumGothic";
  // In device pixels: the host turns the chart maker's size into these for the screen.
  static constexpr int MIN_LABEL_PIXELS = 9, MAX_LABEL_PIXELS = 96, DEFAULT_LABEL_PIXELS = 10;

  // The skin files, read from the current directory (the engine falls back to the default skin).
  static constexpr const char* GRID_SKIN = "Grid.tvs";
  static constexpr const char* NOTE_SKIN = "Note.tvs";
  static constexpr const char* CELL_NUMBER_SKIN = "CellNum.tvs";
  // The skin files the chart is drawn with that could not be loaded when the view was set up
  // ("Grid.tvs, Note.tvs"), empty when all were.
  std::string MissingSkinFiles() const;
  // The status message of a refused write.
  static const char* const NOTE_IN_LONG_NOTE_MESSAGE;

  // Grid.tvs frames.
  static constexpr int FRAME_GRID_LINE = 1;
  static constexpr int FRAME_SELECTION_HORIZONTAL = 2;
  static constexpr int FRAME_AUX_LINE = 5;
  static constexpr int FRAME_CELL_LINE = 6;
  static constexpr int FRAME_COLUMN = 9;
  static constexpr int FRAME_SELECTION_VERTICAL = 10;
  static constexpr int FRAME_COLUMN_BPM = 11;
  static constexpr int FRAME_COLUMN_FIRST_LANE = 15;
  static constexpr int FRAME_COLUMN_FIRST_BACKGROUND = 16;
  // Note.tvs frames.
  static constexpr int FRAME_VALUE = 1;
  static constexpr int FRAME_BACKGROUND_NOTE = 9;
  static constexpr int FRAME_MSLOT_NOTE = 10;
  static constexpr int FRAME_LONG_NOTE_OFFSET = 9;
  static constexpr int FRAME_SELECTED = 20;
  // CellNum.tvs: digits 0..9 are frames 1..10, the glyph before each number frame 11.
  static constexpr int FRAME_CELL_NUMBER_MARK = 11;

  // The view subscribes to the document's changes (ChartObserver) and registers itself as the
  // document's view port (the command layer's view settings reach it there); it unsubscribes and
  // unregisters when destroyed.
  // `scene` and `cache` are this view's own (another view has its own pair): its sprites attach
  // to `scene`, and the view binds `cache` to it, so the skins it loads draw on that scene's
  // display. Both must outlive the view.
  CBeatDeskView(CBeatDeskDoc& doc, EditorState& editor, SpriteScene& scene, ImageSetCache& cache,
                ChartViewHost& host);
  ~CBeatDeskView() override;
  CBeatDeskView(const CBeatDeskView&) = delete;
  CBeatDeskView& operator=(const CBeatDeskView&) = delete;

  // Not owned; either may be null (no playback: renders happen at once and the view never
  // plays; no sample list: file-name labels are empty and Up/Down do nothing).
  void SetPlayback(PlaybackPort* playback) { m_pPlayback = playback; }
  void SetSampleList(SampleListPort* samples) { m_pSamples = samples; }

  // ===== events from the host =====
  // Once, when the widget is first shown with its real size: makes the display (1600 x 1200
  // back buffer), the scroll geometry and the skin sprites.
  void OnInitialUpdate();
  // The client area is now width x height. Stops playback first.
  void OnSize(int width, int height);
  // The window was exposed and must be drawn afresh: Refresh(PLACE_SHOW, RENDER_DEFERRED).
  void OnEraseBackground();
  // A scroll-bar action; thumbPosition is read only for ThumbTrack. Stops playback first.
  void OnVScroll(ScrollCode code, int thumbPosition);
  // The horizontal bar: LineUp/PageUp go left, LineDown/PageDown right, in pixels. Playback goes
  // on: the columns shown do not change what plays.
  void OnHScroll(ScrollCode code, int thumbPosition);
  // Wheel delta in eighths of a degree (120 a notch), positive turned away from the user.
  void OnMouseWheel(int delta);
  void OnLButtonDown(int x, int y, bool ctrl);
  void OnLButtonUp(int x, int y);
  void OnMouseMove(int x, int y);
  void OnRButtonDown(int x, int y);
  void OnKeyDown(ViewKey key);
  // The context-menu and clipboard commands (ChartViewCommands.h). False for any other id,
  // which the host then routes to the document.
  bool OnCommand(int id);

  // ===== what the document's command layer does to the view =====
  // Forgets the selection's corners (mode and label-mode changes).
  void ClearSelectionCorners();
  // Leaving edit mode: drops the block's sprites and the selection state.
  void LeaveSelection();
  // Drops every note sprite the view made (the next placement makes them afresh): label mode,
  // long-note bars and playback change how notes are drawn.
  void ReleaseNoteSprites();
  // The note labels' height in pixels (clamped to MIN..MAX_LABEL_PIXELS); notes are redrawn.
  void SetLabelPixels(int pixels);
  int LabelPixels() const { return m_nLabelPixels; }
  // Whether labels fit their note boxes at the current spacing (below 1X they may not).
  bool LabelsFit() const;

  // ===== ChartObserver =====
  // Redraws what the change touched: a level replaced or cells moved → the full redraw; beat
  // fractions or tempo → both grids and the notes; notes only → the notes. Header and picture
  // changes draw nothing here. Every redraw is left to the idle loop, so an edit of many notes
  // renders once.
  void ChartChanged(const ChartChange& change) override;

  // ===== companions =====
  // Watchers hear ViewDrawn after every full redraw and playback frame. Not owned; a watcher
  // removes itself before it dies.
  void AddWatcher(ViewWatcher* watcher);
  void RemoveWatcher(ViewWatcher* watcher);
  // Renders a frame placed by playback and tells the watchers the view moved.
  void RenderPlayFrame();

  // ===== ChartViewPort =====
  void Refresh(Placement place, RenderTiming timing) override;
  void PlaceNotes(Placement place, RenderTiming timing) override;
  void PlaceMainGrid(Placement show, RenderTiming timing) override;
  void PlaceAuxGrid(Placement show, RenderTiming timing) override;
  void TakeKeyboardFocus() override;
  // A new sprite on the note layer for a note word or a channel 0/1 value at screen row y.
  Sprite* MakeNoteSprite(NoteWord word, int channel, int y);
  Sprite* MakeValueSprite(float value, int channel, int y);
  // The sprite shown for the entry at (cell, channel, tick), null when there is none.
  Sprite* FindNoteSprite(int cell, int channel, int tick) const;
  size_t NoteSpriteCount() const { return m_noteSprites.size(); }

  // ===== geometry and drawing =====
  int ViewPosition() const;
  // The position the scroll bar shows, whether playing or not.
  int ScrolledPosition() const;
  // Screen y of tick `tick` of cell `cell` at the current position.
  int ScreenY(int cell, int tick) const;
  // Below 1X a screen pixel shows Zoom() position units (see EditorState); 1 otherwise.
  int Zoom() const;
  // A cell's height on screen, and the view position in screen pixels.
  int CellPixels() const;
  int ScreenPosition() const;
  // Screen pixels from the chart start up to absolute tick `absTick` (rounded down).
  int TickRowAbove(int absTick) const;
  // The cell at the client's bottom edge, and how many cells placement walks from there.
  int FirstShownCell() const;
  int VisibleCells() const;
  // Client x of channel `channel`'s left edge at the current horizontal scroll.
  int ColumnX(int channel) const { return COLUMN_WIDTH * channel - m_nScrollX; }
  int HorizontalScroll() const { return m_nScrollX; }
  // The furthest the columns scroll: the chart's width beyond the part of the client it fills.
  int HorizontalScrollMax() const;
  // Scrolls the columns so that client x 0 shows chart x `x` (clamped) and redraws.
  void ScrollColumnsTo(int x);
  ViewHit HitTest(int x, int y) const;
  // The tick under client row y, not snapped to the grid (cell may lie outside 0..299).
  ChartPlace PlaceAt(int y) const;
  // The tick playback has reached (the play line at the client's bottom edge).
  ChartPlace PlayPlace() const;
  // The tick under client row y in ticks from the chart start, with its fraction.
  double ExactTickAt(int y) const;
  // Scrolls (as near as the scroll units allow) so that absolute tick `tick` lies at row y: a
  // change of line spacing keeps the place under the mouse.
  void ScrollTickTo(double tick, int y);
  void PlaceCellNumbers();
  void PlaceColumns();
  void PlaceFloatingBlock(Placement place, RenderTiming timing);
  int NoteFrame(NoteWord word, int channel, int absTick) const;
  void GrowScrollRange(int steps);
  void SetScrollGeometry(int delta, int page, int line);
  // Stores the scroll position to come back to after playback (play from here).
  void SaveScrollPosition() { m_ptSavedScroll = m_ptScroll; }
  void ScrollToChartStart();
  // A chart was opened or made: the view goes to its start, channel 0 at the left edge. Unlike
  // ScrollToChartStart it keeps the place stored for after playback.
  void ShowChartStart();
  void RestoreScroll();
  // Scrolls to unit position y (clamped to 0..range) and redraws.
  void ScrollTo(int y);
  // Renders the scene now, or leaves it to the idle loop (defer 1).
  void FinishDrawing(RenderTiming timing);
  void RequestIdle();

  // ===== mouse and keyboard editing =====
  void WritePress(int x, int y);
  void LongNoteRelease(int x, int y);
  // Writes the end of the long note `start` where the mouse was released; false when it puts none.
  bool PutLongNoteEnd(const TickRef& start, const ViewHit& release);
  void PutBackPickedEnd();
  TickRef FindLongNotePartner(int index, int tick, NoteWord word, int limited) const;
  // True while a press holds the button and the pointer is above or below the client area.
  bool NeedsAutoScroll() const;
  // Scrolls by the time since the last step (TickTimer) at the speed for the pointer's distance
  // past the edge; the first step of a drag past it moves one scroll unit at once.
  void AutoScroll();
  static double AutoScrollTicksPerSecond(int pixelsPastEdge);
  void NoteVolumeOrPan(bool volume);
  void InsertOrDeleteCell(bool insert);
  // Space while playing: stops and leaves the view where playback stopped.
  void StopAtPlayPosition();

  // ===== selection and floating block =====
  void EditPress(int x, int y, bool ctrl);
  void UpdateSelection(int x, int y);
  void EditRelease();
  void MoveBlock(int x, int y);
  int CountSelectedNotes() const;
  void CopySelection(int cut);
  void DropBlock(int freeAfter);
  void RemoveBlockSprites();
  void DiscardBlock();
  void CutCommand();
  void CopyCommand();
  // The copied block floats again with its start at the grid tick and lane under the mouse (or
  // at the top of the view); a copy floating before is put down first.
  void PasteCommand();
  // Moves the floating block (a selection is cut into one first) by `lanes` columns and
  // `ticks`; false when there is nothing to move (the keys then do their other work).
  bool NudgeSelection(int lanes, int ticks);
  // Moves the block's place by whole channels and ticks (its records stay as they are).
  void ShiftBlock(int channels, int ticks);
  void SelectAllCommand();
  // Selects the one tick (edit mode only): its note takes the selection look.
  void SelectTick(int cell, int channel, int tick);

  // ===== state read-outs =====
  bool IsReady() const { return m_bReady != 0; }
  bool IsPlaying() const { return m_editor.IsPlaying(); }
  const EngineRect& ClientRect() const { return m_rcClient; }
  ViewPoint ScrollPosition() const { return m_ptScroll; }
  ViewPoint SavedScrollPosition() const { return m_ptSavedScroll; }
  int ScrollRange() const { return m_nScrollRange; }
  int PageUnits() const { return m_nPageUnits; }
  int SelectionStateValue() const { return m_nSelState; }
  const TickRef& SelectionAnchor() const { return m_selAnchor; }
  const TickRef& SelectionCorner() const { return m_selCorner; }
  const FloatingBlock& Block() const { return m_block; }
  bool LongNotePending() const { return m_bLongNotePending != 0; }
  const TickRef& PendingLongNote() const { return m_pendingLongNote; }
  bool ButtonDown() const { return m_bButtonDown != 0; }
  ViewPoint MousePoint() const { return m_ptMouse; }
  ImageSet* GridSet() const { return m_pGridSet; }
  ImageSet* NoteSet() const { return m_pNoteSet; }
  ImageSet* CellNumberSet() const { return m_pCellNumSet; }
  const SpriteFont* LabelFont() const { return m_pLabelFont; }
  Sprite* ColumnSprite(int channel) const { return m_columnSprites[channel]; }
  Sprite* MainGridSprite(int k) const { return m_mainGridSprites[k]; }
  Sprite* AuxGridSprite(int k) const { return m_auxGridSprites[k]; }
  Sprite* CellNumberSprite(int row, int digit) const { return m_cellNumberSprites[row][digit]; }
  Sprite* SelectionEdge(int k) const { return m_selectionEdges[k]; }
  CBeatDeskDoc& Document() { return m_doc; }
  EditorState& Editor() { return m_editor; }
  SpriteScene& Scene() { return m_scene; }
  ChartViewHost& Host() { return m_host; }

 private:
  // Loads the three skins and makes the fixed sprite pools.
  void LoadSkin();
  Sprite* NewSprite(ImageSet* set, int x, int y, int layer, int frame);
  void PlaceGridLines(std::array<Sprite*, GRID_LINE_SPRITES>& sprites, int stepTicks, int show, bool aux);
  // Ticks from the chart start up to client row y (the tick at that pixel's bottom).
  int TicksAboveStart(int y) const;
  void ApplyRangeRule();
  void SetScrollPositionOnly(int y);
  // Tells the host the horizontal bar's range, page and position after a size change.
  void SetHorizontalGeometry();
  // The width the back buffer shows of the client (wider clients show black beyond it).
  int ShownWidth() const;
  int ClientHeight() const { return m_rcClient.bottom - m_rcClient.top; }
  int ClientBottom() const { return m_rcClient.bottom; }
  // Cells the scroll range reaches.
  int CellsInRange() const { return (m_nScrollRange / SCROLL_RANGE_STEP) * 100; }
  void GrowRangeForCell(int cell);
  void StopIfPlaying();
  // A note sprite of the current level at (cell, channel, tick) placed or hidden.
  void PlaceNoteTick(int cell, int channel, int tick, uint32_t word, int place, int y);
  // Long notes are drawn as bars (the start's frame stretched to its end) while playing or
  // while the bars are on; otherwise each mark shows alone.
  bool LongNoteBarsShown() const;
  // The bar of the long note that has a mark at (cell, channel, tick); false for an end that
  // has no start (it is drawn as a mark).
  bool PlaceLongNote(int cell, int channel, int tick, uint32_t word);
  void DrawLongNoteBar(int startCell, int channel, int startTick, int endCell, int endTick);
  // The bars that cross the window from a start below its first cell `c0`.
  void PlaceLongNotesFromBelow(int c0);
  // Whether the tick lies in the hidden part of a shortened cell: its entries never play and
  // Refresh and Save remove them, so their sprites are drawn dimmed.
  bool BeyondCellEnd(int cell, int tick) const;
  // The cached sprite of the entry, made (again) when it shows another word; marks it as used by
  // the current placement.
  Sprite* NoteSpriteAt(int cell, int channel, int tick, uint32_t word, int y);
  // Drops the cached sprites the current placement did not ask for.
  void DropUnusedNoteSprites();
  static uint32_t NoteSpriteKey(int cell, int channel, int tick) {
    return static_cast<uint32_t>(RecordIndex(cell, channel) * TICKS_PER_CELL + tick);
  }
  void WriteNote(const ViewHit& hit, int yTick, bool ctrl);
  void ValuePress(const ViewHit& hit);
  bool InSelection(int channel, int absTick) const;
  // The selection's rectangle as ordered ranges (inclusive).
  void SelectionRanges(int& ch0, int& ch1, int& t0, int& t1) const;
  void ShowSelectionEdges(int left, int top, int right, int bottom);
  void HideSelectionEdges();
  void PlaceBlockTick(Sprite*& sprite, uint32_t word, int channel, int place, int y);
  int LastCell() const { return static_cast<int>(m_doc.LastCell()); }

  CBeatDeskDoc& m_doc;
  EditorState& m_editor;
  SpriteScene& m_scene;
  ImageSetCache& m_cache;
  ChartViewHost& m_host;
  PlaybackPort* m_pPlayback = nullptr;
  SampleListPort* m_pSamples = nullptr;
  std::vector<ViewWatcher*> m_watchers;
  void TellWatchers(bool whole);

  int32_t m_bReady = 0;
  EngineRect m_rcClient;
  ViewPoint m_ptScroll;  // the position drawn (taken from the scroll bar by each Refresh)
  ViewPoint m_ptSavedScroll;
  int32_t m_nBaseScroll = 0;  // the scroll bar's position, in units
  int32_t m_nScrollRange = SCROLL_RANGE_STEP;
  int32_t m_nPageUnits = 0;
  int32_t m_nLineUnits = UNITS_PER_CELL;
  int32_t m_nTotalUnits = 0;  // the scrolled height: range + client height
  int32_t m_nScrollX = 0;     // chart pixels scrolled off the left edge

  int32_t m_bCtrlAtPress = 0;
  int32_t m_bButtonDown = 0;
  int32_t m_bLongNotePending = 0;
  TickRef m_pendingLongNote;
  TickRef m_pickedEnd;  // the end a Ctrl+press picked up, where it was (word 0: a new long note)
  ViewPoint m_ptMouse;
  int64_t m_nAutoScrollStamp = -1;  // TickTimer ms of the last auto-scroll step; -1 = none yet
  double m_dAutoScrollTicks = 0.0;   // ticks owed to the next step (less than a scroll unit)

  ImageSet* m_pGridSet = nullptr;
  ImageSet* m_pNoteSet = nullptr;
  ImageSet* m_pCellNumSet = nullptr;
  SpriteFont* m_pLabelFont = nullptr;
  int m_nLabelPixels = DEFAULT_LABEL_PIXELS;
  LabelStampPainter m_labelStamps;  // the host's painter behind a cache of painted labels
  bool m_bSkinLoaded = false;
  bool m_bInRefresh = false;
  std::array<std::array<Sprite*, CELL_NUMBER_DIGITS>, CELL_NUMBER_ROWS> m_cellNumberSprites{};
  std::array<Sprite*, CHANNELS_PER_CELL> m_columnSprites{};
  std::array<Sprite*, GRID_LINE_SPRITES> m_mainGridSprites{};
  std::array<Sprite*, GRID_LINE_SPRITES> m_auxGridSprites{};
  std::array<Sprite*, 4> m_selectionEdges{};  // top, bottom, left, right

  TickRef m_selAnchor;
  TickRef m_selCorner;
  int32_t m_nSelState = SEL_NONE;
  FloatingBlock m_block;

  struct NoteSprite {
    Sprite* sprite = nullptr;
    uint32_t word = 0;        // the entry the sprite was made for
    uint32_t generation = 0;  // the last placement that used it
  };
  std::unordered_map<uint32_t, NoteSprite> m_noteSprites;
  uint32_t m_nSpriteGeneration = 0;
};
