// Loading an image set from skin bytes, and refilling its surfaces from the kept pixels.
#include <filesystem>

#include "DisplayDevice.h"
#include "ImageSet.h"
#include "ImageSetCache.h"
#include "RawFile.h"
#include "SkinFile.h"

namespace {

// Bytes of the whole file, or false when it cannot be read or is larger than any skin can be.
bool ReadSkinBytes(const std::string& path, std::vector<uint8_t>& bytes) {
  RawFile file;
  if (!file.OpenRead(path)) return false;
  const uint64_t size = file.Size();
  // The largest file ParseSkin could accept: the frame-data cap, plus the header, plus a table of
  // 65535 entries (the count is a u16). Anything outside this range is refused before any memory
  // is allocated.
  constexpr uint64_t kLargest =
      SKIN_MAX_FRAME_DATA_BYTES + SKIN_HEADER_BYTES + 0xFFFFull * SKIN_FRAME_ENTRY_BYTES;
  bool ok = size >= SKIN_HEADER_BYTES && size <= kLargest;
  if (ok) {
    bytes.resize(size_t(size));
    ok = file.Read(bytes.data(), bytes.size()) == bytes.size();
  }
  file.Close();
  return ok;
}

// Returns the text after the last dot, or an empty string when there is no dot or the dot lies in
// a folder part. For example, "skins.v2/Grid" gives "" and "Grid.tvt" gives "tvt".
std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  const size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return name.substr(dot + 1);
}

}  // namespace

bool ImageSet::LoadFile(const std::string& name, int list) {
  DisplayDevice* display = Display();
  // Without a created display, nothing changes, not even the stored name or list.
  if (!display || !display->IsCreated()) return false;
  m_nList = list;
  m_szName = name;
  ImageSetCache* cache = m_pCache;
  // Only the file read uses the resolved fallback path. m_szName keeps name as given, so cache
  // lookups match the requested name.
  const std::string path = cache ? cache->ResolvePath(name) : name;
  std::vector<uint8_t> bytes;
  SkinImage image;
  // A read or parse failure drops the current frames, so a failed reload leaves the set empty
  // rather than holding the old frames.
  if (!ReadSkinBytes(path, bytes) || !ParseSkin(bytes.data(), bytes.size(), image)) {
    ClearFrames();
    return false;
  }
  if (!BuildFrom(image, name)) return false;
  // The set registers only after a successful build, and only while it is still unregistered. A
  // failed load therefore stays out of the lists.
  if (!m_bRegistered && cache) cache->Register(this, list);
  return true;
}

// Unlike LoadFile, this neither records a list nor registers with the cache. The display check
// happens inside BuildFrom.
bool ImageSet::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name) {
  SkinImage image;
  if (!ParseSkin(data, size, image)) {
    ClearFrames();
    return false;
  }
  m_szName = name;
  return BuildFrom(image, name);
}

bool ImageSet::BuildFrom(const SkinImage& image, const std::string& name) {
  ClearFrames();
  DisplayDevice* display = Display();
  if (!display || !display->IsCreated()) return false;
  m_format = display->Format();
  m_header = {image.reserved, image.signature, uint16_t(image.frames.size()), image.colourKey};
  // The comparison is case-sensitive: only a lowercase "tvt" extension marks a texture set.
  m_bTexture = Extension(name) == "tvt";
  uint16_t key = 0;
  // A key of 0 leaves the draw mode as it was. A non-zero key switches to keyed mode and is
  // converted like the pixels, so it matches them. For example, in 5-6-5, 0x7C1F becomes 0xF81F.
  if (image.colourKey != 0) {
    m_nDrawMode = MODE_KEYED;
    key = SkinPixelTo(m_format, image.colourKey);
  }
  m_nKey = key;
  for (const SkinFrame& sf : image.frames) {
    if (!CreateFrameSurface(sf.width, sf.height, key)) {
      ClearFrames();
      return false;
    }
    // The new frame is taken as the last one in m_frames. The skin's offsets, pixels and alpha are
    // kept on it, so FillSurfaces can rebuild its surfaces later.
    Frame& f = *m_frames.back();
    f.offsetX = sf.offsetX;
    f.offsetY = sf.offsetY;
    f.pixels = sf.pixels;
    f.alpha = sf.alpha;
    FillSurfaces(f);
  }
  m_nFrame = 0;
  m_nLoadState = LOAD_STATE_LOADED;
  return true;
}

// Surfaces are created only when missing, so a refill reuses them. Each kept pixel row, width
// apart, is converted into the display's layout. An alpha plane, if present, goes as grey into a
// second surface.
void ImageSet::FillSurfaces(Frame& f) const {
  const int w = int(f.width), h = int(f.height);
  if (!f.surface.IsValid()) {
    f.surface.Create(w, h, m_format);
    f.surface.SetColourKey(m_nKey);
  }
  for (int y = 0; y < h; ++y) {
    const uint16_t* from = f.pixels.data() + size_t(y) * size_t(w);
    uint16_t* to = f.surface.Row(y);
    for (int x = 0; x < w; ++x) to[x] = SkinPixelTo(m_format, from[x]);
  }
  if (f.alpha.empty()) return;
  if (!f.alphaSurface.IsValid()) f.alphaSurface.Create(w, h, m_format);
  for (int y = 0; y < h; ++y) {
    const uint8_t* from = f.alpha.data() + size_t(y) * size_t(w);
    uint16_t* to = f.alphaSurface.Row(y);
    for (int x = 0; x < w; ++x) to[x] = AlphaAsGrey(m_format, from[x]);
  }
}

// Does nothing unless the set is loaded. Rewrites every frame's surfaces from the pixels kept at
// load, without reading the file again.
void ImageSet::Restore() {
  if (!IsLoaded()) return;
  for (auto& f : m_frames) FillSurfaces(*f);
}
