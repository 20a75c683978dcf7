#pragma once
// An editor's document with its sample side, headless: what the tests of saving and loading a
// chart together with its sound library work on.

#include <memory>
#include <sstream>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundWorkspace.h"

struct SoundEditor {
  std::unique_ptr<CBeatDeskDoc> doc = std::make_unique<CBeatDeskDoc>();
  ScriptedPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound{prompter, std::make_unique<RecordingAudioBackend>(), out};
  InfoForm info;
  ChartFileContext ctx{prompter, sound.Library(), info, nullptr};

  SoundEditor() { doc->CreateFirstDocument(); }

  // The information page filled in as the pre-save check wants it, each field reaching the
  // header as it is typed.
  void FillInfo() {
    info = InfoForm{"Song", "Artist", "Maker", 2, "1", "150", "", "", "", "2.95", "1.0"};
    info.StoreFields(doc->m_header);
  }
  // One note in `cell`, in the first lane, that plays W-slot 2; the header counts it.
  void PutOneNote(int cell) {
    CellChannel& lane = doc->MutableChart().MutableRecord(0, RecordIndex(cell, 2));
    lane.division = 1;
    lane.ticks[0] = 3;
    doc->m_header.SetNoteCount(0, 1);
    doc->m_header.SetEventCount(0, 1);
  }
};
