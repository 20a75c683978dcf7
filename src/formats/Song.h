#pragma once
// A song: the chart, its sample set and its pictures (the pictures live in the chart). The chart
// formats read files into a Song and write a Song to one or more files; the editor's document
// and the sample side take what they need from it.
//
// The sample set names where each sample comes from. A sample whose bytes are empty has not been
// read yet: the sample side fetches it from its source (the sound library file, or the sample's
// own file) when the song is opened with its samples.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Chart.h"

// The forms a sample is kept in: WAV on the W page, OGG or MP3 on the OGG/MP3 page.
enum class SampleForm { WAV, OGG, MP3 };

// "WAV", "OGG", "MP3".
const char* SampleFormName(SampleForm form);
// The form a sample file's first bytes show (a RIFF WAVE header, an Ogg page, an ID3 tag or an
// MPEG audio frame); nothing when they show none of these.
std::optional<SampleForm> SniffSampleForm(const uint8_t* head, size_t size);
// The form a sample file's extension names ("wav", "ogg", "mp3", any case); nothing otherwise.
std::optional<SampleForm> SampleFormForExtension(const std::string& extension);

// One sample of the set: the slot it plays from, its name as the notes' labels show it, where
// it comes from, and its bytes once read.
struct SongSample {
  int slot = 0;  // W-slot (0..999) for WAV, M-slot for OGG/MP3
  std::string name;
  std::string sourcePath;
  std::vector<uint8_t> bytes;  // empty: not read yet, fetched from sourcePath
  SampleForm form = SampleForm::WAV;
  // A note the format puts into every level for this sample once it is known whether the sample
  // loaded, in sixteenths of a cell from the chart's start (-1: none).
  int placedAt = -1;
};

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
};

struct Song {
  Chart chart;
  // The sample set: the library that holds most samples, and the samples named one by one
  // beside it (an old chart's music file).
  SongLibrary library;
  std::vector<SongSample> samples;
};
