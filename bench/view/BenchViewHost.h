#pragma once
// A chart view host for benchmarks: a 1600 x 1200 client area that takes every frame and
// ignores the rest.

#include <benchmark/benchmark.h>

#include "ChartViewHost.h"
#include "Surface16.h"

class BenchViewHost : public ChartViewHost {
 public:
  static constexpr int WIDTH = 1600, HEIGHT = 1200;

  EngineRect ClientRect() const override { return {0, 0, WIDTH, HEIGHT}; }
  void Present(const Surface16& back, const EngineRect&) override {
    benchmark::DoNotOptimize(back.Bits()[0]);
  }
  void SetScrollBar(int, int, int, int) override {}
  void SetScrollPosition(int) override {}
  void ShowContextMenu(int, int) override {}
  bool HasKeyboardFocus() const override { return true; }
  void TakeKeyboardFocus() override {}
  void CaptureMouse() override {}
  void ReleaseMouse() override {}
  void RequestIdle() override {}
  void UpdateStatusLine() override {}
  TextPainter* LabelPainter() override { return painter; }

  TextPainter* painter = nullptr;
};
