/*
 * Turns a chart level into BME text and exports a song as BME files with its samples beside them.
 * BmeIndexesFor numbers each used sample once for the whole export; ExportBme writes a file per
 * sample under a name no other sample took and no differing input holds, then passes those numbers
 * and names to BmeLevelText for each level, so the #WAV lines name the files written. The level
 * text is a header, tempo definitions, a blank line and then channel lines cell by cell. Whatever
 * BME cannot hold goes into one change log shared by all levels.
 */
#include "BmeWriter.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <set>

#include "AtomicFile.h"
#include "BmsTextReader.h"
#include "FolderFiles.h"
#include "InfoForm.h"
#include "LevelTiming.h"
#include "PathUtil.h"
#include "TextCodec.h"

namespace {
// The highest index two base-36 digits hold; a larger sample number or tempo count switches the
// text to #BASE 62.
constexpr int BASE36_LAST = 36 * 36 - 1;
// BMS channels of the seven lanes (channels 2..8), plain and long.
constexpr const char* LANE_CHANNELS[7] = {"11", "12", "13", "14", "15", "18", "19"};
// The long-note channels are the plain lane channels with the leading 1 raised to 5, in the same
// lane order.
constexpr const char* LONG_CHANNELS[7] = {"51", "52", "53", "54", "55", "58", "59"};

// Up to nine significant digits without trailing zeros, so 150.0 prints as 150 and 0.75 as 0.75.
std::string Number(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

// The level's notes and values at played ticks, cell by cell.
struct CellLine {
  std::string channel;
  std::vector<std::pair<int, std::string>> objects;  // tick, index text
};

// Packs a cell's objects into the fewest equal slots: the slot width is the gcd of the played
// length and every tick. With 192 played ticks and objects at 0 and 96 the width is 96, so there
// are two slots and the text is the two index texts side by side.
std::string DataString(const CellLine& line, int played) {
  int g = played;
  for (const auto& [tick, text] : line.objects) g = std::gcd(g, tick);
  const int n = played / std::max(g, 1);
  std::string data(static_cast<size_t>(2 * n), '0');
  for (const auto& [tick, text] : line.objects) {
    // Each object overwrites the two zeros of its slot; slots without an object stay 00.
    const size_t at = static_cast<size_t>(tick / std::max(g, 1)) * 2;
    data.replace(at, 2, text);
  }
  return data;
}

// Two upper-case hex digits, as channel 03 holds a tempo: 150 gives 96.
std::string Hex(int v) {
  char buf[4];
  std::snprintf(buf, sizeof buf, "%02X", v);
  return buf;
}

// True only when both paths exist and name the same file by device and inode, so a link or another
// spelling of an input's path still counts as that input.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

}  // namespace

// Replaces control characters, path separators and the other characters reserved in Windows file
// names with underscores; a name of only . or .. becomes empty.
std::string SafeName(const std::string& name) {
  std::string out;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    out += (u < 0x20 || std::string("/\\:*?\"<>|").find(c) != std::string::npos) ? '_' : c;
  }
  if (out == "." || out == "..") out.clear();
  return out;
}

namespace {

bool OnChannel03(float bpm) { return bpm >= 1.0f && bpm <= 255.0f && std::floor(bpm) == bpm; }

// The tempos that go on channel 08, each with its #BPMxx index, in order of first use.
std::map<float, int> IndexedTempos(const Chart& chart, int level, const LevelTiming& timing) {
  std::map<float, int> indexes;
  const int last = static_cast<int>(std::min<uint32_t>(chart.m_header.LastCell(level), MAX_CELLS - 1));
  for (int cell = 0; cell <= last; ++cell) {
    const CellChannel& tempos = chart.Record(level, RecordIndex(cell, CHANNEL_BPM));
    // A division of 0 marks an empty record and skips the loop; only ticks inside the cell's
    // played length count.
    for (int t = 0; tempos.division && t < timing.PlayedTicks(cell); t += tempos.Step()) {
      const float bpm = WordToFloat(tempos.ticks[t]);
      // emplace keeps the first index of a repeated tempo, so tempos 150.5, 300, 150.5 get indexes
      // 1 and 2.
      if (bpm != 0.0f && !OnChannel03(bpm)) indexes.emplace(bpm, static_cast<int>(indexes.size()) + 1);
    }
  }
  return indexes;
}

}  // namespace

// Only records on channels from FIRST_LANE_CHANNEL up count; any nonzero division there makes the
// level non-empty.
bool IsEmptyLevel(const Chart& chart, int level) {
  for (int index = 0; index < RECORDS_PER_LEVEL; ++index)
    if (ChannelOf(index) >= FIRST_LANE_CHANNEL && chart.Record(level, index).division != 0) return false;
  return true;
}

// A level below 0 gathers the samples of every level. Keys are the M-slot flag and the sample
// number; the set drops duplicates and sorts them, and numbers then run from 1 without gaps.
BmeSampleIndexes BmeIndexesFor(const Chart& chart, int level) {
  std::set<std::pair<bool, int>> used;
  for (int l = 0; l < LEVEL_COUNT; ++l) {
    if (level >= 0 && l != level) continue;
    for (int index = 0; index < RECORDS_PER_LEVEL; ++index) {
      if (ChannelOf(index) < FIRST_LANE_CHANNEL) continue;
      const CellChannel& r = chart.Record(l, index);
      if (!r.division) continue;
      // The whole cell is scanned, not only its played ticks, so a note past a shortened cell's
      // end still gets a number.
      for (int t = 0; t < TICKS_PER_CELL; t += r.Step())
        if (NoteSample(r.ticks[t])) used.emplace((r.ticks[t] & NOTE_FLAG_MSLOT) != 0, static_cast<int>(NoteSample(r.ticks[t])));
    }
  }
  BmeSampleIndexes indexes;
  int next = 1;
  // W3, W7 and M1 get 1, 2 and 3.
  for (const auto& key : used) indexes[key] = next++;  // W slots sort before M slots
  return indexes;
}

std::string BmeLevelText(const Chart& chart, int level, const BmeSampleIndexes& indexes,
                         const std::map<int, std::string>& fileNames, BmsChangeLog& losses) {
  const ChartHeader& h = chart.m_header;
  const LevelTiming timing(chart, level);
  const std::map<float, int> bpmIndexes = IndexedTempos(chart, level, timing);
  // Numbers rise with the key order, so the map's last entry holds the highest sample number.
  const bool base62 = (!indexes.empty() && indexes.rbegin()->second > BASE36_LAST) ||
                      static_cast<int>(bpmIndexes.size()) > BASE36_LAST;
  std::string out;
  const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
  const int genre = h.Genre();
  line("#PLAYER 1");
  line(std::string("#GENRE ") + (genre >= 0 && genre < GENRE_COUNT ? Utf8ToCp949(GENRE_NAMES[genre]) : "Etc."));
  line("#TITLE " + h.Title() + " [" + LEVEL_SHORT_NAMES[level] + "]");
  line("#ARTIST " + h.Artist());
  line("#MAKER " + h.Editor());
  line("#BPM " + Number(h.Bpm()));
  line("#PLAYLEVEL " + std::to_string(h.LevelNumber(level)));
  line("#DIFFICULTY " + std::to_string(level + 1));
  line("#LNTYPE 1");
  if (base62) line("#BASE 62");
  for (const auto& [key, index] : indexes) {
    // A sample without a file name (no bytes were found for it) gets no #WAV line, though its
    // notes still carry the index.
    const auto name = fileNames.find(index);
    if (name != fileNames.end()) line("#WAV" + EncodeBmsIndex(index, base62) + " " + name->second);
  }

  std::vector<std::string> body;
  Chart copy = chart;  // long-note partners are looked up through the level's edits
  LevelEdit edit(copy, level);
  const int last = static_cast<int>(std::min<uint32_t>(h.LastCell(level), MAX_CELLS - 1));
  for (int cell = 0; cell <= last; ++cell) {
    const int played = timing.PlayedTicks(cell);
    if (played <= 0) continue;
    const std::string measure = [&] {
      char buf[8];
      std::snprintf(buf, sizeof buf, "#%03d", cell);
      return std::string(buf);
    }();
    // A shortened cell gets its length on channel 02 as a fraction of a full cell, such as 0.75
    // when three quarters are played.
    if (played < TICKS_PER_CELL) body.push_back(measure + "02:" + Number(played / double(TICKS_PER_CELL)));
    std::vector<CellLine> lines;
    CellLine plainTempo{"03", {}}, indexedTempo{"08", {}};
    const CellChannel& tempos = chart.Record(level, RecordIndex(cell, CHANNEL_BPM));
    for (int t = 0; tempos.division && t < played; t += tempos.Step()) {
      const float bpm = WordToFloat(tempos.ticks[t]);
      // A tempo on the first tick of cell 0 equal to the header's #BPM is already stated there and
      // is skipped.
      if (bpm == 0.0f || (cell == 0 && t == 0 && bpm == h.Bpm())) continue;
      if (OnChannel03(bpm)) plainTempo.objects.emplace_back(t, Hex(static_cast<int>(bpm)));
      else indexedTempo.objects.emplace_back(t, EncodeBmsIndex(bpmIndexes.at(bpm), base62));
    }
    lines.push_back(plainTempo);
    lines.push_back(indexedTempo);
    for (int channel = FIRST_LANE_CHANNEL; channel <= LAST_CHANNEL; ++channel) {
      const int index = RecordIndex(cell, channel);
      const CellChannel& r = chart.Record(level, index);
      if (!r.division) continue;
      const bool lane = channel <= LAST_LANE_CHANNEL;
      // Channels after the lanes are written on the background channel 01, with no long-note line.
      CellLine plain{lane ? LANE_CHANNELS[channel - FIRST_LANE_CHANNEL] : "01", {}};
      CellLine held{lane ? LONG_CHANNELS[channel - FIRST_LANE_CHANNEL] : "01", {}};
      for (int t = 0; t < played; t += r.Step()) {
        const NoteWord w = r.ticks[t];
        if (!NoteSample(w)) continue;
        if (NoteVolume(w)) losses.Add(bmscode::VOLUME_DROPPED, cell, "", "BMS has no note volume: notes play at full volume");
        if (NotePan(w)) losses.Add(bmscode::PAN_DROPPED, cell, "", "BMS has no note pan: notes play in the centre");
        const auto found = indexes.find({(w & NOTE_FLAG_MSLOT) != 0, static_cast<int>(NoteSample(w))});
        // A note whose sample has no number is written with index 0.
        const std::string text = EncodeBmsIndex(found == indexes.end() ? 0 : found->second, base62);
        const uint32_t kind = NoteKind(w);
        int pi = 0, pt = 0;
        const bool paired = (kind == NOTE_KIND_LONG_START || kind == NOTE_KIND_LONG_END) &&
                            edit.FindLongNotePartner(index, t, pi, pt);
        // Paired long notes on lanes go to the long channel; on other channels they stay plain. An
        // end without a partner is dropped, while a start without one becomes a plain note and is
        // logged.
        if (lane && paired) held.objects.emplace_back(t, text);
        else if (!(kind == NOTE_KIND_LONG_END && !paired)) plain.objects.emplace_back(t, text);
        if (kind == NOTE_KIND_LONG_START && !paired)
          losses.Add(bmscode::LONG_NOTE_WITHOUT_END, cell, "", "a long-note start without an end was written as a plain note");
      }
      if (lane) {
        lines.push_back(plain);
        lines.push_back(held);
      } else {
        lines.push_back(plain);
      }
    }
    // Lines come out in the order built, 03, 08, then each channel's plain line before its long
    // line; empty lines are left out.
    for (const CellLine& l : lines)
      if (!l.objects.empty()) body.push_back(measure + l.channel + ":" + DataString(l, played));
  }
  // Tempo definitions follow the header in order of tempo value, ahead of the blank line and the
  // body.
  for (const auto& [bpm, index] : bpmIndexes) line("#BPM" + EncodeBmsIndex(index, base62) + " " + Number(bpm));
  line("");
  for (const std::string& b : body) line(b);
  return out;
}

bool ExportBme(const Song& song, const std::string& folder, const std::string& base, int level,
               const std::vector<std::string>& inputs, BmeExportResult& result, std::string& error) {
  const Chart& chart = song.chart;
  // One numbering, for the chosen level or for all levels when level is below 0, serves every file
  // written.
  const BmeSampleIndexes indexes = BmeIndexesFor(chart, level);
  BmsChangeLog losses;
  const auto isInput = [&](const std::string& path) {
    return std::any_of(inputs.begin(), inputs.end(), [&](const std::string& in) { return SameFile(in, path); });
  };
  // Writes a file unless an identical input already stands there; an input that differs is kept
  // and the file takes another name. Returns the name used.
  const auto writeOnce = [&](std::string name, const std::vector<uint8_t>& bytes, std::string& written) {
    // Each retry prefixes the previous name, so p.wav becomes export1_p.wav, then
    // export2_export1_p.wav.
    for (int attempt = 0;; ++attempt) {
      const std::string path = JoinPath(folder, name);
      if (!isInput(path)) {
        if (!WriteFileAtomically(path, bytes, error)) return false;
        written = name;
        result.written.push_back(path);
        return true;
      }
      std::vector<uint8_t> there;
      // An input already holding exactly these bytes is used as it stands instead of being
      // rewritten.
      if (ReadFileBytes(path, there) && there == bytes) {
        written = name;
        result.written.push_back(path);  // already there, byte for byte
        return true;
      }
      name = "export" + std::to_string(attempt + 1) + "_" + name;
    }
  };

  std::map<int, std::string> fileNames;
  std::set<std::string> taken;
  for (const auto& [key, index] : indexes) {
    const bool compressed = key.first;
    const int number = key.second;
    const auto sample = std::find_if(song.samples.begin(), song.samples.end(), [&](const SongSample& s) {
      // A sample matches when its form agrees with the M-slot flag (M meaning not WAV) and its
      // slot is one less than the note's sample number.
      return (s.form != SampleForm::WAV) == compressed && s.slot + 1 == number;
    });
    std::vector<uint8_t> bytes;
    if (sample != song.samples.end()) bytes = sample->bytes;
    // Bytes held in memory come first; an empty copy falls back to the sample's source file.
    if (sample != song.samples.end() && bytes.empty()) ReadFileBytes(sample->sourcePath, bytes);
    // Without bytes no file and no #WAV line are written, but the index stays reserved for the
    // sample's notes.
    if (bytes.empty()) {
      losses.Add(bmscode::SAMPLE_MISSING, -1, "",
                 std::string(key.first ? "M" : "W") + "-slot " + std::to_string(key.second - 1) +
                     " holds no sample: its notes keep an index without #WAV");
      continue;
    }
    const std::string extension = sample->form == SampleForm::WAV ? "wav" : sample->form == SampleForm::OGG ? "ogg" : "mp3";
    std::string name = SafeName(Cp949ToUtf8(sample->name));
    if (LowerAscii(ExtensionPart(name)) != extension) name += "." + extension;
    // A name left with no stem, such as .wav from an empty or reserved name, becomes sample.wav.
    if (name.size() <= 4) name = "sample" + name;
    // A name already taken, ignoring case, gets the sample's encoded index in front.
    if (taken.count(LowerAscii(name))) name = EncodeBmsIndex(index, index > BASE36_LAST) + "_" + name;
    std::string written;
    if (!writeOnce(name, bytes, written)) return false;
    taken.insert(LowerAscii(written));
    // The #WAV line carries the name actually written, converted to CP949 like the genre names in
    // the level text.
    fileNames[index] = Utf8ToCp949(written);
  }
  for (int l = 0; l < LEVEL_COUNT; ++l) {
    // A chosen level is written even when empty; with level below 0 only levels holding notes get
    // a file.
    if (level >= 0 ? l != level : IsEmptyLevel(chart, l)) continue;
    const std::string text = BmeLevelText(chart, l, indexes, fileNames, losses);
    std::string written;
    if (!writeOnce(base + "_" + LEVEL_SHORT_NAMES[l] + ".bme", std::vector<uint8_t>(text.begin(), text.end()), written))
      return false;
  }
  // A failed write returns before this, with result.written listing the files written so far and
  // the losses not handed over.
  result.losses = losses.Take();
  return true;
}
