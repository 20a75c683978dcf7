#pragma once
// The chart's way to drop a note sprite: the scene's note layer.

#include "ChartObserver.h"

class SpriteScene;

class SceneNoteLayer : public NoteSpriteLayer {
 public:
  explicit SceneNoteLayer(SpriteScene& scene) : m_scene(scene) {}
  // Destroys the sprite when it is in the note layer; the handle is nulled either way.
  void RemoveNoteSprite(DisplayHandle& handle) override;

 private:
  SpriteScene& m_scene;
};
