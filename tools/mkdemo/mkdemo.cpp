// Builds the demo of data/demo through the editor's own model, sample catalogue, sound library
// writer and chart writer: a short groove in three levels with a tempo change, a shortened cell
// and long notes, playing drum hits and tones that are synthesized here.
//
//   mkdemo OUT_DIR
//
// writes OUT_DIR/samples/*.wav (the sources), OUT_DIR/demo.tvn and its library OUT_DIR/demo.tvm.
// The sample path list that a save also writes names the sources by absolute path, which is
// good on this machine only: it is removed, so the editor reads the samples from the library.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "DifficultyAnalysis.h"
#include "AtomicFile.h"
#include "InfoForm.h"
#include "NoteEncoding.h"
#include "PathListFile.h"
#include "Prompter.h"
#include "RecordingAudioBackend.h"
#include "SampleBank.h"
#include "SampleCatalogues.h"
#include "SoundLibrary.h"
#include "Synth.h"
#include "TextCodec.h"

namespace {

struct PrintingPrompter : Prompter {
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon) override {
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
  }
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};

// Sample numbers of the demo's sounds: W-slot n - 1 holds sample n.
enum Sample : NoteWord { KICK = 1, SNARE, HAT, BASS, LEAD_C, PAD, LEAD_E, LEAD_G };

struct SampleSource {
  Sample sample;
  const char* file;
  std::vector<int16_t> (*make)();
};
const SampleSource SOURCES[] = {
    {KICK, "kick.wav", Kick},
    {SNARE, "snare.wav", Snare},
    {HAT, "hihat.wav", HiHat},
    {BASS, "bass.wav", [] { return Bass(55.0); }},
    {LEAD_C, "lead_c.wav", [] { return Lead(523.25); }},
    {PAD, "pad.wav", [] { return Pad(220.0); }},
    {LEAD_E, "lead_e.wav", [] { return Lead(659.25); }},
    {LEAD_G, "lead_g.wav", [] { return Lead(783.99); }},
};

void Put(CBeatDeskDoc& doc, int cell, int channel, int tick, NoteWord word) {
  doc.PutNote(RecordIndex(cell, channel), tick, word);
}

// One level: `density` 1 (easy) .. 3 (hard) adds lanes and subdivisions.
void WriteLevel(CBeatDeskDoc& doc, int density) {
  const NoteWord melody[] = {LEAD_C, LEAD_E, LEAD_G, LEAD_E};
  const int cells = 16;
  // A long note over two cells on the middle lane: the lane stays free under it.
  Put(doc, 4, 5, 96, WithNoteKind(PAD, NOTE_KIND_LONG_START));
  Put(doc, 6, 5, 0, WithNoteKind(PAD, NOTE_KIND_LONG_END));
  auto free = [&](int cell, int channel, int tick) {
    int startIndex = 0, startTick = 0;
    return !doc.InLongNoteBody(RecordIndex(cell, channel), tick, startIndex, startTick);
  };
  for (int cell = 0; cell < cells; ++cell) {
    for (int beat = 0; beat < 4; ++beat) {
      const int t = beat * 48;
      // Hats in the background, quieter on the off-beats and panned a little to the right.
      Put(doc, cell, 9, t, HAT);
      Put(doc, cell, 10, t + 24, WithPanChoice(WithVolumeChoice(HAT, 6), 10));
      Put(doc, cell, beat % 2 == 0 ? 2 : 4, t, beat % 2 == 0 ? KICK : SNARE);
      if (density >= 2) Put(doc, cell, 6 + (beat + cell) % 3, t + 24, melody[(beat + cell) % 4]);
      if (density >= 3 && free(cell, 3 + (cell + beat) % 5, t + 12)) Put(doc, cell, 3 + (cell + beat) % 5, t + 12, HAT);
    }
    Put(doc, cell, 11, 0, BASS);
    Put(doc, cell, 11, 96, WithVolumeChoice(BASS, 3));
  }
  // Cell 7 is three quarters long; the tempo rises at cell 8.
  doc.PutValue(RecordIndex(7, CHANNEL_BEAT_FRACTION), 0, 0.75f);
  doc.PutValue(RecordIndex(8, CHANNEL_BPM), 0, 150.0f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mkdemo OUT_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path out = fs::absolute(argv[1]);
  std::error_code ec;
  fs::create_directories(out / "samples", ec);

  auto doc = std::make_unique<CBeatDeskDoc>();
  doc->CreateFirstDocument();
  EditorState editor;
  editor.m_nMainGrid = 0;  // 1/16: every tick of the demo lies on it
  doc->SetEditorState(&editor);
  PrintingPrompter prompter;
  SampleBank bank(std::make_unique<RecordingAudioBackend>(), std::cout);
  bank.Initialize();
  SampleCatalogues catalogues(bank, prompter);
  SoundLibrary library(catalogues, prompter);
  library.SetReportFolder(out.string());

  for (const SampleSource& s : SOURCES) {
    const std::string path = (out / "samples" / s.file).string();
    if (!WriteWave(path, s.make()) || !catalogues.RegisterWav(static_cast<int>(s.sample) - 1, path)) {
      std::fprintf(stderr, "mkdemo: cannot make %s\n", path.c_str());
      return 1;
    }
  }

  for (int level = 0; level < LEVEL_COUNT; ++level) {
    doc->m_nLevel = level;
    WriteLevel(*doc, level + 1);
  }
  doc->m_nLevel = 0;

  InfoForm info;
  info.Reset(*doc);
  info.title = Utf8ToCp949("BeatDesk 데모");
  info.artist = "BeatDesk";
  info.editor = Utf8ToCp949("비트데스크");
  info.genre = 3;
  info.songId = "1";
  info.bpm = "136";
  info.fileVersion = "1.00";
  info.StoreFields(doc->m_header);  // as typed into the information page
  doc->Recount();
  // The level numbers, as a save from the editor rates them.
  ApplyLevelNumbers(RateChart(doc->GetChart(), RateParams{}), doc->MutableChart().m_header);
  ChartFileContext ctx{prompter, library, info, nullptr};
  if (!SaveChart(*doc, (out / "demo.tvn").string(), true, ctx)) return 1;
  fs::remove(out / "NoPath.inf", ec);
  // The path list names the shipped sample files relative to the chart (the save wrote this
  // folder's absolute paths), so that a save of the demo finds every source wherever it lies.
  std::vector<PathListRow> rows;
  for (const SampleSource& s : SOURCES) {
    const size_t slot = static_cast<size_t>(s.sample) - 1;
    if (rows.size() <= slot) rows.resize(slot + 1);
    rows[slot] = {true, catalogues.Wav().Row(static_cast<int>(slot)), catalogues.Wav().Name(static_cast<int>(slot)),
                  std::string("samples/") + s.file};
  }
  const PathListImage list = BuildPathList(rows, {});
  std::string error;
  if (list.missing != 0 || !WriteFileAtomically((out / "demo.tsp").string(), list.bytes, error)) {
    std::fprintf(stderr, "mkdemo: cannot write the path list: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
