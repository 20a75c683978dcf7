/*
 * Gives SongFormat its shared behaviour: the refusals of formats that cannot write, reading a file
 * whole before the format's Read, and fetching sample bytes after a read. ReadSong chains ReadFile
 * and FetchSampleBytes and stops at the first failure. FetchSampleBytes loads the library, tells
 * the format which individually named samples loaded, then rebuilds the sample list.
 */
#include "SongFormat.h"

#include "PathUtil.h"
#include "SampleSetFiles.h"


bool SongFormat::Write(const Song& /*song*/, std::vector<uint8_t>& /*out*/, FormatError& error) const {
  error = FormatError{"the " + std::string(Name()) + " format can only be read"};
  return false;
}

bool SongFormat::WriteSong(const Song& /*song*/, const std::string& /*path*/, SongWriteResult& result) const {
  // Clears any earlier list of written files before the reason is set.
  result = SongWriteResult{};
  result.error = FormatError{"the " + std::string(Name()) + " format can only be read"};
  return false;
}

bool SongFormat::FetchSampleBytes(Song& song, FormatError& error) const {
  std::vector<SongSample> fromLibrary;
  if (song.library.kind == SongLibraryKind::LIBRARY) {
    SampleSetRead info;
    std::string file;
    ChartHeader& h = song.chart.m_header;
    if (!ReadSampleSet(song.library.path, song.library.scrambled, h.FormatVersion(), fromLibrary, info, file,
                       error)) {
      // Prefixes the file that failed; on this path song.samples is left unchanged.
      error.reason = file + ": " + error.reason;
      return false;
    }
    // A chart whose version is 0 takes the library's version.
    if (h.FormatVersion() == 0.0f) h.SetFormatVersion(info.libraryVersion);
  } else if (song.library.kind == SongLibraryKind::OLD_LIBRARY) {
    if (!ReadOldSampleSet(song.library.path, fromLibrary, error)) {
      error.reason = song.library.path + ": " + error.reason;
      return false;
    }
  }
  std::vector<bool> fetched(song.samples.size(), false);
  for (size_t i = 0; i < song.samples.size(); ++i) {
    std::string reason;  // a sample named one by one that does not load leaves the set
    // A sample that already holds bytes counts as fetched without being read again.
    fetched[i] = !song.samples[i].bytes.empty() || ReadSampleSource(song.samples[i], reason);
  }
  // The format sees the flags before the list is rebuilt, so their indexes still match
  // song.samples.
  SamplesFetched(song, fetched);
  // Library samples come first, then the individually named ones that loaded, in their order; the
  // others are dropped.
  std::vector<SongSample> samples = std::move(fromLibrary);
  for (size_t i = 0; i < song.samples.size(); ++i)
    if (fetched[i]) samples.push_back(std::move(song.samples[i]));
  song.samples = std::move(samples);
  return true;
}

bool SongFormat::ReadSong(const std::string& path, Song& out, FormatError& error) const {
  return ReadFile(path, out, error) && FetchSampleBytes(out, error);
}

bool SongFormat::HasExtension(const std::string& extension) const {
  const std::string ext = LowerAscii(extension);
  for (const std::string& own : Extensions())
    if (own == ext) return true;
  return false;
}

bool SongFormat::ReadFile(const std::string& path, Song& out, FormatError& error, SongReadReport* report) const {
  FileImage bytes;
  if (!ReadWholeFile(path, bytes, error)) return false;
  // bytes keeps ownership of the buffer for as long as Read runs.
  return Read(bytes.data.get(), bytes.size, path, out, error, report);
}
