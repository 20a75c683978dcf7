// A full redraw of a dense chart view (every channel 2..33 holding a note on every 1/32 step of
// the seven visible cells, all grid lines) with the default skin and a 1600 x 1200 client area:
// Refresh plus render, with labels off and with file-name labels on every note, against the
// engine's render of the same scene alone.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "BenchViewHost.h"
#include "CBeatDeskDoc.h"
#include "CBeatDeskView.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "SpriteScene.h"
#include "TickTimer.h"

#ifdef BEATDESK_BENCH_QT_LABELS
#include <QGuiApplication>

#include "QtTextPainter.h"
#endif

namespace {

// Keysound names of the length chart makers give them.
class KeysoundNames : public SampleListPort {
 public:
  std::string SampleDisplayName(int slot, int page) const override {
    char name[64];
    std::snprintf(name, sizeof name, "%s_piano_C%d_%03d", page ? "bgm" : "key", slot % 8, slot);
    return name;
  }
  void MoveSlotSelection(int) override {}
};

struct DenseView {
#ifdef BEATDESK_BENCH_QT_LABELS
  static QGuiApplication& App() {
    static int argc = 1;
    static char arg0[] = "bench_view";
    static char* argv[] = {arg0, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
  }
  QtTextPainter labels;
  static constexpr const char* kPainter = "Qt";
#else
  // Counts the texts it is handed: the view's and the scene's share of the label cost.
  struct CountingPainter : TextPainter {
    void Begin(Surface16&) override {}
    void DrawText(int, int, std::string_view text, ColorRef, const SpriteFont*) override {
      chars += text.size();
    }
    void End() override {}
    size_t chars = 0;
  } labels;
  static constexpr const char* kPainter = "none (no toolkit in this build)";
#endif
  TickTimer ticks;
  ImageSetCache cache;
  SpriteScene scene;
  BenchViewHost host;
  KeysoundNames names;
  EditorState editor;
  CBeatDeskDoc doc;
  std::unique_ptr<CBeatDeskView> view;
  int notes = 0;

  explicit DenseView(int cells = CBeatDeskView::VISIBLE_CELLS) {
#ifdef BEATDESK_BENCH_QT_LABELS
    App();
#endif
    host.painter = &labels;
    cache.SetFallbackFolders({BEATDESK_SOURCE_DIR "/data/skin"});
    doc.CreateFirstDocument();
    doc.SetEditorState(&editor);
    editor.m_nMainGrid = 1;  // 1/32
    editor.m_nAuxGrid = 0;   // 1/16
    editor.m_nLabelMode = LABEL_FILE_NAME;
    for (int cell = 0; cell < cells; ++cell)
      for (int ch = FIRST_LANE_CHANNEL; ch <= LAST_CHANNEL; ++ch)
        for (int tick = 0; tick < TICKS_PER_CELL; tick += 6) {
          doc.PutNote(RecordIndex(cell, ch), tick, NoteWord((cell * 7 + ch + tick) % 999 + 1));
          ++notes;
        }
    view = std::make_unique<CBeatDeskView>(doc, editor, scene, cache, host);
    view->SetSampleList(&names);
    view->OnInitialUpdate();
  }
  bool Ready() const { return view->NoteSet() && view->NoteSet()->FrameCount() >= 29; }
};

DenseView& View() {
  static DenseView view;
  return view;
}

void Report(benchmark::State& state, int notes) {
  state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["notes"] = notes;
  state.SetLabel(std::string("labels painted by: ") + DenseView::kPainter);
}

// The engine alone: render the placed scene (the floor of any redraw).
void BM_RenderOnly(benchmark::State& state) {
  DenseView& v = View();
  if (!v.Ready()) return state.SkipWithError("the default skin did not load");
  v.editor.m_bShowNoteInfo = state.range(0) != 0;
  v.view->Refresh(PLACE_SHOW, RENDER_NOW);
  for (auto _ : state) v.scene.Render();
  Report(state, v.notes);
}
BENCHMARK(BM_RenderOnly)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Refresh (hide, range rule, cell numbers, columns, both grids, every note placed) and render.
void BM_RefreshAndRender(benchmark::State& state) {
  DenseView& v = View();
  if (!v.Ready()) return state.SkipWithError("the default skin did not load");
  v.editor.m_bShowNoteInfo = state.range(0) != 0;
  for (auto _ : state) v.view->Refresh(PLACE_SHOW, RENDER_NOW);
  Report(state, v.notes);
}
BENCHMARK(BM_RefreshAndRender)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same after the view released every note sprite (a label-mode change, a stop): every sprite
// and its label text is made again.
void BM_RebuildAndRender(benchmark::State& state) {
  DenseView& v = View();
  if (!v.Ready()) return state.SkipWithError("the default skin did not load");
  v.editor.m_bShowNoteInfo = state.range(0) != 0;
  for (auto _ : state) {
    v.view->ReleaseNoteSprites();
    v.view->Refresh(PLACE_SHOW, RENDER_NOW);
  }
  Report(state, v.notes);
}
BENCHMARK(BM_RebuildAndRender)->ArgName("labels")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The window at the end of a long chart of plain notes (every channel, every 1/32 step, all 300
// cells): the placement also asks each lane whether a long note comes up from below the window.
void BM_RefreshAtTheEndOfALongChart(benchmark::State& state) {
  static DenseView v(MAX_CELLS);
  if (!v.Ready()) return state.SkipWithError("the default skin did not load");
  v.editor.m_bShowNoteInfo = false;
  v.view->Refresh(PLACE_SHOW, RENDER_NOW);  // the range grows to the chart's end
  v.view->OnVScroll(ScrollCode::ThumbTrack, v.view->ScrollRange() - (MAX_CELLS - CBeatDeskView::VISIBLE_CELLS) * 32);
  if (v.view->FirstShownCell() < MAX_CELLS - 2 * CBeatDeskView::VISIBLE_CELLS)
    return state.SkipWithError("the window did not reach the chart's end");
  for (auto _ : state) v.view->Refresh(PLACE_SHOW, RENDER_NOW);
  Report(state, v.notes);
  state.counters["first_cell"] = v.view->FirstShownCell();
}
BENCHMARK(BM_RefreshAtTheEndOfALongChart)->Unit(benchmark::kMicrosecond);

}  // namespace
