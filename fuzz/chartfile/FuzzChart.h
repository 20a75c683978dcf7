#pragma once
// Shared by the chart fuzzers: one document for the whole run, the input written to a file
// (the readers read files), and a load through the real reader.

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"

struct FuzzChart {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  SilentPrompter prompter;
  NoSoundLibrary sound;
  InfoForm info;
  std::string path = "/tmp/beatdesk-fuzz-" + std::to_string(getpid());

  FuzzChart() { doc->CreateFirstDocument(); }
  ChartFileContext Context() { return ChartFileContext{prompter, sound, info, nullptr}; }
  void Write(const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  // After a load the model must be usable: every walk stays inside it.
  void Exercise() {
    doc->Recount();
    doc->ReleaseAllDisplayHandles();
  }
};
