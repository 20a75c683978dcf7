#pragma once
// The chart check: what would make a chart sound or save differently from what its maker sees
// (silent notes, half long notes, entries that are dropped, bad values), and what is merely
// worth knowing (unused or duplicate samples, empty levels, stale level numbers).
//
// Everything works on a const chart and a read-only view of the samples; nothing is changed.
// The findings come in a fixed order: library files, header, entries (level, cell, channel,
// tick), samples.

#include <array>
#include <string>
#include <vector>

#include "Chart.h"
#include "Finding.h"
#include "RateParams.h"

class MixClipsMemo;
class SampleView;
struct LibraryLoadResult;

// Notes closer than this in one key lane make a fast jack.
inline constexpr double FAST_JACK_SECONDS = 0.060;

// Which slots the notes of all levels name (W-slot n - 1 / M-slot n - 1 for sample number n).
struct SampleUse {
  std::array<bool, 1000> wav{};
  std::array<bool, 1000> compressed{};
};

// Everything below, in the order above, except the library files. Each check walks the chart
// once: the time is linear in the chart's size, and the list keeps at most
// FindingList::MAX_LISTED findings of each code while counting them all.
FindingList CheckChartList(const Chart& chart, const SampleView& samples, const RateParams& rate);
// Everything, for a chart loaded from `chartPath` with its library (`load`: how that went). A
// memo kept from check to check spares rendering the levels whose mix cannot have changed.
FindingList CheckChartAndFilesList(const std::string& chartPath, const Chart& chart, const SampleView& samples,
                                   const LibraryLoadResult& load, const RateParams& rate,
                                   MixClipsMemo* memo = nullptr);
// The listed findings of the two above.
std::vector<Finding> CheckChart(const Chart& chart, const SampleView& samples, const RateParams& rate);
std::vector<Finding> CheckChartAndFiles(const std::string& chartPath, const Chart& chart,
                                        const SampleView& samples, const LibraryLoadResult& load,
                                        const RateParams& rate);

// The entries of one level: after-last-cell, beyond-shortened-cell, bad-fraction, bad-tempo,
// long notes without partner, silent notes, fast jacks, and note-in-long-note (an entry of a key
// lane strictly between a long note's start and its end, where the player's key is held; long
// notes pair as the editor pairs them). Marks the slots the notes name.
void CheckLevelEntries(const Chart& chart, int level, const SampleView& samples, SampleUse& use, FindingList& out);
// empty-field, empty-level and stale-level-number (the level numbers a refresh would store,
// with `rate`), and bad-tempo for a header BPM that is set but no tempo.
void CheckHeader(const Chart& chart, const RateParams& rate, FindingList& out);
// unused-sample and duplicate-sample.
void CheckSamples(const SampleView& samples, const SampleUse& use, FindingList& out);

// library-missing (from how the library load went) and sample-source-missing (the path list
// beside `libraryPath`, when there is one, naming files that do not exist). `libraryPath` is
// the library the chart names, empty when it names none that is read beside it.
std::vector<Finding> CheckLibraryFiles(const std::string& libraryPath, const LibraryLoadResult& load);
// The library read beside a .tvn chart of format 2.0 or later, whose path list is looked for
// beside it; empty for .kmn charts and older formats (their libraries have no path list).
std::string LibraryBesideChart(const std::string& chartPath, const ChartHeader& header);
// Why the library name of the header is refused (it leads out of the chart's folder), or empty.
std::string LibraryNameProblem(const ChartHeader& header);
// A sample file a path list names, for the slot it fills (bank numbering).
struct ListedSample {
  int slot;
  std::string path;
};
// The sample files the path list at `listPath` names; none when it is missing or no path list.
std::vector<ListedSample> PathListSources(const std::string& listPath);
// The path list that belongs to a library: the library's name with "tsp" for its last three
// characters, as the library loader looks for it.
std::string PathListOf(const std::string& libraryPath);
