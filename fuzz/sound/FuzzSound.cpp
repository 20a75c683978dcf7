#include "FuzzSound.h"

#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "CBeatDeskDoc.h"
#include "Prompter.h"
#include "RecordingAudioBackend.h"
#include "SoundWorkspace.h"

CBeatDeskDoc& FuzzDocument() {
  static CBeatDeskDoc doc;
  return doc;
}

SoundWorkspace& FuzzSound() {
  static SilentPrompter prompter;
  static std::ostringstream out;
  static SoundWorkspace sound(FuzzDocument(), prompter, std::make_unique<RecordingAudioBackend>(), out);
  out.str(std::string());
  return sound;
}

std::string FuzzFile(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = "/tmp/beatdesk-fuzz-" + std::to_string(::getpid()) + "-" + name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  return path;
}
