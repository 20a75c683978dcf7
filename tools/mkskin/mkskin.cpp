// mkskin: writes a skin file from one picture per frame.
//
//   mkskin [--key COLOUR] [--alpha] -o OUT.tvs FRAME...
//
// FRAME is a picture file, optionally followed by @DX,DY: the frame's draw offset (added to
// every position the frame is drawn at). --key sets the colour key (0xNNNN in 5-5-5, or
// #RRGGBB); transparent pixels become the key. --alpha writes every frame's alpha plane.
// Exit status: 0 written, 1 a frame or the output failed, 2 usage.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "PngFrame.h"
#include "SkinFile.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: mkskin [--key 0xNNNN|#RRGGBB] [--alpha] -o OUT.tvs FRAME[@DX,DY]...\n");
  return 2;
}

// "path@dx,dy" -> path, dx, dy. A path without '@' has offset 0, 0.
bool SplitFrameArgument(const std::string& arg, std::string& path, int& dx, int& dy) {
  const size_t at = arg.rfind('@');
  path = arg.substr(0, at);
  dx = dy = 0;
  if (at == std::string::npos) return true;
  char tail = 0;
  return std::sscanf(arg.c_str() + at + 1, "%d,%d%c", &dx, &dy, &tail) == 2 && dx >= -32768 && dx <= 32767 &&
         dy >= -32768 && dy <= 32767;
}

}  // namespace

int main(int argc, char** argv) {
  SkinImage image;
  std::string out;
  bool alpha = false;
  int i = 1;
  for (; i < argc && argv[i][0] == '-'; ++i) {
    if (!std::strcmp(argv[i], "--alpha")) {
      alpha = true;
    } else if (!std::strcmp(argv[i], "--key") && i + 1 < argc) {
      if (!ParseKeyColour(argv[++i], image.colourKey)) return Usage();
    } else if (!std::strcmp(argv[i], "-o") && i + 1 < argc) {
      out = argv[++i];
    } else {
      return Usage();
    }
  }
  if (out.empty() || i == argc || argc - i > 0xFFFF) return Usage();
  image.signature = alpha ? SKIN_SIGNATURE_ALPHA : SKIN_SIGNATURE_COLOUR;
  for (; i < argc; ++i) {
    std::string path, error;
    int dx, dy;
    if (!SplitFrameArgument(argv[i], path, dx, dy)) return Usage();
    SkinFrame frame;
    if (!ReadPngFrame(path, image.colourKey, alpha, frame, error)) {
      std::fprintf(stderr, "mkskin: %s\n", error.c_str());
      return 1;
    }
    frame.offsetX = int16_t(dx);
    frame.offsetY = int16_t(dy);
    image.frames.push_back(std::move(frame));
  }
  const std::vector<uint8_t> bytes = EncodeSkin(image);
  std::ofstream file(out, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!file.flush()) {
    std::fprintf(stderr, "mkskin: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %zu frames, %zu bytes\n", out.c_str(), image.frames.size(), bytes.size());
  return 0;
}
