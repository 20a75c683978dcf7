#pragma once
// The engine objects that the main frame (or a headless view) owns: the two clocks, which are
// process-wide (reachable through their Instance() accessors while they live), and the chart
// view's own sprite scene and image-set cache, which are not: the view is given them, binds the
// cache to the scene, and its sprites and image sets reach only these. Another view makes a
// pair of its own. They are made before anything draws and destroyed in a fixed order when the
// main window goes: the cache first (its image sets are referenced by sprites, which the scene
// destroys last but never draws again), then the clocks, then the scene.

#include <memory>

class ImageSetCache;
class PrecisionTimer;
class SpriteScene;
class TickTimer;

class EngineSingletons {
 public:
  static constexpr int TICK_TIMER_ID = 0x10000000;
  static constexpr int PRECISION_TIMER_ID = 0x20000000;
  static constexpr int IMAGE_SET_CACHE_ID = 0x30000000;

  // Creates, in this order, the TickTimer, the PrecisionTimer, the chart view's ImageSetCache
  // (with the default skin folders as fallback) and its SpriteScene, the cache bound to the scene.
  EngineSingletons();
  // Deletes the ImageSetCache, the PrecisionTimer, the TickTimer and the SpriteScene, in this order.
  ~EngineSingletons();
  EngineSingletons(const EngineSingletons&) = delete;
  EngineSingletons& operator=(const EngineSingletons&) = delete;

  TickTimer& Ticks() { return *m_ticks; }
  PrecisionTimer& Precision() { return *m_precision; }
  ImageSetCache& Cache() { return *m_cache; }
  SpriteScene& Scene() { return *m_scene; }

 private:
  std::unique_ptr<TickTimer> m_ticks;
  std::unique_ptr<PrecisionTimer> m_precision;
  std::unique_ptr<ImageSetCache> m_cache;
  std::unique_ptr<SpriteScene> m_scene;
};
