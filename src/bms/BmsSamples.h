#pragma once
// The samples of imported charts: each sample index that an imported object plays gets a slot,
// shared by all levels of the chart.
// - A #WAV name is relative to its chart's folder; backslashes are separators and each part is
//   matched without regard to case (as on the systems these charts come from), also against the
//   name decoded with the chart file's encoding. A file that is missing is looked for under the
//   other extensions (.wav, .ogg, .mp3).
// - A WAV file goes to a W slot in the form the library keeps (converted as registration does);
//   OGG and MP3 go to M slots as they are. Byte-identical samples share one slot. Slots are
//   given in ascending index order, file by file.
// - An index without #WAV, or whose file is missing or no sample, plays a silent WAV sample kept
//   beside the imported chart, so that every slot has a source; each such index is reported.
// - More than 1000 distinct samples of either page: refused.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "BmsSource.h"
#include "Song.h"

class BmsSampleCollector {
 public:
  // `silencePath`: where the silent sample is kept (its file name is the sample's name).
  explicit BmsSampleCollector(std::string silencePath);

  // Gives slots to the indexes `used` of `source`; `words` receives each index's note word.
  // False with the reason when a page would need more than 1000 slots, or when `step` (called
  // after each index with 1) returns false.
  bool Collect(const BmsSource& source, const std::set<int>& used, std::map<int, NoteWord>& words,
               BmsChangeLog& changes, std::string& error, const std::function<bool(size_t)>& step = {});

  // The samples given slots, the silent one included when some index plays it.
  const std::vector<SongSample>& Samples() const { return m_samples; }
  std::vector<SongSample> TakeSamples() { return std::move(m_samples); }
  // The silent sample's file, when some index plays it (the caller writes it there).
  bool SilenceUsed() const { return m_silenceWord != 0; }
  const std::string& SilencePath() const { return m_silencePath; }
  // The bytes of the silent sample: a short 16-bit PCM WAVE of silence.
  static std::vector<uint8_t> SilenceBytes();

 private:
  struct Found {
    std::string path;
    std::string name;     // on disk, as UTF-8
    bool otherExtension = false;
  };
  bool Resolve(const BmsSource& source, const std::string& written, Found& found);
  // A folder's entries: by exact name, and by lower-case name (also as decoded with the chart's
  // encoding); the first entry of a name wins.
  struct Listing {
    std::unordered_map<std::string, std::string> exact, folded;
  };
  const Listing& ListingOf(const std::string& folder, const std::string& encoding);
  NoteWord Silence();
  // The word of a sample with these bytes: an identical one's, or a new slot's (0 when full).
  NoteWord Store(SampleForm form, std::vector<uint8_t> bytes, const Found& found);

  std::string m_silencePath;
  std::vector<SongSample> m_samples;
  int m_slots[2] = {0, 0};  // next W slot, next M slot
  NoteWord m_silenceWord = 0;
  bool m_full = false;
  std::map<std::string, NoteWord> m_byPath;
  std::unordered_multimap<size_t, size_t> m_byContent;  // hash of form and bytes -> sample
  std::map<std::string, Listing> m_listings;
};
