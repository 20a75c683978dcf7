// Builds the demo chart of data/demo through the editor's own model and chart writer:
// a short groove in three levels with a tempo change, a shortened cell and long notes.
//
//   mkdemo OUT.tvn

#include <cstdio>
#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"

namespace {

struct PrintingPrompter : Prompter {
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

// Sample numbers of the demo's sounds (W-slots 0..5 hold them when the library is made).
enum Sample : NoteWord { KICK = 1, SNARE = 2, HAT = 3, BASS = 4, LEAD = 5, PAD = 6 };

void Put(CBeatDeskDoc& doc, int cell, int channel, int tick, NoteWord word) {
  doc.PutNote(RecordIndex(cell, channel), tick, word, nullptr);
}

// One level: `density` 1 (easy) .. 3 (hard) adds lanes and subdivisions.
void WriteLevel(CBeatDeskDoc& doc, int density) {
  doc.m_nMainGrid = 0;  // every tick of the demo lies on the 1/16 grid
  const int cells = 16;
  for (int cell = 0; cell < cells; ++cell) {
    for (int beat = 0; beat < 4; ++beat) {
      const int t = beat * 48;
      Put(doc, cell, 9, t, HAT);                           // background hats on every beat
      Put(doc, cell, beat % 2 == 0 ? 2 : 4, t, beat % 2 == 0 ? KICK : SNARE);
      if (density >= 2) Put(doc, cell, 6 + (beat + cell) % 3, t + 24, HAT);
      if (density >= 3) Put(doc, cell, 3 + (cell + beat) % 5, t + 12, LEAD);
    }
    Put(doc, cell, 10, 0, BASS);
  }
  // A long note over two cells on the middle lane.
  Put(doc, 4, 5, 96, WithNoteKind(PAD, NOTE_KIND_LONG_START));
  Put(doc, 6, 5, 0, WithNoteKind(PAD, NOTE_KIND_LONG_END));
  // Cell 7 is three quarters long; the tempo rises at cell 8.
  doc.PutValue(RecordIndex(7, CHANNEL_BEAT_FRACTION), 0, 0.75f, nullptr);
  doc.PutValue(RecordIndex(8, CHANNEL_BPM), 0, 150.0f, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdemo OUT.tvn\n");
    return 2;
  }
  auto doc = std::make_unique<CBeatDeskDoc>();
  doc->CreateFirstDocument();
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc->m_nLevel = level;
    WriteLevel(*doc, level + 1);
    doc->SetLevelNumber(static_cast<uint16_t>(3 + 3 * level));
  }
  doc->m_nLevel = 0;
  doc->m_header.SetBpm(136.0f);
  doc->Recount();

  PrintingPrompter prompter;
  NoSoundLibrary noSound;
  InfoForm info;
  info.Reset(*doc);
  info.title = "BeatDesk Demo";
  info.artist = "BeatDesk";
  info.editor = "BeatDesk";
  info.genre = 3;
  info.songId = "1";
  info.bpm = "136";
  info.fileVersion = "1.00";
  ChartFileContext ctx{prompter, noSound, info, nullptr};
  return SaveChart(*doc, argv[1], false, ctx) ? 0 : 1;
}
