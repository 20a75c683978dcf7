#pragma once
// A set of one or more frames (surfaces), loaded from a skin file or made by the display (the
// back buffer is a set of one frame). Sprites draw the set's current frame; the set is shared
// by every sprite that uses it, so a sprite selects its frame right before it draws.
//
// Draw modes: 1 plain copy (BlitAtPoint), 2 colour-keyed copy (BlitKeyed), 3 a 50 % blend with
// what is already on the target (BlitKeyed). A file with a colour key makes the set mode 2.
//
// Every frame keeps the pixels it was loaded with, so Restore() can refill its surface without
// reading the file again. Frames are kept at their nominal size; surfaces round up to 4.
//
// Texture sets (files named *.tvt) are loaded exactly like colour frames: the flag is kept, but
// there is no separate texture memory, so their frames are ordinary surfaces. Alpha planes
// (signature 0x555A) are kept in memory and also written, as grey pixels, to an alpha surface
// per frame; no blit reads them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "EngineRect.h"
#include "SpriteFont.h"
#include "Surface16.h"
#include "TextPainter.h"

class DisplayDevice;
class ImageSetCache;
class SpriteScene;
struct SkinImage;

// The first 8 bytes of the skin file the set was loaded from.
struct SkinHeader {
  uint16_t reserved = 0;
  uint16_t signature = 0;
  uint16_t frameCount = 0;
  uint16_t colourKey = 0;  // as in the file (5-5-5)
};

// What Lock() hands out: the current frame's memory with its pitch in bytes.
struct LockedPixels {
  uint16_t* bits = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
};

class ImageSet {
 public:
  static constexpr int16_t MODE_PLAIN = 1;
  static constexpr int16_t MODE_KEYED = 2;
  static constexpr int16_t MODE_BLEND = 3;
  static constexpr int LOAD_STATE_LOADED = 3;

  // Drawn on display (nullptr: none; such a set loads nothing), with no cache.
  explicit ImageSet(DisplayDevice* display = nullptr);
  // A set of cache, drawn on the display of scene (nullptr: none), looked up at each use (so a
  // set never keeps a display that the scene has released).
  ImageSet(SpriteScene* scene, ImageSetCache& cache);
  virtual ~ImageSet();
  ImageSet(const ImageSet&) = delete;
  ImageSet& operator=(const ImageSet&) = delete;

  // Frees frames, kept buffers and fonts; the name and the registration stay. (A new load
  // replaces the frames only: fonts made on the set stay valid across loads.)
  void Release();
  const std::string& Name() const { return m_szName; }
  void SetName(std::string name) { m_szName = std::move(name); }
  int32_t GetId() const { return m_nId; }
  void SetId(int32_t id) { m_nId = id; }

  // --- drawing the current frame; target nullptr = the display's back buffer ---
  // Results: 0 drawn (or clipped away), -1 no frame surface or no target.
  // Stretches source (nullptr: the whole frame) over dest. dest is clipped to this set's clip
  // rectangle of the current frame (not the target's): callers bound long stretches with it.
  int BlitToRect(ImageSet* target, const EngineRect& dest, const EngineRect* source);
  // Plain copy with its top-left at (x, y); source cut to the frame's clip rectangle, the
  // destination to the target's.
  int BlitAtPoint(ImageSet* target, int x, int y, const EngineRect* source);
  // Mode 2: as BlitAtPoint but skipping the colour key. Mode 3: 50 % blend into the target,
  // clipped to the target's bounds. Other modes draw nothing.
  int BlitKeyed(ImageSet* target, int x, int y, const EngineRect* source);
  // The routine of the draw mode: BlitAtPoint for mode 1, BlitKeyed otherwise.
  int Draw(ImageSet* target, int x, int y, const EngineRect* source);
  void SetDrawMode(int16_t mode) { m_nDrawMode = mode; }
  int16_t DrawMode() const { return m_nDrawMode; }

  // --- loading ---
  // Reads a skin file. A relative name is read from the current directory; when no such file
  // exists there, from the fallback folders of the set's cache. Fails without a created
  // display, or when the file is missing or malformed: the set then has no frames and is not
  // registered, so a later FindOrLoad of the name tries again. On success frame 0 is current
  // and the set is registered in its cache's list (once; a set of no cache stays unregistered).
  bool LoadFile(const std::string& name, int list);
  // The same from bytes in memory, without registration (the name decides the texture flag).
  bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& name);
  // Refills every frame surface of a loaded set from the kept pixels, making missing surfaces.
  // Sets not loaded from a file keep their pixels (software surfaces are never lost).
  void Restore();
  bool IsLoaded() const { return m_nLoadState == LOAD_STATE_LOADED; }
  bool IsTexture() const { return m_bTexture; }
  int List() const { return m_nList; }
  bool IsRegistered() const { return m_bRegistered; }
  // Called by the cache that registers the set: later loads resolve and register there.
  void MarkRegistered(int list, ImageSetCache* cache) {
    m_bRegistered = true;
    m_nList = list;
    m_pCache = cache;
  }
  ImageSetCache* Cache() const { return m_pCache; }
  const SkinHeader& Header() const { return m_header; }

  // --- frames ---
  int FrameCount() const { return int(m_frames.size()); }
  // Makes frame index current; ignored unless 0 <= index < FrameCount().
  void SetFrame(int index);
  int CurrentFrame() const { return m_nFrame; }
  // (0, 0, width, height) of the current frame; empty without frames.
  EngineRect FrameRect() const;
  // 0 for an index without a frame.
  int FrameOffsetX(int index) const { return HasFrame(index) ? m_frames[size_t(index)]->offsetX : 0; }
  int FrameOffsetY(int index) const { return HasFrame(index) ? m_frames[size_t(index)]->offsetY : 0; }
  int FrameHeight(int index) const { return HasFrame(index) ? int(m_frames[size_t(index)]->height) : 0; }
  // Clip rectangle of the current frame; negative left and top become 0.
  void SetClipRect(EngineRect rect);
  EngineRect ClipRect() const;
  // The colour key in the surfaces' layout, for every frame; 0 = none.
  void SetColourKey(uint16_t key);
  uint16_t ColourKey() const { return m_nKey; }
  // nullptr for an index without a frame (or a frame whose surface is gone).
  Surface16* FrameSurface(int index) {
    return HasFrame(index) && m_frames[size_t(index)]->surface.IsValid() ? &m_frames[size_t(index)]->surface
                                                                         : nullptr;
  }
  const Surface16* FrameSurface(int index) const { return const_cast<ImageSet*>(this)->FrameSurface(index); }
  const Surface16* AlphaSurface(int index) const;
  const std::vector<uint16_t>* KeptPixels(int index) const;
  const std::vector<uint8_t>* KeptAlpha(int index) const;
  // Appends a frame of width x height (surface rounded up to multiples of 4), clip rectangle
  // (0, 0, width, height), the key as its source colour key when not 0. False without display.
  bool CreateFrameSurface(int width, int height, uint16_t key);

  // --- memory and text on the current frame ---
  // Nested locks share one; Unlock of the outermost ends it. Empty without a frame.
  LockedPixels Lock();
  void Unlock();
  int LockDepth() const { return m_nLockDepth; }
  // Opens text painting on the current frame (nested requests share one); nullptr when the
  // display has no text painter. Every GetDC is matched by ReleaseDC.
  TextPainter* GetDC();
  void ReleaseDC();
  // A font owned by this set; face nullptr or "" is the default face.
  SpriteFont* CreateFont(const char* face, int width, int height, int weight);
  // memo: kept beside a text drawn again unchanged (see TextMemo); nullptr for a passing text.
  void DrawText(std::string_view text, int x, int y, ColorRef colour, const SpriteFont* font,
                TextMemo* memo = nullptr);
  // Fills rect (nullptr: the whole frame) of the current frame with a pixel of its layout.
  void FillColour(uint16_t colour, const EngineRect* rect);

  // The display given at construction, else its scene's (nullptr when none is made).
  // A set made on one display is drawn on that display only (surfaces of the same layout).
  DisplayDevice* Display() const;

 private:
  struct Frame {
    int16_t offsetX = 0, offsetY = 0;
    uint32_t width = 0, height = 0;
    std::vector<uint16_t> pixels;  // as read from the file
    std::vector<uint8_t> alpha;
    Surface16 surface;
    Surface16 alphaSurface;
  };

  void ClearFrames();
  bool BuildFrom(const SkinImage& image, const std::string& name);
  void FillSurfaces(Frame& frame) const;
  bool HasFrame(int index) const { return index >= 0 && index < FrameCount(); }
  Surface16* CurrentSurface() { return FrameSurface(m_nFrame); }
  Surface16* TargetSurface(ImageSet* target);

  DisplayDevice* m_pDisplay;
  SpriteScene* m_pScene = nullptr;
  ImageSetCache* m_pCache = nullptr;
  std::string m_szName;
  int32_t m_nId = 0;
  SkinHeader m_header;
  std::vector<std::unique_ptr<Frame>> m_frames;
  int m_nFrame = 0;
  int16_t m_nDrawMode = MODE_PLAIN;
  PixelFormat m_format = PixelFormat::RGB555;
  int m_nLockDepth = 0;
  int m_nDcDepth = 0;
  TextPainter* m_pDcPainter = nullptr;
  uint16_t m_nKey = 0;
  bool m_bTexture = false;
  int m_nLoadState = 0;
  int m_nList = 0;
  bool m_bRegistered = false;
  std::vector<std::unique_ptr<SpriteFont>> m_fonts;
};
