/*
 * Creates the clocks, cache and scene, binding the cache to the scene once both exist; explicit
 * resets in the destructor fix the teardown order, cache first, scene last.
 */
#include "EngineSingletons.h"

#include "ImageSetCache.h"
#include "PrecisionTimer.h"
#include "SpriteScene.h"
#include "TickTimer.h"

EngineSingletons::EngineSingletons() {
  m_ticks = std::make_unique<TickTimer>(nullptr, TICK_TIMER_ID);
  m_precision = std::make_unique<PrecisionTimer>(nullptr, PRECISION_TIMER_ID);
  m_cache = std::make_unique<ImageSetCache>(IMAGE_SET_CACHE_ID);
  m_cache->SetFallbackFolders(DefaultSkinFolders());
  m_scene = std::make_unique<SpriteScene>();
  m_cache->SetScene(m_scene.get());
}

EngineSingletons::~EngineSingletons() {
  m_cache.reset();
  m_precision.reset();
  m_ticks.reset();
  m_scene.reset();
}
