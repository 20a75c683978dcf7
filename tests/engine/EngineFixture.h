#pragma once
// A whole engine for one test: a stepped clock, the cache, the scene with a small back buffer
// presented to a host that records what it was handed, and a painter that records text.

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "DisplayDevice.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "PrecisionTimer.h"
#include "Sprite.h"
#include "SpriteScene.h"
#include "TextPainter.h"
#include "TickTimer.h"
#include "TimeSource.h"

class RecordingHost : public DisplayHost {
 public:
  EngineRect client{0, 0, 32, 16};
  int presents = 0;
  EngineRect lastArea;
  const Surface16* lastBuffer = nullptr;

  EngineRect ClientRect() const override { return client; }
  void Present(const Surface16& backBuffer, const EngineRect& area) override {
    ++presents;
    lastArea = area;
    lastBuffer = &backBuffer;
  }
};

// Little-endian skin bytes written field by field, as the file layout lists them.
class SkinBytes {
 public:
  SkinBytes& U16(uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
    return *this;
  }
  SkinBytes& Header(uint16_t signature, uint16_t count, uint16_t key) {
    return U16(0xBEEF).U16(signature).U16(count).U16(key);
  }
  SkinBytes& Entry(int16_t dx, int16_t dy, uint16_t w, uint16_t h) {
    U16(uint16_t(dx)).U16(uint16_t(dy)).U16(w).U16(h);
    bytes.insert(bytes.end(), 12, 0xEE);  // unused bytes must not be read
    return *this;
  }
  SkinBytes& Pixels(std::initializer_list<uint16_t> px) {
    for (uint16_t p : px) U16(p);
    return *this;
  }
  SkinBytes& Bytes(std::initializer_list<uint8_t> b) {
    bytes.insert(bytes.end(), b);
    return *this;
  }
  std::vector<uint8_t> bytes;
};

class EngineTest : public ::testing::Test {
 protected:
  explicit EngineTest(PixelFormat format = PixelFormat::RGB555, int width = 32, int height = 16)
      : ticks(&clock), precision(&clock) {
    EXPECT_EQ(scene.SetUp(&host, 7, width, height, format), 1);
    cache.SetScene(&scene);
    display().SetTextPainter(&painter);
  }

  DisplayDevice& display() { return *scene.Display(); }
  Surface16& back() { return *display().BackBuffer().FrameSurface(0); }
  void Step(int64_t ms) {
    clock.AdvanceMilliseconds(ms);
    ticks.Update();
  }
  // A set on this scene's display loaded from bytes (fails the test when they do not load).
  ImageSet* Load(const std::vector<uint8_t>& bytes, const char* name = "t.tvs") {
    sets.push_back(std::make_unique<ImageSet>(&display()));
    EXPECT_TRUE(sets.back()->LoadFromMemory(bytes.data(), bytes.size(), name));
    return sets.back().get();
  }
  Sprite* Attach(ImageSet* set, int x, int y, int layer = 0, int16_t mode = ImageSet::MODE_PLAIN,
                 int frame = 1) {
    auto* s = new Sprite;
    EXPECT_TRUE(s->Attach(scene, set, x, y, layer, mode));
    s->SetFrame(frame);
    return s;
  }
  // The back buffer's row y from x, n pixels.
  std::vector<uint16_t> Row(int y, int x = 0, int n = 8) {
    return std::vector<uint16_t>(back().Row(y) + x, back().Row(y) + x + n);
  }

  ManualTimeSource clock{1'000'000};
  TickTimer ticks;
  PrecisionTimer precision;
  ImageSetCache cache;
  SpriteScene scene;
  RecordingHost host;
  RecordingTextPainter painter;
  std::vector<std::unique_ptr<ImageSet>> sets;
};
