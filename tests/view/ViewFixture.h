#pragma once
// A whole chart view for one test: a stepped clock, the engine with the default skin and a
// 1600 x 1200 back buffer, a document with history, and a host that records what the view asks
// of its window. The view is driven through the same entry points the editor's widget uses.

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "CBeatDeskDoc.h"
#include "CBeatDeskView.h"
#include "ChartViewCommands.h"
#include "ChartViewHost.h"
#include "DocTestKit.h"  // the scripted value dialogs and sample selection
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "PrecisionTimer.h"
#include "Sprite.h"
#include "SpriteScene.h"
#include "TextPainter.h"
#include "TickTimer.h"
#include "TimeSource.h"

// Paints a text as a 3 x 2 block of its colour at its position, and remembers it: where a
// label lands on the back buffer shows in its pixels.
struct MarkingPainter : RecordingTextPainter {
  void Begin(Surface16& target) override {
    RecordingTextPainter::Begin(target);
    surface = &target;
  }
  void DrawText(int x, int y, std::string_view text, ColorRef colour, const SpriteFont* font) override {
    RecordingTextPainter::DrawText(x, y, text, colour, font);
    const uint16_t pixel =
        PackRgb(surface->Format(), colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    surface->Fill(pixel, EngineRect{x, y, x + 3, y + 2});
  }
  Surface16* surface = nullptr;
};

struct FakeViewHost : ChartViewHost {
  EngineRect client{0, 0, 800, 600};
  int scrollMax = -1, pageStep = -1, lineStep = -1, scrollPos = -1;
  int hMax = -1, hPage = -1, hLine = -1, hPos = -1;  // the horizontal bar
  std::vector<ViewPoint> menus;
  bool focus = false, captured = false;
  int idleRequests = 0, statusUpdates = 0, presents = 0;
  MarkingPainter painter;

  EngineRect ClientRect() const override { return client; }
  void Present(const Surface16&, const EngineRect&) override { ++presents; }
  void SetScrollBar(int maximum, int page, int line, int position) override {
    scrollMax = maximum;
    pageStep = page;
    lineStep = line;
    scrollPos = position;
  }
  void SetScrollPosition(int position) override { scrollPos = position; }
  void SetHorizontalScrollBar(int maximum, int page, int line, int position) override {
    hMax = maximum;
    hPage = page;
    hLine = line;
    hPos = position;
  }
  void ShowContextMenu(int x, int y) override { menus.push_back({x, y}); }
  bool HasKeyboardFocus() const override { return focus; }
  void TakeKeyboardFocus() override { focus = true; }
  void CaptureMouse() override { captured = true; }
  void ReleaseMouse() override { captured = false; }
  void RequestIdle() override { ++idleRequests; }
  void UpdateStatusLine() override { ++statusUpdates; }
  void ShowStatusMessage(const std::string& text) override { messages.push_back(text); }
  std::vector<std::string> messages;
  TextPainter* LabelPainter() override { return &painter; }
};

struct NamedSamples : SampleListPort {
  int moved = 0;
  std::string SampleDisplayName(int slot, int page) const override {
    return (page ? "m" : "w") + std::to_string(slot) + ".wav";
  }
  void MoveSlotSelection(int delta) override { moved += delta; }
};

class ViewTest : public ::testing::Test {
 protected:
  ViewTest() : ticks(&clock), precision(&clock) {
    cache.SetFallbackFolders({BEATDESK_SOURCE_DIR "/data/skin"});
    doc.CreateFirstDocument();
    doc.SetEditorState(&editor);
    doc.SetValuePrompter(&dialogs);
    selection.slot = 0;
    doc.SetSampleSelection(&selection);
    view.SetSampleList(&samples);
    view.OnInitialUpdate();
  }

  // ---- the chart ----
  // A note word of W-slot `slot` (sample number slot + 1).
  static NoteWord W(int slot, uint32_t kind = NOTE_KIND_PLAIN) {
    return WithNoteKind(NoteWord(slot + 1), kind);
  }
  static NoteWord M(int slot, uint32_t kind = NOTE_KIND_PLAIN) { return W(slot, kind) | NOTE_FLAG_MSLOT; }
  void Put(int cell, int channel, int tick, NoteWord word) {
    ASSERT_TRUE(doc.PutNote(RecordIndex(cell, channel), tick, word));
  }
  NoteWord At(int cell, int channel, int tick) {
    return doc.GetCellChannel(RecordIndex(cell, channel))->ticks[tick];
  }
  Sprite* SpriteAt(int cell, int channel, int tick) { return view.FindNoteSprite(cell, channel, tick); }
  void SetFraction(int cell, float f) {
    ASSERT_TRUE(doc.PutValue(RecordIndex(cell, CHANNEL_BEAT_FRACTION), 0, f));
  }
  void SetSpacing(int s) {
    editor.SetLineSpacing(s);
    view.Refresh(PLACE_SHOW, RENDER_DEFERRED);
  }

  // ---- the pointer ----
  // The client point of (cell, channel, tick) at the current position: the middle of the
  // channel's column, on the tick's row.
  int X(int channel) const { return channel * CBeatDeskView::COLUMN_WIDTH + 20; }
  int Y(int cell, int tick) const { return view.ScreenY(cell, tick); }
  void Click(int cell, int channel, int tick, bool ctrl = false) {
    view.OnLButtonDown(X(channel), Y(cell, tick), ctrl);
    view.OnLButtonUp(X(channel), Y(cell, tick));
  }
  void Drag(int cell0, int ch0, int tick0, int cell1, int ch1, int tick1, bool ctrl = false) {
    view.OnLButtonDown(X(ch0), Y(cell0, tick0), ctrl);
    view.OnMouseMove(X(ch1), Y(cell1, tick1));
    view.OnLButtonUp(X(ch1), Y(cell1, tick1));
  }
  // Scrolls so that the bottom edge shows the start of `cell`.
  void ScrollToCell(int cell) { view.OnVScroll(ScrollCode::ThumbTrack, view.ScrollRange() - cell * 32); }

  // Note-layer sprites that would show on the next render.
  size_t VisibleNoteSprites() const {
    size_t n = 0;
    for (Sprite* s : scene.Sprites(SpriteScene::LAYER_NOTES)) n += s->IsVisible();
    return n;
  }
  size_t UndoSteps() const { return doc.UndoStepCount(); }
  Surface16& Back() { return *scene.Display()->BackBuffer().FrameSurface(0); }

  ManualTimeSource clock{1'000'000};
  TickTimer ticks;
  PrecisionTimer precision;
  ImageSetCache cache;
  SpriteScene scene;
  FakeViewHost host;
  ScriptedValues dialogs;
  FakeSampleSelection selection;
  NamedSamples samples;
  EditorState editor;
  CBeatDeskDoc doc;
  CBeatDeskView view{doc, editor, scene, cache, host};
};
