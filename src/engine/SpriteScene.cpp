/*
 * Keeps each layer as a vector in insertion order plus a map from sprite to its slot, so a removal
 * nulls one slot instead of shifting the sprites after it. Holes are closed by Compact, which
 * keeps the order of the survivors. RemoveSprite compacts only outside Render, because Render
 * walks the vectors by index. Render draws in three passes: the background's unraised sprites, the
 * notes' unraised sprites, then the background's raised sprites over the notes. It compacts
 * afterwards.
 */
#include "SpriteScene.h"

#include "Sprite.h"

SpriteScene::SpriteScene(int32_t id) : EngineObject(id) {}

SpriteScene::~SpriteScene() { Release(); }

int SpriteScene::SetUp(DisplayHost* host, int32_t id, int width, int height, PixelFormat format) {
  m_nId = id;
  // An existing display is kept and 0 returned, but the new id is stored anyway.
  if (m_pDisplay) return 0;
  auto display = std::make_unique<DisplayDevice>();
  if (display->Create(host, width, height, format) != 0) return 0;
  m_pDisplay = std::move(display);
  return 1;
}

SpriteScene::Layer* SpriteScene::LayerAt(int layer) {
  return layer >= 0 && layer < LAYER_COUNT ? &m_layers[layer] : nullptr;
}

bool SpriteScene::AddSprite(Sprite* sprite, int layer) {
  Layer* l = LayerAt(layer);
  // The sprite is looked up in both layers, so it is held at most once in the whole scene.
  if (!l || !sprite || Contains(sprite, 0) || Contains(sprite, 1)) return false;
  // size() before push_back is the slot the sprite is about to take.
  l->index.emplace(sprite, l->entries.size());
  l->entries.push_back(sprite);
  return true;
}

void SpriteScene::RemoveSprite(Sprite*& slot, int layer) {
  Layer* l = LayerAt(layer);
  if (!l || !slot) return;
  const auto it = l->index.find(slot);
  if (it == l->index.end()) return;
  l->entries[it->second] = nullptr;
  l->index.erase(it);
  ++l->holes;
  delete slot;
  slot = nullptr;
  // Example: 100 entries with 65 holes pass both tests (65 > 64, 130 > 100) and are compacted.
  // During Render this waits for the compaction at the end of the frame.
  if (!m_bRendering && l->holes > 64 && l->holes * 2 > l->entries.size()) Compact(*l);
}

void SpriteScene::Compact(Layer& layer) {
  size_t kept = 0;
  for (Sprite* s : layer.entries) {
    if (!s) continue;
    // kept never passes the read position, so each write goes to a slot already read.
    layer.index[s] = kept;
    layer.entries[kept++] = s;
  }
  layer.entries.resize(kept);
  layer.holes = 0;
}

void SpriteScene::ClearLayer(int layer) {
  Layer* l = LayerAt(layer);
  if (!l) return;
  // The vector is detached before any delete, so the layer is already empty while its sprites are
  // destroyed.
  std::vector<Sprite*> doomed;
  doomed.swap(l->entries);
  l->index.clear();
  l->holes = 0;
  for (Sprite* s : doomed) delete s;
}

void SpriteScene::Render() {
  DisplayDevice* display = m_pDisplay.get();
  if (!display || !display->IsCreated() || !display->Host()) return;
  ImageSet& back = display->BackBuffer();
  back.SetFrame(0);
  const EngineRect client = display->ClientArea();
  back.FillColour(0, &client);
  // The gate is asked once, before drawing, and holds for the whole frame.
  const bool labels = !m_labelGate || m_labelGate();
  m_bRendering = true;
  // By index: a draw routine may add sprites (which may move the array).
  auto pass = [labels](Layer& layer, bool raised) {
    for (size_t i = 0; i < layer.entries.size(); ++i) {
      Sprite* s = layer.entries[i];
      if (!s || !s->IsVisible() || s->IsRaised() != raised) continue;
      s->Draw();
      if (labels) s->DrawLabel();
    }
  };
  pass(m_layers[LAYER_BACKGROUND], false);
  pass(m_layers[LAYER_NOTES], false);
  pass(m_layers[LAYER_BACKGROUND], true);
  m_bRendering = false;
  // There is no floor of 64 here: 3 holes among 5 entries are enough to compact.
  for (Layer& layer : m_layers)
    if (layer.holes * 2 > layer.entries.size()) Compact(layer);
  display->Present();
}

void SpriteScene::Release() {
  ClearLayer(LAYER_NOTES);
  ClearLayer(LAYER_BACKGROUND);
  m_pDisplay.reset();
}

size_t SpriteScene::SpriteCount(int layer) const {
  // The index holds only live sprites, so holes are not counted.
  return layer >= 0 && layer < LAYER_COUNT ? m_layers[layer].index.size() : 0;
}

std::vector<Sprite*> SpriteScene::Sprites(int layer) const {
  std::vector<Sprite*> out;
  if (layer < 0 || layer >= LAYER_COUNT) return out;
  for (Sprite* s : m_layers[layer].entries)
    if (s) out.push_back(s);
  return out;
}

bool SpriteScene::Contains(const Sprite* sprite, int layer) const {
  return layer >= 0 && layer < LAYER_COUNT && m_layers[layer].index.count(sprite) != 0;
}
