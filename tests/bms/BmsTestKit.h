#pragma once
// Reading a BMS text given inline and mapping it onto level 0 of a fresh chart, with the sample
// words fixed: index 03 is M-slot 0 (the preamble's c.ogg), every other index n is W-slot n-1.

#include <string>

#include "BmsLevelMapping.h"
#include "BmsTextReader.h"
#include "NoteEncoding.h"

inline constexpr const char* BMS_PREAMBLE = "#BPM 120\n#WAV01 a.wav\n#WAV02 b.wav\n#WAV03 c.ogg\n";

inline NoteWord TestWord(int index) {
  return index == 3 ? MakeNoteWord(0, true, 0, PAN_CHOICE_CENTRE) : MakeNoteWord(index - 1, false, 0, PAN_CHOICE_CENTRE);
}

struct MappedBms {
  Chart chart;
  BmsSource source;
  BmsChangeLog changes;
  BmsLevelResult result;
  bool ok = false;
  std::string error;

  uint32_t At(int cell, int channel, int tick) const {
    return chart.Record(0, RecordIndex(cell, channel)).ticks[tick];
  }
  float ValueAt(int cell, int channel, int tick) const { return WordToFloat(At(cell, channel, tick)); }
  bool Reported(const std::string& code) const {
    return changes.Has(code) || source.changes.Has(code);
  }
};

inline MappedBms MapBms(const std::string& body, bool preamble = true, BmsMapOptions options = {}, int branch = 1) {
  MappedBms m;
  const std::string text = (preamble ? std::string(BMS_PREAMBLE) : std::string()) + body;
  if (!ReadBmsText(text, "/none/test.bme", BmsReadOptions{branch}, m.source, m.error)) return m;
  const double bpm = BmsStartTempo(m.source, m.changes);
  m.ok = MapBmsLevel(m.source, bpm, TestWord, options, m.chart, 0, m.changes, m.result, m.error);
  return m;
}
