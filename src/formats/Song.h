#pragma once
// A song: the chart, its sample set and its pictures (the pictures live in the chart). The chart
// formats read files into a Song and write a Song to one or more files; the editor's document
// and the sample side take what they need from it.
//
// The sample set names where each sample comes from. A sample whose bytes are empty has not been
// read yet: the sample side fetches it from its source (the sound library file, or the sample's
// own file) when the song is opened with its samples.

#include <string>
#include <vector>

#include "Chart.h"
#include "SampleSet.h"

// The file that holds a song's samples together, beside its chart.
enum class SongLibraryKind {
  NONE,
  LIBRARY,      // a .tvm sound library (with its .tsp path list)
  OLD_LIBRARY,  // a .ksl library of the older charts
};

struct SongLibrary {
  SongLibraryKind kind = SongLibraryKind::NONE;
  std::string path;
  bool scrambled = false;  // the .tvm holds its WAV data in the scrambled form
  // Why the library the chart names is not opened (kind NONE), for the one who opens the chart.
  std::string refusal;
};

struct Song {
  Chart chart;
  // The sample set: the library that holds most samples, and the samples named one by one
  // beside it (an old chart's music file).
  SongLibrary library;
  std::vector<SongSample> samples;
};
