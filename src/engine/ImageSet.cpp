/*
 * Draws, locks and paints the current frame of a set of surfaces. Each drawing call takes the
 * current frame as source and, as target, another set's current frame or, for nullptr, the
 * display's back buffer, then hands both to the blit routines. Lock and GetDC keep depth counters
 * so that nested calls share one session, and only the outermost release touches the surface. The
 * display is looked up on each use, through the scene when none was given, and a frame can only be
 * made once that display is created.
 */
#include "ImageSet.h"

#include "Blit.h"
#include "DisplayDevice.h"
#include "SpriteScene.h"

ImageSet::ImageSet(DisplayDevice* display) : m_pDisplay(display) {}

ImageSet::ImageSet(SpriteScene* scene, ImageSetCache& cache)
    : m_pDisplay(nullptr), m_pScene(scene), m_pCache(&cache) {}

ImageSet::~ImageSet() { Release(); }

void ImageSet::Release() {
  ClearFrames();
  m_fonts.clear();
}

void ImageSet::ClearFrames() {
  // An open painter session is ended before the frames it paints into are freed.
  if (m_nDcDepth > 0 && m_pDcPainter) m_pDcPainter->End();
  m_nDcDepth = 0;
  m_pDcPainter = nullptr;
  m_frames.clear();
  m_nFrame = 0;
  m_nLockDepth = 0;
  m_nLoadState = 0;
}

DisplayDevice* ImageSet::Display() const {
  if (m_pDisplay) return m_pDisplay;
  return m_pScene ? m_pScene->Display() : nullptr;
}

// --- frames ---

void ImageSet::SetFrame(int index) {
  if (index >= 0 && index < FrameCount()) m_nFrame = index;
}

EngineRect ImageSet::FrameRect() const {
  if (m_frames.empty()) return {};
  const Frame& f = *m_frames[size_t(m_nFrame)];
  return {0, 0, int32_t(f.width), int32_t(f.height)};
}

void ImageSet::SetClipRect(EngineRect rect) {
  if (m_frames.empty()) return;
  // Only left and top are clamped; right and bottom reach the surface as given.
  rect.left = std::max(rect.left, 0);
  rect.top = std::max(rect.top, 0);
  m_frames[size_t(m_nFrame)]->surface.SetClipRect(rect);
}

EngineRect ImageSet::ClipRect() const {
  return m_frames.empty() ? EngineRect{} : m_frames[size_t(m_nFrame)]->surface.ClipRect();
}

void ImageSet::SetColourKey(uint16_t key) {
  m_nKey = key;
  for (auto& f : m_frames) f->surface.SetColourKey(key);
}

const Surface16* ImageSet::AlphaSurface(int index) const {
  return index >= 0 && index < FrameCount() && m_frames[size_t(index)]->alphaSurface.IsValid()
             ? &m_frames[size_t(index)]->alphaSurface
             : nullptr;
}

const std::vector<uint16_t>* ImageSet::KeptPixels(int index) const {
  return index >= 0 && index < FrameCount() ? &m_frames[size_t(index)]->pixels : nullptr;
}

const std::vector<uint8_t>* ImageSet::KeptAlpha(int index) const {
  return index >= 0 && index < FrameCount() ? &m_frames[size_t(index)]->alpha : nullptr;
}

bool ImageSet::CreateFrameSurface(int width, int height, uint16_t key) {
  DisplayDevice* display = Display();
  if (!display || !display->IsCreated()) return false;
  // The set takes the display's layout, since the blits require equal formats on both sides.
  m_format = display->Format();
  auto frame = std::make_unique<Frame>();
  // On failure nothing is appended and the new frame is freed.
  if (!frame->surface.Create(width, height, m_format)) return false;
  frame->width = uint32_t(width);
  frame->height = uint32_t(height);
  frame->surface.SetColourKey(key);
  m_frames.push_back(std::move(frame));
  return true;
}

Surface16* ImageSet::TargetSurface(ImageSet* target) {
  if (!target) {
    DisplayDevice* display = Display();
    if (!display || !display->IsCreated()) return nullptr;
    target = &display->BackBuffer();
  }
  Surface16* s = target->CurrentSurface();
  // This also rejects drawing the back buffer onto itself; the callers then return -1.
  return s == CurrentSurface() ? nullptr : s;  // a frame never draws onto itself
}

// --- blits ---

int ImageSet::BlitToRect(ImageSet* target, const EngineRect& dest, const EngineRect* source) {
  Surface16* src = CurrentSurface();
  Surface16* dst = src ? TargetSurface(target) : nullptr;
  if (!src || !dst) return -1;
  // The stretch is clipped to the source frame's own clip rectangle, and by BlitStretch to the
  // target's bounds.
  BlitStretch(*dst, dest, src->ClipRect(), *src, source ? *source : FrameRect());
  return 0;
}

int ImageSet::BlitAtPoint(ImageSet* target, int x, int y, const EngineRect* source) {
  Surface16* src = CurrentSurface();
  Surface16* dst = src ? TargetSurface(target) : nullptr;
  if (!src || !dst) return -1;
  BlitAt(*dst, x, y, *src, source ? *source : FrameRect(), BlitKind::Copy);
  return 0;
}

int ImageSet::BlitKeyed(ImageSet* target, int x, int y, const EngineRect* source) {
  // The mode is checked first, so a plain-mode set returns 0 here even without frames.
  if (m_nDrawMode != MODE_KEYED && m_nDrawMode != MODE_BLEND) return 0;
  Surface16* src = CurrentSurface();
  Surface16* dst = src ? TargetSurface(target) : nullptr;
  if (!src || !dst) return -1;
  BlitAt(*dst, x, y, *src, source ? *source : FrameRect(),
         m_nDrawMode == MODE_KEYED ? BlitKind::Keyed : BlitKind::Blend);
  return 0;
}

int ImageSet::Draw(ImageSet* target, int x, int y, const EngineRect* source) {
  return m_nDrawMode == MODE_PLAIN ? BlitAtPoint(target, x, y, source) : BlitKeyed(target, x, y, source);
}

// --- memory and text ---

LockedPixels ImageSet::Lock() {
  Surface16* s = CurrentSurface();
  if (!s) return {};
  // Only a Lock that hands out memory is counted; an extra Unlock at depth 0 is ignored.
  ++m_nLockDepth;
  return {s->Bits(), s->Pitch(), s->Width(), s->Height()};
}

void ImageSet::Unlock() {
  if (m_nLockDepth == 0) return;
  if (--m_nLockDepth == 0 && CurrentSurface()) CurrentSurface()->Touch();  // written through the lock
}

TextPainter* ImageSet::GetDC() {
  // A nested request returns the painter already bound, without calling Begin again.
  if (m_nDcDepth > 0) {
    ++m_nDcDepth;
    return m_pDcPainter;
  }
  DisplayDevice* display = Display();
  Surface16* s = CurrentSurface();
  TextPainter* painter = display ? display->GetTextPainter() : nullptr;
  // Nothing is opened without a painter or a frame, so the depth stays 0 and a matching ReleaseDC
  // does nothing.
  if (!painter || !s) return nullptr;
  painter->Begin(*s);
  m_pDcPainter = painter;
  m_nDcDepth = 1;
  return painter;
}

void ImageSet::ReleaseDC() {
  if (m_nDcDepth == 0) return;
  if (--m_nDcDepth == 0) {
    m_pDcPainter->End();
    m_pDcPainter = nullptr;
    if (CurrentSurface()) CurrentSurface()->Touch();  // the painter wrote into the pixels
  }
}

SpriteFont* ImageSet::CreateFont(const char* face, int width, int height, int weight) {
  // The font stays in m_fonts until Release, so the pointer returned stays valid while frames are
  // replaced.
  m_fonts.push_back(
      std::make_unique<SpriteFont>(face && *face ? face : DEFAULT_FONT_FACE, width, height, weight));
  return m_fonts.back().get();
}

void ImageSet::DrawText(std::string_view text, int x, int y, ColorRef colour, const SpriteFont* font,
                        TextMemo* memo) {
  // Inside an open GetDC this reuses that session, and the ReleaseDC below only lowers the depth.
  TextPainter* painter = GetDC();
  if (!painter) return;
  if (memo)
    painter->DrawMemoText(x, y, text, colour, font, *memo);
  else
    painter->DrawText(x, y, text, colour, font);
  ReleaseDC();
}

void ImageSet::FillColour(uint16_t colour, const EngineRect* rect) {
  Surface16* s = CurrentSurface();
  if (s) s->Fill(colour, rect ? *rect : s->Bounds());
}
