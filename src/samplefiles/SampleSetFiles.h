#pragma once
// A song's sample set in its files, as values: read from a sound library (.tvm) and its path
// list (.tsp) or from an older library (.ksl), and made into the library and path list a save
// writes. Nothing here knows the editor: the chart formats use it to read and write whole songs.

#include <cstdint>
#include <string>
#include <vector>

#include "FileFormat.h"
#include "LibraryImage.h"
#include "PathListFile.h"
#include "SampleSet.h"

// The path list that goes with a library: its name with the last three letters (the extension)
// replaced by "tsp".
std::string PathListNameFor(const std::string& libraryPath);

struct SampleSetRead {
  // The chart version the library's form stands for (2.0 plain, 2.9 scrambled; 0 for a path
  // list or an older library): what a chart that names no version takes from it.
  float libraryVersion = 0.0f;
  bool fromPathList = false;
};

// Reads the samples of the library at `libraryPath`: from its path list when there is one (each
// listed file's bytes, WAV brought to the library's form), else from the library's own records.
// `chartVersion` (0: take the library's) and `scrambleAllowed` decide how WAV data was stored.
// False with the file and the reason when a record, or a listed file, cannot be read.
bool ReadSampleSet(const std::string& libraryPath, bool scrambleAllowed, float chartVersion,
                   std::vector<SongSample>& out, SampleSetRead& info, std::string& file, FormatError& error);

// Reads a sample's bytes from its source file: OGG/MP3 as they are, WAV in the library's form.
// False with the reason when the file cannot be read or its samples cannot be kept.
bool ReadSampleSource(SongSample& sample, std::string& reason);

// Reads the samples of an older library (.ksl): entry i into W-slot i.
bool ReadOldSampleSet(const std::string& path, std::vector<SongSample>& out, FormatError& error);

// The library image of a sample set: its records point into `samples` and into the image's own
// copies of the WAV samples. False with the reason when a WAV sample's bytes are no WAVE file.
bool SampleSetImage(const std::vector<SongSample>& samples, SoundLibraryImage& image, std::string& error);

// The path list of a sample set, with its report.
PathListImage SampleSetPathList(const std::vector<SongSample>& samples);
