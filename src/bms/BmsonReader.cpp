/*
 * Reads a bmson JSON chart into a BmsSource: text and numbers from "info", then the bar lines, the
 * tempo and stop events, and the notes of each sound channel. Every pulse position goes through
 * Bars, which turns a pulse count into a measure and a fraction of it, and which also enters each
 * measure whose length is not four beats. Number, Text and Array return a fallback rather than
 * throw when a key is missing or has another type. Only a document that is no JSON object, or a
 * note with "c": true, fails the read.
 */
#include "BmsonReader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "BmsEncoding.h"

namespace {
using Json = nlohmann::json;
// 1e12 lies below 2^53, so every accepted pulse is a whole double that converts to int64_t
// exactly.
constexpr double MAX_PULSE = 1e12;  // far beyond any chart; keeps the arithmetic exact

double Number(const Json& object, const char* key, double fallback) {
  if (!object.is_object()) return fallback;
  const auto it = object.find(key);
  return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Text(const Json& object, const char* key) {
  if (!object.is_object()) return std::string();
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const Json& Array(const Json& object, const char* key) {
  static const Json empty = Json::array();
  if (!object.is_object()) return empty;
  const auto it = object.find(key);
  return it != object.end() && it->is_array() ? *it : empty;
}

// A pulse count: a whole number from 0 up; false for anything else.
bool Pulse(const Json& object, const char* key, int64_t& out) {
  // The fallback -1 makes a missing or non-number key fail; !(v >= 0.0) also rejects NaN, and the
  // floor test rejects fractions such as 12.5.
  const double v = Number(object, key, -1.0);
  if (!(v >= 0.0) || v > MAX_PULSE || std::floor(v) != v) return false;
  out = static_cast<int64_t>(v);
  return true;
}

// Returns 1 to 5 for the first name in list order found anywhere in the upper-cased text, so
// "Hyper Another" gives 3, and 0 when none is found.
int DifficultyOfName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* names[] = {"BEGINNER", "NORMAL", "HYPER", "ANOTHER", "INSANE"};
  for (int i = 0; i < 5; ++i)
    if (upper.find(names[i]) != std::string::npos) return i + 1;
  return 0;
}

// Measures from the bar lines.
class Bars {
 public:
  // One four-beat measure is 4 * resolution pulses. Pulse 0 is always a bar line, and sorting and
  // removing duplicates leaves every gap positive.
  Bars(const Json& lines, int64_t resolution) : m_measure(4 * resolution) {
    m_lines.push_back(0);
    for (const Json& line : lines) {
      int64_t y = 0;
      if (Pulse(line, "y", y)) m_lines.push_back(y);
    }
    std::sort(m_lines.begin(), m_lines.end());
    m_lines.erase(std::unique(m_lines.begin(), m_lines.end()), m_lines.end());
  }
  // The measure and fraction of a pulse; nothing past measure 999 is needed by any chart, but
  // the cell limit decides that later.
  BmsPosition At(int64_t y) const {
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), y);
    const int64_t k = (it - m_lines.begin()) - 1;
    if (it != m_lines.end()) {
      const int64_t start = m_lines[static_cast<size_t>(k)];
      return BmsPosition{static_cast<int>(k), Ratio(y - start, *it - start)};
    }
    const int64_t past = y - m_lines.back();
    const int64_t extra = past / m_measure;
    return BmsPosition{static_cast<int>(std::min<int64_t>(k + extra, 1 << 30)),
                       Ratio(past % m_measure, m_measure)};
  }
  // Each gap is a length in whole notes: 720 pulses at resolution 240 is 3/4. Only lengths other
  // than 1 are entered.
  void Lengths(std::map<int, Ratio>& lengths) const {
    for (size_t k = 0; k + 1 < m_lines.size(); ++k) {
      const Ratio length(m_lines[k + 1] - m_lines[k], m_measure);
      if (!(length == Ratio(1))) lengths[static_cast<int>(k)] = length;
    }
  }

 private:
  int64_t m_measure;
  std::vector<int64_t> m_lines;
};
}  // namespace

bool ReadBmson(const std::string& bytes, const std::string& path, BmsSource& out, std::string& error) {
  out.path = path;
  out.encoding = "UTF-8";
  out.scaleOddMeasures = false;
  const Json doc = Json::parse(SourceTextToUtf8(bytes, "UTF-8"), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = "not a bmson chart: the file is no JSON object";
    return false;
  }
  const Json& info = doc.contains("info") ? doc["info"] : Json::object();
  out.title = Text(info, "title");
  out.subtitle = Text(info, "subtitle");
  out.artist = Text(info, "artist");
  out.genre = Text(info, "genre");
  for (const Json& s : Array(info, "subartists"))
    if (s.is_string() && s.get<std::string>().rfind("chart:", 0) == 0) out.maker = s.get<std::string>().substr(6);
  // contains keeps the source's value when the key is absent. The level is clamped before the cast
  // so the conversion to int stays in range.
  if (info.is_object() && info.contains("init_bpm")) out.bpm = Number(info, "init_bpm", 0.0);
  if (info.is_object() && info.contains("level"))
    out.playLevel = static_cast<int>(std::clamp(Number(info, "level", 0.0), -1e6, 1e6));
  if (const int d = DifficultyOfName(Text(info, "chart_name"))) out.difficulty = d;
  // A resolution that is no number or lies outside 1 to 1e6 becomes 240; a fractional one is
  // truncated.
  const double resolutionValue = Number(info, "resolution", 240.0);
  const int64_t resolution =
      resolutionValue >= 1.0 && resolutionValue <= 1e6 ? static_cast<int64_t>(resolutionValue) : 240;

  const Bars bars(Array(doc, "lines"), resolution);
  bars.Lengths(out.lengths);

  for (const Json& e : Array(doc, "bpm_events")) {
    int64_t y = 0;
    if (Pulse(e, "y", y)) out.tempos.push_back(BmsTempo{bars.At(y), Number(e, "bpm", 0.0), "bpm"});
  }
  for (const Json& e : Array(doc, "stop_events")) {
    int64_t y = 0, duration = 0;
    if (!Pulse(e, "y", y)) continue;
    if (!Pulse(e, "duration", duration) || duration == 0) {
      out.changes.Add(bmscode::CHANNEL_DROPPED, bars.At(y).measure, "stop", "a stop of 0 or less was ignored");
      continue;
    }
    // Pulses become stop units of 1/192 whole note, 48 to a beat: at resolution 240, a duration of
    // 120 gives 24.
    out.stops.push_back(BmsStop{bars.At(y), static_cast<double>(duration) * 48.0 / static_cast<double>(resolution),
                                "stop"});
  }

  int index = 0;
  for (const Json& channel : Array(doc, "sound_channels")) {
    // Sample numbers start at 1 in array order, one for each channel even when it has no notes.
    ++index;
    out.samples[index] = Text(channel, "name");
    for (const Json& n : Array(channel, "notes")) {
      if (n.is_object() && n.contains("c") && n["c"].is_boolean() && n["c"].get<bool>()) {
        error = "the chart uses sliced playback (notes with \"c\": true), which this game does not have";
        return false;
      }
      int64_t y = 0;
      if (!Pulse(n, "y", y)) {
        out.changes.Add(bmscode::CHANNEL_DROPPED, -1, "", "a note without a usable \"y\" was dropped");
        continue;
      }
      const double x = Number(n, "x", 0.0);
      BmsNote note;
      note.pos = bars.At(y);
      note.sample = index;
      note.channel = "x=" + std::to_string(x >= 0.0 && x < 1e6 ? static_cast<int>(x) : 0);
      // Only whole x from 1 to 7 are keys (lanes 0 to 6), and 8 is the scratch; 1.5 or 9 is
      // background.
      if (x >= 1.0 && x <= 7.0 && std::floor(x) == x) {
        note.role = BmsRole::LANE;
        note.lane = static_cast<int>(x) - 1;
      } else if (x == 8.0) {
        note.role = BmsRole::SCRATCH;
      } else {
        note.role = BmsRole::BACKGROUND;
      }
      int64_t length = 0;
      // The end maps through the same bars at y + l. A length on a background note is ignored, so
      // the note stays plain.
      if (Pulse(n, "l", length) && length > 0 && note.role != BmsRole::BACKGROUND) {
        note.isLong = true;
        note.end = bars.At(y + length);
        note.endSample = index;
        note.endIsMarker = true;
      }
      out.notes.push_back(std::move(note));
    }
  }
  return true;
}
