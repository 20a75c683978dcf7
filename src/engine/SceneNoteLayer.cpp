/*
 * Forwards note-sprite removal to the scene's note layer, then clears the handle.
 */
#include "SceneNoteLayer.h"

#include "Sprite.h"
#include "SpriteScene.h"

void SceneNoteLayer::RemoveNoteSprite(DisplayHandle& handle) {
  m_scene.RemoveSprite(handle, SpriteScene::LAYER_NOTES);
  handle = nullptr;
}
