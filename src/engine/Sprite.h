#pragma once
// One drawable instance of an image set's frame, owned by the scene layer it is attached to.
//
// Frames are numbered from 1 here (frame f draws the set's frame f - 1); frame 0 draws nothing.
// The position is the frame's top-left before the frame's own offsets, which move the frame,
// its stretched rectangle and its label alike.
//
// Animation (SetAnimation), stepped in Draw() once more than the step delay has passed on the
// TickTimer singleton:
//   1, 2  static: 1 starts at frame 0 (nothing drawn), 2 at frame 1
//   3     frame + 1; at or past the frame count back to the start frame (loop)
//   4     frame + 1; at or past the count the loop counter grows; below the loop limit restart
//         at frame 1, else stop at the start frame
//   6     frame + 1; past the count back to the start frame
//   7     frame + 1; at or past the count stop (play once)
//   8     ping-pong: up to the count, down to 0, then stop at the start frame
// Setting mode 6 or 7 lowers the frame count by one. Modes 3..8 start at frame 1 animating;
// other values are static. A sprite that is not animating but has a start delay starts once the
// delay has passed since its last step (and again after each stop).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "EngineRect.h"
#include "TextPainter.h"

class ImageSet;
class SpriteFont;
class SpriteScene;

class Sprite {
 public:
  static constexpr int16_t KIND_IMAGE = 1;
  static constexpr int64_t DEFAULT_STEP_DELAY_MS = 30;

  Sprite() = default;
  virtual ~Sprite() = default;
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // Binds the sprite to set at (x, y), drawing onto target (nullptr = the back buffer), and
  // appends it to layer 0 or 1 of scene (the scene of the view it is drawn in), which then
  // owns it. A colour-keyed set
  // keeps mode 2 and the sprite takes it; otherwise the set's draw mode becomes drawMode (the
  // mode belongs to the set: the last attach wins). The frame count becomes the set's.
  // False when the layer is not 0 or 1: the caller still owns the sprite.
  bool Attach(SpriteScene& scene, ImageSet* set, int x, int y, int layer, int16_t drawMode,
              ImageSet* target = nullptr);

  void SetAnimation(int mode);
  // frame -1 is the last frame; a non-zero count also sets the frame count and makes frame the
  // start frame. The frame is clamped to 0..count and selected on the set.
  void SetFrame(int frame, int count = 0);
  void SetVisible(bool visible) { m_bVisible = visible; }
  // A dimmed sprite is drawn at half brightness over its frame's rectangle (the chart view marks
  // entries that will go with it). Ignored with a destination rectangle or a draw routine.
  void SetDimmed(bool dimmed) { m_bDimmed = dimmed; }
  bool IsDimmed() const { return m_bDimmed; }
  // A raised sprite of the background layer is drawn after the note layer, over the notes (the
  // chart view's cell numbers stay readable over a dense chart); its place in its layer's order
  // is kept among the raised ones.
  void SetRaised(bool raised) { m_bRaised = raised; }
  bool IsRaised() const { return m_bRaised; }
  // Also moves an existing destination rectangle: it becomes the frame's rectangle at (x, y).
  void MoveTo(int x, int y);
  // The part of the frame to draw (l, t, r, b in frame pixels).
  void SetSourceRect(int l, int t, int r, int b) { m_source = EngineRect{l, t, r, b}; }
  void ClearSourceRect() { m_source.reset(); }
  // With a destination rectangle the frame is stretched into it instead of drawn at (x, y).
  void FitDestToFrame();
  void SetDestRect(int l, int t, int r, int b) { m_dest = EngineRect{l, t, r, b}; }
  void ClearDestRect() { m_dest.reset(); }
  void SetLabel(std::string_view text, int dx, int dy, ColorRef colour, const SpriteFont* font);
  // Replaces the frame drawing in Draw(); it must not remove its own sprite from the scene.
  void SetDrawRoutine(std::function<void(Sprite&)> routine) { m_drawRoutine = std::move(routine); }
  void SetStepDelay(int64_t ms) { m_nStepDelay = ms; }
  // 0 = none. Counts from now.
  void SetStartDelay(int64_t ms);
  void SetLoopLimit(int limit) { m_nLoopLimit = limit; }

  // Steps the animation, then runs the draw routine, or draws the current frame when visible.
  void Draw();
  // Draws the label (when the sprite has a set and a non-empty label) on the target at
  // (x + dx, y + dy) moved by the frame's offsets.
  void DrawLabel();

  ImageSet* Set() const { return m_pSet; }
  ImageSet* Target() const { return m_pTarget; }
  int16_t Kind() const { return m_nKind; }
  int16_t DrawMode() const { return m_nDrawMode; }
  int X() const { return m_nX; }
  int Y() const { return m_nY; }
  const std::optional<EngineRect>& SourceRect() const { return m_source; }
  const std::optional<EngineRect>& DestRect() const { return m_dest; }
  const std::string& LabelText() const { return m_szLabel; }
  ColorRef LabelColour() const { return m_nLabelColour; }
  const SpriteFont* LabelFont() const { return m_pLabelFont; }
  int Frame() const { return m_nFrame; }
  int StartFrame() const { return m_nStartFrame; }
  int FrameCount() const { return m_nFrameCount; }
  int AnimationMode() const { return m_nAnimMode; }
  bool IsAnimating() const { return m_bAnimating; }
  bool IsVisible() const { return m_bVisible; }

 private:
  // Steps the animation when its delay has passed (or starts it after the start delay).
  void Animate();
  void Step();
  // Selects the sprite's own frame on the set when it has one; false when it has none.
  bool SelectOwnFrame() const;
  EngineRect OwnFrameRect() const;
  // Halves the brightness of rect on the surface drawn to.
  void DimDrawn(EngineRect rect) const;

  // What every frame reads comes first, so that a render touches few cache lines per sprite.
  ImageSet* m_pSet = nullptr;
  ImageSet* m_pTarget = nullptr;
  int m_nX = 0, m_nY = 0;
  int m_nFrame = 0;
  bool m_bVisible = true;
  bool m_bAnimating = false;
  bool m_bDimmed = false;
  bool m_bRaised = false;
  int16_t m_nKind = 0;
  int64_t m_nStartDelay = 0;
  std::optional<EngineRect> m_source;
  std::optional<EngineRect> m_dest;
  std::function<void(Sprite&)> m_drawRoutine;
  int16_t m_nDrawMode = 0;
  int m_nStartFrame = 0;
  int m_nFrameCount = 0;
  int64_t m_nLastStep = 0;
  int64_t m_nStepDelay = DEFAULT_STEP_DELAY_MS;
  int m_nLoopLimit = 0;
  int m_nLoops = 0;
  int m_nAnimMode = 0;
  int m_nDirection = 1;
  const SpriteFont* m_pLabelFont = nullptr;
  std::string m_szLabel;
  ColorRef m_nLabelColour = COLOR_UNSET;
  int m_nLabelDx = 0, m_nLabelDy = 0;
  TextMemo m_labelMemo;  // the painter's note on the label, emptied by every SetLabel
};
