/*
 * Sprite placement, frame selection, mode-driven animation and drawing. Draw first calls Animate,
 * which steps the frame using the TickTimer singleton and m_nLastStep. It then runs the custom
 * draw routine, or blits the set's frame at the position plus the frame's offsets, stretched into
 * the destination rectangle or dimmed afterwards. The set holds a single current frame, so each
 * use pushes the sprite's 1-based frame onto it through SelectOwnFrame.
 */
#include "Sprite.h"

#include <algorithm>

#include "DisplayDevice.h"
#include "ImageSet.h"
#include "SpriteScene.h"
#include "Surface16.h"
#include "TickTimer.h"

namespace {
// Without a TickTimer, every time reading is 0.
int64_t TimerNow() {
  const TickTimer* timer = TickTimer::Instance();
  return timer ? timer->Now() : 0;
}
}  // namespace

bool Sprite::Attach(SpriteScene& scene, ImageSet* set, int x, int y, int layer, int16_t drawMode,
                    ImageSet* target) {
  m_pSet = set;
  m_pTarget = target;
  m_nKind = KIND_IMAGE;
  m_nX = x;
  m_nY = y;
  if (set) {
    // A keyed set forces keyed mode on the sprite and ignores drawMode. Otherwise the set's mode
    // is overwritten by this attach.
    if (set->DrawMode() == ImageSet::MODE_KEYED) {
      m_nDrawMode = ImageSet::MODE_KEYED;
    } else {
      set->SetDrawMode(drawMode);
      m_nDrawMode = drawMode;
    }
    m_nFrameCount = set->FrameCount();
  }
  // The fields above are set even when the scene refuses the layer.
  return scene.AddSprite(this, layer);
}

void Sprite::SetAnimation(int mode) {
  m_nAnimMode = mode;
  m_nLoops = 0;
  m_nDirection = 1;
  m_nLastStep = TimerNow();
  switch (mode) {
    case 1:
      m_nStartFrame = m_nFrame = 0;
      m_bAnimating = false;
      break;
    case 2:
      m_nStartFrame = m_nFrame = 1;
      m_bAnimating = false;
      break;
    case 6:
    case 7:
      // Each call with mode 6 or 7 lowers the count by one, never below 0. For example, 5 frames
      // become 4.
      m_nFrameCount = std::max(m_nFrameCount - 1, 0);
      [[fallthrough]];
    case 3:
    case 4:
    case 8:
      m_nStartFrame = m_nFrame = 1;
      m_bAnimating = true;
      break;
    default:
      m_bAnimating = false;
      break;
  }
}

void Sprite::SetFrame(int frame, int count) {
  if (count != 0) m_nFrameCount = count;
  // With a count of 4, frame -1 becomes 4 and frame 9 clamps to 4. A negative count leaves the
  // range 0..0.
  if (frame == -1) frame = m_nFrameCount;
  frame = std::clamp(frame, 0, std::max(m_nFrameCount, 0));
  if (count != 0) m_nStartFrame = frame;
  m_nFrame = frame;
  SelectOwnFrame();
}

void Sprite::MoveTo(int x, int y) {
  m_nX = x;
  m_nY = y;
  // Only an existing destination rectangle is moved; without one, just the position changes.
  if (m_dest) m_dest = OwnFrameRect().Offset(x, y);
}

void Sprite::FitDestToFrame() { m_dest = OwnFrameRect().Offset(m_nX, m_nY); }

void Sprite::SetLabel(std::string_view text, int dx, int dy, ColorRef colour, const SpriteFont* font) {
  m_szLabel = text;
  m_nLabelDx = dx;
  m_nLabelDy = dy;
  m_nLabelColour = colour;
  m_pLabelFont = font;
  m_labelMemo = TextMemo{};
}

void Sprite::SetStartDelay(int64_t ms) {
  m_nStartDelay = ms;
  m_nLastStep = TimerNow();
}

bool Sprite::SelectOwnFrame() const {
  // Frame 0, or a frame beyond the set's count, selects nothing, and the caller then draws
  // nothing.
  if (!m_pSet || m_nFrame < 1 || m_nFrame > m_pSet->FrameCount()) return false;
  m_pSet->SetFrame(m_nFrame - 1);
  return true;
}

EngineRect Sprite::OwnFrameRect() const {
  if (!m_pSet) return {};
  SelectOwnFrame();
  return m_pSet->FrameRect();
}

void Sprite::Step() {
  switch (m_nAnimMode) {
    case 3:
      // With count 4 and start 1, the frames run 1, 2, 3, then back to 1, so frame 4 is never
      // shown.
      if (++m_nFrame >= m_nFrameCount) m_nFrame = m_nStartFrame;
      break;
    case 4:
      if (++m_nFrame >= m_nFrameCount) {
        if (++m_nLoops < m_nLoopLimit) {
          m_nFrame = 1;
        } else {
          m_bAnimating = false;
          m_nFrame = m_nStartFrame;
        }
      }
      break;
    case 6:
      // Here the frame may reach the count itself. After mode 6 on a 5-frame set (count 4), the
      // frames run 1, 2, 3, 4, then back to 1.
      if (++m_nFrame > m_nFrameCount) m_nFrame = m_nStartFrame;
      break;
    case 7:
      if (++m_nFrame >= m_nFrameCount) m_bAnimating = false;
      break;
    case 8:
      if (m_nDirection > 0) {
        if (++m_nFrame >= m_nFrameCount) m_nDirection = -1;
      } else if (--m_nFrame <= 0) {
        m_bAnimating = false;
        m_nFrame = m_nStartFrame;
        m_nDirection = 1;
      }
      break;
    default:  // static modes do not step
      break;
  }
}

void Sprite::Animate() {
  const TickTimer* timer = TickTimer::Instance();
  if (!timer) return;
  if (m_bAnimating) {
    // At most one step per Draw, however much time has passed.
    if (timer->Elapsed(m_nLastStep, m_nStepDelay, true)) Step();
  } else if (m_nStartDelay > 0 && timer->Elapsed(m_nLastStep, m_nStartDelay, true)) {
    m_bAnimating = true;
  }
}

void Sprite::Draw() {
  Animate();
  if (m_drawRoutine) {
    m_drawRoutine(*this);
    return;
  }
  // The draw routine above runs even for an invisible sprite. Here, an invisible or frameless
  // sprite draws nothing.
  if (!m_bVisible || !SelectOwnFrame()) return;
  const int ox = m_pSet->FrameOffsetX(m_nFrame - 1), oy = m_pSet->FrameOffsetY(m_nFrame - 1);
  const EngineRect* source = m_source ? &*m_source : nullptr;
  if (m_dest) {
    m_pSet->BlitToRect(m_pTarget, m_dest->Offset(ox, oy), source);
    return;
  }
  m_pSet->Draw(m_pTarget, m_nX + ox, m_nY + oy, source);
  if (m_bDimmed) {
    const EngineRect frame = m_pSet->FrameRect();
    // The dimmed area has the size of the source part, or of the whole frame, placed where the
    // frame was drawn.
    const EngineRect part = source ? *source : EngineRect{0, 0, frame.Width(), frame.Height()};
    DimDrawn(EngineRect{0, 0, part.Width(), part.Height()}.Offset(m_nX + ox, m_nY + oy));
  }
}

void Sprite::DimDrawn(EngineRect rect) const {
  Surface16* surface = nullptr;
  if (m_pTarget) {
    surface = m_pTarget->FrameSurface(m_pTarget->CurrentFrame());
  } else if (DisplayDevice* display = m_pSet->Display(); display && display->IsCreated()) {
    surface = display->BackBuffer().FrameSurface(0);
  }
  if (!surface) return;
  // Clipping keeps the loop inside the surface's usable rows and columns.
  rect = rect.Intersect(surface->UsableClip());
  // Each channel shifted right by one: the top bit of the channel below must not spill in.
  const uint16_t keep = surface->Format() == PixelFormat::RGB565 ? 0x7BEF : 0x3DEF;
  for (int y = rect.top; y < rect.bottom; ++y) {
    uint16_t* row = surface->Row(y);
    for (int x = rect.left; x < rect.right; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & keep);
  }
}

void Sprite::DrawLabel() {
  if (!m_pSet || m_szLabel.empty()) return;
  ImageSet* target = m_pTarget;
  if (!target) {
    DisplayDevice* display = m_pSet->Display();
    if (!display || !display->IsCreated()) return;
    target = &display->BackBuffer();
  }
  // A label still draws at frame 0, or beyond the set's frames, but without frame offsets.
  const bool framed = m_nFrame >= 1 && m_nFrame <= m_pSet->FrameCount();
  const int ox = framed ? m_pSet->FrameOffsetX(m_nFrame - 1) : 0;
  const int oy = framed ? m_pSet->FrameOffsetY(m_nFrame - 1) : 0;
  target->DrawText(m_szLabel, m_nX + m_nLabelDx + ox, m_nY + m_nLabelDy + oy, m_nLabelColour, m_pLabelFont,
                   &m_labelMemo);
}
