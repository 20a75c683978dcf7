#pragma once
// A sprite scene: one view's display and two layers of sprites. Every view has a scene of its
// own (the chart view's is made by the shell); sprites and image sets reach the scene they
// belong to, never a process-wide one. Layer 0 (background: columns,
// grid lines, cell numbers) is drawn before layer 1 (notes); within a layer sprites are drawn in
// the order they were added. Raised sprites of layer 0 (Sprite::SetRaised) are drawn last, over
// the notes.
//
// The scene owns every sprite in its layers: removing a sprite destroys it. Removal is O(1) and
// keeps the order of the others (a removed sprite leaves a hole that is closed later), so the
// view can release thousands of note sprites at once.

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "DisplayDevice.h"
#include "EngineObject.h"

class Sprite;

class SpriteScene : public EngineObject {
 public:
  static constexpr int LAYER_BACKGROUND = 0;
  static constexpr int LAYER_NOTES = 1;
  static constexpr int LAYER_COUNT = 2;

  explicit SpriteScene(int32_t id = 0);
  ~SpriteScene() override;

  // Stores id and makes the display with a width x height back buffer bound to host. 1 done;
  // 0 when the display cannot be made or was already made by an earlier SetUp.
  int SetUp(DisplayHost* host, int32_t id, int width, int height, PixelFormat format = PixelFormat::RGB555);
  // nullptr before SetUp.
  DisplayDevice* Display() { return m_pDisplay.get(); }

  // Appends sprite to layer 0 or 1 and takes ownership. False (ownership stays with the caller)
  // for another layer or a sprite that is already in the scene.
  bool AddSprite(Sprite* sprite, int layer);
  // Destroys the sprite of slot when it is in layer, and nulls slot; nothing when it is absent
  // (the pointer is only compared, never followed, so a stale slot is harmless).
  void RemoveSprite(Sprite*& slot, int layer);
  // Destroys every sprite of layer.
  void ClearLayer(int layer);

  // One frame: without a created display or a host, nothing. Otherwise clears the client area
  // of the back buffer to 0, draws every visible sprite of layer 0 then layer 1 (and its label
  // when the label gate allows), and presents (frame-rate read-out, hand-off to the host).
  // Draw routines may add sprites (drawn in the same frame when they land in a later place) and
  // remove others, but not their own.
  void Render();
  void Update() override { Render(); }
  // Clears layer 1, then layer 0, and releases the display.
  void Release() override;

  // Asked once per frame whether labels are drawn (the view: not playing and note info on).
  // Without a gate labels are drawn.
  void SetLabelGate(std::function<bool()> gate) { m_labelGate = std::move(gate); }

  size_t SpriteCount(int layer) const;
  // The sprites of layer in drawing order.
  std::vector<Sprite*> Sprites(int layer) const;
  bool Contains(const Sprite* sprite, int layer) const;

 private:
  struct Layer {
    std::vector<Sprite*> entries;  // nullptr = a removed sprite's hole
    std::unordered_map<const Sprite*, size_t> index;
    size_t holes = 0;
  };
  Layer* LayerAt(int layer);
  void Compact(Layer& layer);

  std::unique_ptr<DisplayDevice> m_pDisplay;
  Layer m_layers[LAYER_COUNT];
  std::function<bool()> m_labelGate;
  bool m_bRendering = false;
};
