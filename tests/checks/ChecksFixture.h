#pragma once
// Charts and samples built in memory for the chart tools' tests.

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "Chart.h"
#include "CBeatDeskDoc.h"
#include "ChartFormats.h"
#include "TempDir.h"
#include "DifficultyAnalysis.h"
#include "SampleView.h"
#include "WavVoice.h"

// Samples held by the test itself.
class MemorySampleView : public SampleView {
 public:
  const WavVoice* Wav(int slot) const override { return m_wav[static_cast<size_t>(slot)].get(); }
  const std::vector<uint8_t>* Compressed(int slot) const override {
    auto it = m_compressed.find(slot);
    return it == m_compressed.end() ? nullptr : &it->second;
  }
  void SetWav(int slot, std::unique_ptr<WavVoice> voice) { m_wav[static_cast<size_t>(slot)] = std::move(voice); }
  void SetCompressed(int slot, std::vector<uint8_t> bytes) { m_compressed[slot] = std::move(bytes); }

 private:
  std::array<std::unique_ptr<WavVoice>, SLOTS> m_wav;
  std::map<int, std::vector<uint8_t>> m_compressed;
};

inline WaveFormat PcmFormat(int channels, int rate, int bits) {
  WaveFormat f;
  f.formatTag = WaveFormat::TAG_PCM;
  f.channels = static_cast<uint16_t>(channels);
  f.samplesPerSec = static_cast<uint32_t>(rate);
  f.blockAlign = static_cast<uint16_t>(channels * bits / 8);
  f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
  f.bitsPerSample = static_cast<uint16_t>(bits);
  return f;
}

// A 16-bit voice of the given samples (interleaved when `channels` is 2).
inline std::unique_ptr<WavVoice> Voice16(const std::vector<int16_t>& samples, int rate = 44100, int channels = 1) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    bytes[2 * i] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) & 0xFF);
    bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(samples[i]) >> 8);
  }
  auto v = std::make_unique<WavVoice>();
  if (!v->CreateFromMemory(bytes.data(), bytes.size(), PcmFormat(channels, rate, 16))) return nullptr;
  return v;
}

inline std::unique_ptr<WavVoice> Voice8(const std::vector<uint8_t>& samples, int rate) {
  auto v = std::make_unique<WavVoice>();
  if (!v->CreateFromMemory(samples.data(), samples.size(), PcmFormat(1, rate, 8))) return nullptr;
  return v;
}

// A W note of sample number slot + 1 (volume and pan nibbles 0: full, centred).
inline NoteWord WNote(int slot, uint32_t kind = NOTE_KIND_PLAIN) {
  return WithNoteKind(static_cast<NoteWord>(slot + 1), kind);
}
inline NoteWord MNote(int slot, uint32_t kind = NOTE_KIND_PLAIN) { return WNote(slot, kind) | NOTE_FLAG_MSLOT; }

inline void Put(Chart& chart, int level, int cell, int channel, int tick, NoteWord word) {
  LevelEdit(chart, level).PutNote(RecordIndex(cell, channel), tick, word, 192);
}
inline void PutValue(Chart& chart, int level, int cell, int channel, int tick, float value) {
  LevelEdit(chart, level).PutValue(RecordIndex(cell, channel), tick, value, 192);
}
// Stores a word without touching the counters (entries the editor's edits would not make).
inline void Poke(Chart& chart, int level, int cell, int channel, int tick, uint32_t word) {
  CellChannel& rec = chart.MutableRecord(level, RecordIndex(cell, channel));
  rec.division = 192;
  rec.ticks[tick] = word;
}

// The level numbers a refresh would store, written into the chart.
inline void SettleLevelNumbers(Chart& chart) {
  Chart recounted = chart;
  recounted.Recount();
  ApplyLevelNumbers(RateChart(recounted, RateParams{}), chart.m_header);
}

// A .tvn chart (format 2.9) naming a sound library that is not beside it, so every note is
// silent: one note in Easy, cell 0, and one in Normal, cell 5. Returns its path.
inline std::string WriteChartWithoutLibrary(const TempDir& dir) {
  Chart chart;
  ChartHeader& h = chart.m_header;
  h.SetSignature("tvn");
  h.SetTitle("t");
  h.SetArtist("a");
  h.SetEditor("e");
  h.SetBpm(120.0f);
  h.SetFormatVersion(2.9f);
  h.SetSoundLibraryName("nothere.tvm");
  Put(chart, 0, 0, 2, 0, WNote(0));
  Put(chart, 1, 5, 3, 96, WNote(0));
  TvnFormat::StoreLayout(chart);
  std::vector<uint8_t> bytes;
  FormatError error;
  if (!TvnFormat().Write(chart, bytes, error)) return std::string();
  const std::string path = dir.File("lonely.tvn");
  WriteWholeFile(path, bytes);
  return path;
}
