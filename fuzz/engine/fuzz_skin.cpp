// Skin bytes of any shape: parsed, written back and parsed again (the same frames must come
// back), loaded into image sets on both pixel layouts, and every frame drawn in every mode,
// stretched and clipped, into small back buffers.
#include <cstdint>
#include <cstdlib>

#include "DisplayDevice.h"
#include "ImageSet.h"
#include "SkinFile.h"

namespace {

bool SameFrames(const SkinImage& a, const SkinImage& b) {
  if (a.frames.size() != b.frames.size() || a.colourKey != b.colourKey || a.signature != b.signature)
    return false;
  for (size_t i = 0; i < a.frames.size(); ++i) {
    const SkinFrame &x = a.frames[i], &y = b.frames[i];
    if (x.offsetX != y.offsetX || x.offsetY != y.offsetY || x.width != y.width || x.height != y.height ||
        x.pixels != y.pixels || x.alpha != y.alpha)
      return false;
  }
  return true;
}

void DrawEveryFrame(DisplayDevice& display, const uint8_t* data, size_t size, int salt) {
  ImageSet set(&display);
  if (!set.LoadFromMemory(data, size, size % 2 ? "f.tvt" : "f.tvs")) return;
  const int x = int(data[size / 2] % 80) - 20 + salt, y = int(data[size / 3] % 60) - 20;
  for (int f = 0; f < set.FrameCount() && f < 64; ++f) {
    set.SetFrame(f);
    for (int16_t mode = 1; mode <= 4; ++mode) {
      set.SetDrawMode(mode);
      set.Draw(nullptr, x, y, nullptr);
    }
    const EngineRect source{-3, 1, 5, 900};
    set.BlitAtPoint(nullptr, y, x, &source);
    set.SetClipRect({x, y, x + 40, y + 30});
    set.BlitToRect(nullptr, {x, y, x + 3 * salt + 1, y + 70}, nullptr);
    set.BlitToRect(nullptr, {x, y, x + 50, y + 2}, &source);
  }
  set.Restore();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static DisplayDevice wide, narrow;
  static const bool made = wide.Create(nullptr, 64, 48, PixelFormat::RGB555) == 0 &&
                           narrow.Create(nullptr, 61, 37, PixelFormat::RGB565) == 0;
  if (!made) std::abort();

  SkinImage image;
  if (ParseSkin(data, size, image)) {
    const std::vector<uint8_t> again = EncodeSkin(image);
    SkinImage reread;
    if (!ParseSkin(again.data(), again.size(), reread) || !SameFrames(image, reread)) std::abort();
  }
  DrawEveryFrame(wide, data, size, 1);
  DrawEveryFrame(narrow, data, size, 7);
  return 0;
}
