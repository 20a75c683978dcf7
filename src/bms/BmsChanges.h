#pragma once
// What an import had to change to fit a source chart into this game's chart, and what an export
// could not carry: one entry per kind of change and place, with a stable code that scripts and
// the check list rely on. Changes are not failures.

#include <map>
#include <string>
#include <tuple>
#include <vector>

// The codes of the import's changes.
namespace bmscode {
inline constexpr const char* OFF_GRID = "off-grid";
inline constexpr const char* SCRATCH_TO_BACKGROUND = "scratch-to-background";
inline constexpr const char* SECOND_PLAYER_TO_BACKGROUND = "second-player-to-background";
inline constexpr const char* INVISIBLE_DROPPED = "invisible-dropped";
inline constexpr const char* MINE_DROPPED = "mine-dropped";
inline constexpr const char* PICTURE_DROPPED = "picture-dropped";
inline constexpr const char* STOP_AS_TEMPO = "stop-as-tempo";
inline constexpr const char* MEASURE_LENGTH_AS_TEMPO = "measure-length-as-tempo";
inline constexpr const char* LONG_NOTE_WITHOUT_END = "long-note-without-end";
inline constexpr const char* NOTE_IN_LONG_NOTE = "note-in-long-note";
inline constexpr const char* LONG_NOTE_END_SOUND = "long-note-end-sound";
inline constexpr const char* LANE_COLLISION = "lane-collision";
inline constexpr const char* BACKGROUND_OVERFLOW = "background-overflow";
inline constexpr const char* SAMPLE_MISSING = "sample-missing";
inline constexpr const char* SAMPLE_OTHER_EXTENSION = "sample-other-extension";
inline constexpr const char* SAMPLE_UNDEFINED = "sample-undefined";
inline constexpr const char* TEXT_NOT_REPRESENTABLE = "text-not-representable";
inline constexpr const char* RANDOM_CHOSEN = "random-chosen";
inline constexpr const char* DEFAULT_TEMPO = "default-tempo";
inline constexpr const char* CHANNEL_DROPPED = "channel-dropped";
inline constexpr const char* BAR_LINES_MOVED = "bar-lines-moved";
inline constexpr const char* EMPTY_NAME = "empty-name";
// Only with the option that clamps tempos the chart cannot hold.
inline constexpr const char* TEMPO_CLAMPED = "tempo-clamped";
// Export: what the open format cannot hold.
inline constexpr const char* VOLUME_DROPPED = "volume-dropped";
inline constexpr const char* PAN_DROPPED = "pan-dropped";
}  // namespace bmscode

struct BmsChange {
  std::string code;
  std::string source;   // the file it concerns
  int measure = -1;     // the source's measure (-1: the file as a whole)
  std::string channel;  // the source's channel ("16"; empty: none)
  std::string message;  // plain English
  int count = 1;        // how many objects it concerns
  // Where it landed in the chart, for the check list (-1: nowhere in particular).
  int level = -1;
  int cell = -1;
};

// Collects changes; the same code at the same place is one entry with a count.
class BmsChangeLog {
 public:
  void SetSource(const std::string& source, int level) {
    m_source = source;
    m_level = level;
  }
  void Add(const char* code, int measure, const std::string& channel, const std::string& message, int cell = -1);
  const std::vector<BmsChange>& Entries() const { return m_entries; }
  std::vector<BmsChange> Take() { return std::move(m_entries); }
  bool Has(const std::string& code) const;

 private:
  std::string m_source;
  int m_level = -1;
  std::vector<BmsChange> m_entries;
  std::map<std::tuple<std::string, std::string, int, std::string>, size_t> m_index;
};
