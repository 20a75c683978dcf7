#pragma once
// Charts written straight into the model for the analysis and batch tests.

#include <memory>
#include <string>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "DifficultyAnalysis.h"
#include "InfoForm.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"

inline constexpr NoteWord PLAIN = 0x1;
inline constexpr NoteWord LONG_START = WithNoteKind(0x1, NOTE_KIND_LONG_START);
inline constexpr NoteWord LONG_END = WithNoteKind(0x1, NOTE_KIND_LONG_END);

// Writes entries straight into the model and keeps the header's note count and last cell as
// the editor would, so each test states only its notes.
class TestChart {
 public:
  TestChart() : m_doc(std::make_unique<CBeatDeskDoc>()) { m_doc->m_header.SetBpm(150.0f); }
  CBeatDeskDoc& doc() { return *m_doc; }

  TestChart& Note(int level, int cell, int lane, int tick, NoteWord word, int division = 192) {
    Put(level, cell, FIRST_LANE_CHANNEL + lane, tick, word, division);
    ChartHeader& h = m_doc->m_header;
    h.SetNoteCount(level, h.NoteCount(level) + 1);
    return *this;
  }
  TestChart& Tempo(int level, int cell, int tick, float bpm, int division = 192) {
    Put(level, cell, CHANNEL_BPM, tick, FloatToWord(bpm), division);
    return *this;
  }
  // A level may end after its last note (an empty cell at the end still counts as a row).
  TestChart& LastCell(int level, uint32_t cell) {
    m_doc->m_header.SetLastCell(level, cell);
    return *this;
  }
  // Rates the chart and stores its level numbers, as the editor's commands do.
  void Rate(const RateParams& params) { Keep(RateChart(m_doc->GetChart(), params)); }
  void Rate() { Keep(RateChart(m_doc->GetChart(), m_doc->m_szWorkDir)); }
  const DifficultyRating& Rating() const { return m_rating; }
  float M(int level, int measure) const { return m_rating.Measure(level, measure); }
  uint16_t LevelNumber(int level) const { return m_doc->m_header.LevelNumber(level); }

 private:
  void Put(int level, int cell, int channel, int tick, uint32_t word, int division) {
    CellChannel& rec = m_doc->MutableChart().MutableRecord(level, RecordIndex(cell, channel));
    rec.division = static_cast<uint16_t>(division);
    rec.ticks[tick] = word;
    ChartHeader& h = m_doc->m_header;
    if (h.LastCell(level) < static_cast<uint32_t>(cell)) h.SetLastCell(level, cell);
  }
  void Keep(const DifficultyRating& rating) {
    m_rating = rating;
    ApplyLevelNumbers(rating, m_doc->MutableChart().m_header);
  }
  std::unique_ptr<CBeatDeskDoc> m_doc;
  DifficultyRating m_rating;
};

// Saves the chart as a .tvn file with the information fields a save asks for; `namesLibrary`
// stores the companion library's name in the header (no library is written).
inline bool SaveTestChart(TestChart& chart, const std::string& path, const std::string& title,
                          bool namesLibrary = false) {
  InfoForm info;
  info.title = title;
  info.artist = "Artist";
  info.editor = "Editor";
  info.genre = 0;
  info.bpm = "150";
  info.formatVersion = "2.9";
  info.StoreFields(chart.doc().m_header);
  SilentPrompter prompter;
  NoSoundLibrary sound;
  ChartFileContext ctx{prompter, sound, info};
  return SaveChart(chart.doc(), path, namesLibrary, ctx);
}
