/*
 * Reads open-format chart files and turns one to three of them into a single song.
 * ImportOpenCharts reads each path through ReadOpenChart and ReadOpenChartBytes, then passes the
 * sources to ImportOpenSources. That function orders the sources into levels and collects their
 * samples through one BmsSampleCollector, so all levels share one sample set. It maps each level
 * with MapBmsLevel and gathers every reported change into one log. The silent sample is only held
 * in memory here; WriteImportCompanions writes it afterwards, and only when some note ended up
 * playing it.
 */
#include "BmsImport.h"

#include <algorithm>
#include <numeric>
#include <set>

#include "AtomicFile.h"
#include "BmsHeader.h"
#include "BmsSamples.h"
#include "BmsTextReader.h"
#include "BmsonReader.h"
#include "DifficultyAnalysis.h"
#include "FolderFiles.h"
#include "PathUtil.h"

namespace {
// Real charts are well under a megabyte; the bound keeps a hostile file from taking gigabytes.
constexpr uint64_t MAX_CHART_BYTES = uint64_t{16} << 20;

// Counts only LANE-role notes, so a chart holding only scratch, second-player or background
// objects counts as having no playable notes.
int LaneNotes(const BmsSource& s) {
  return static_cast<int>(
      std::count_if(s.notes.begin(), s.notes.end(), [](const BmsNote& n) { return n.role == BmsRole::LANE; }));
}

// Builds the default silent-sample path from the chart path: "x.bme" gives "x_silence.wav" in the
// chart's folder. The `dot > 0` test keeps a leading dot, so a name like ".bms" becomes
// ".bms_silence.wav".
std::string DefaultSilencePath(const std::string& chart) {
  std::string name = FileNamePart(chart);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return DirectoryPart(chart) + name + "_silence.wav";
}

// The sample indexes that placed objects play (long-note ends take their start's sample).
std::set<int> UsedIndexes(const BmsSource& s) {
  std::set<int> used;
  for (const BmsNote& n : s.notes) used.insert(n.sample);
  return used;
}
}  // namespace

bool WriteImportCompanions(const BmsImportResult& result, std::string& error) {
  // With no note playing the silent sample there is nothing to write, and the call succeeds.
  if (!result.silenceUsed) return true;
  std::string why;
  if (WriteFileAtomically(result.silencePath, BmsSampleCollector::SilenceBytes(), why)) return true;
  error = "cannot write " + result.silencePath + ": " + why;
  return false;
}

std::string BmsChangeText(const BmsChange& change) {
  // Example: a change with count 3 and message "m" shows as "m (3 times)"; a count of 1 shows the
  // bare message.
  return change.count > 1 ? change.message + " (" + std::to_string(change.count) + " times)" : change.message;
}

bool ReadOpenChart(const std::string& path, const BmsImportOptions& options, BmsSource& out, std::string& error) {
  const std::string extension = LowerAscii(ExtensionPart(path));
  // The nine-key extension is refused by name before any byte is read; the compare is on the
  // lower-cased extension, so ".PMS" is refused too.
  if (extension == "pms") {
    error = path + ": nine-key charts (.pms) are not read";
    return false;
  }
  std::vector<uint8_t> bytes;
  if (!ReadFileBytes(path, bytes, MAX_CHART_BYTES)) {
    error = path + ": cannot be read (missing, unreadable or larger than 16 MiB)";
    return false;
  }
  return ReadOpenChartBytes(std::string(bytes.begin(), bytes.end()), path, options, out, error);
}

bool ReadOpenChartBytes(const std::string& bytes, const std::string& path, const BmsImportOptions& options,
                        BmsSource& out, std::string& error) {
  // find_first_not_of treats its argument as a set of single bytes, so leading whitespace and any
  // bytes of the UTF-8 byte-order mark are skipped in any order before the test for '{'.
  const size_t first = bytes.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  const bool json = LowerAscii(ExtensionPart(path)) == "bmson" || (first != std::string::npos && bytes[first] == '{');
  std::string why;
  const bool read = json ? ReadBmson(bytes, path, out, why)
                         : ReadBmsText(bytes, path, BmsReadOptions{options.randomBranch}, out, why);
  if (!read) error = path + ": " + why;
  return read;
}

bool ImportOpenCharts(const std::vector<std::string>& paths, const BmsImportOptions& options, BmsImportResult& out,
                      std::string& error) {
  if (paths.empty() || paths.size() > static_cast<size_t>(LEVEL_COUNT)) {
    error = "one to three charts make one song";
    return false;
  }
  std::vector<BmsSource> sources(paths.size());
  // Stops at the first file that fails; `error` then names that file and nothing is imported.
  for (size_t i = 0; i < paths.size(); ++i)
    if (!ReadOpenChart(paths[i], options, sources[i], error)) return false;
  return ImportOpenSources(std::move(sources), options, out, error);
}

bool ImportOpenSources(std::vector<BmsSource> sources, const BmsImportOptions& options, BmsImportResult& out,
                       std::string& error) {
  if (sources.empty() || sources.size() > static_cast<size_t>(LEVEL_COUNT)) {
    error = "one to three charts make one song";
    return false;
  }
  // Every source must have a lane note before anything is built, so one empty chart refuses the
  // whole song.
  for (const BmsSource& s : sources)
    if (LaneNotes(s) == 0) {
      error = s.path + ": no playable notes";
      return false;
    }
  std::vector<size_t> order(sources.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Orders by (#DIFFICULTY, #PLAYLEVEL, lane notes), with a missing value counting as 0; the
  // stable sort keeps input order on ties. Example: difficulties 3, none and 1 become levels in
  // the order none, 1, 3, so a chart without #DIFFICULTY lands first.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    const BmsSource &x = sources[a], &y = sources[b];
    return std::make_tuple(x.difficulty.value_or(0), x.playLevel.value_or(0), LaneNotes(x)) <
           std::make_tuple(y.difficulty.value_or(0), y.playLevel.value_or(0), LaneNotes(y));
  });

  // `out` is reset here; on a later failure it keeps the levels filled before the failing one.
  out = BmsImportResult{};
  out.silencePath = options.silencePath.empty() ? DefaultSilencePath(sources[order[0]].path) : options.silencePath;
  BmsSampleCollector samples(out.silencePath);
  size_t total = 0, done = 0;
  // The total counts each source's distinct indexes separately, so an index used by two charts
  // counts twice. This matches the per-source Collect calls, which step once per index.
  for (const BmsSource& s : sources) total += UsedIndexes(s).size();
  const auto step = [&](size_t count) {
    done += count;
    return !options.progress || options.progress(total ? static_cast<double>(done) / total : 1.0);
  };
  BmsChangeLog changes;
  Chart& chart = out.song.chart;
  for (int level = 0; level < static_cast<int>(order.size()); ++level) {
    const BmsSource& source = sources[order[static_cast<size_t>(level)]];
    changes.SetSource(source.path, level);
    // The reader's own changes are replayed one Add per occurrence, so they are filed under this
    // source's path and level.
    for (const BmsChange& c : source.changes.Entries())
      for (int k = 0; k < c.count; ++k) changes.Add(c.code.c_str(), c.measure, c.channel, c.message, c.cell);
    const double startBpm = BmsStartTempo(source, changes);
    std::map<int, NoteWord> words;
    if (!samples.Collect(source, UsedIndexes(source), words, changes, error, step)) return false;
    // Only the lowest level's chart fills the header's texts, genre and tempo.
    if (level == 0) ApplyBmsHeader(source, startBpm, chart.m_header, changes);
    BmsLevelResult placed;
    std::string why;
    // An index that Collect did not fill maps to word 0.
    const BmsWordOf wordOf = [&words](int index) {
      const auto it = words.find(index);
      return it == words.end() ? NoteWord{0} : it->second;
    };
    if (!MapBmsLevel(source, startBpm, wordOf, BmsMapOptions{options.clampTempo}, chart, level, changes, placed,
                     why)) {
      error = source.path + ": " + why;
      return false;
    }
    out.levels.push_back(BmsImportLevel{level, source.path, 0});
    out.placement.push_back(std::move(placed));
  }
  // Note counts and level numbers are taken only after every level is placed, since RateChart
  // reads the whole chart.
  chart.Recount();
  ApplyLevelNumbers(RateChart(chart, options.rateFolder), chart.m_header);
  for (BmsImportLevel& l : out.levels) l.notes = static_cast<int>(chart.m_header.NoteCount(l.level));
  out.silenceUsed = samples.SilenceUsed();
  out.song.samples = samples.TakeSamples();
  out.changes = changes.Take();
  return true;
}
