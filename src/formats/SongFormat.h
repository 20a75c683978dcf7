#pragma once
// A chart format as the registry lists it: its name, the extensions of its chart file and of its
// sound library, how its signature is recognised from a file's first bytes, and what it can do.
// A format reads a chart file (and names the companions it needs: the library, samples beside
// it) into a Song, and writes a Song's chart into bytes.
//
// Adding a format is one class deriving from SongFormat and one line in FormatRegistry.cpp (or,
// for a format of a higher layer, in the registration hook its programs call at start).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FileFormat.h"
#include "Song.h"

// What a read found beyond the song itself: a file that ends inside the note data is read as far
// as it goes.
struct SongReadReport {
  bool truncated = false;
  int levelsRead = 0;
  uint32_t blocksRead = 0;
  uint32_t blocksClaimed = 0;
};

// What writing a whole song did: the files it wrote, or why it wrote none.
struct SongWriteResult {
  std::vector<std::string> written;
  // Samples without a storable source path: their report was written beside the chart (it is
  // in `written`) and no path list was kept, so the library's own copies are what loads next.
  int samplesWithoutPath = 0;
  FormatError error;
};

class SongFormat {
 public:
  virtual ~SongFormat() = default;

  // A name for messages, with its extension ("old chart (.kmn)").
  virtual const char* Name() const = 0;
  // The chart file's extensions, lower case, without the dot; the first is the one written.
  virtual std::vector<std::string> Extensions() const = 0;
  // The open dialog's entry for the chart files ("Music Files ( *.tvn )|*.tvn|").
  virtual const char* FilterEntry() const = 0;
  // True when `head` (a file's first bytes, at most a few dozen) carries this format's signature.
  virtual bool Sniff(const uint8_t* head, size_t size) const = 0;

  // The sound library that goes with the charts of this format: its kind, its extension (empty:
  // none), its open dialog entry (empty: not offered by Open), and its signature.
  virtual SongLibraryKind LibraryKind() const { return SongLibraryKind::NONE; }
  virtual const char* LibraryExtension() const { return ""; }
  virtual const char* LibraryFilterEntry() const { return ""; }
  virtual bool SniffLibrary(const uint8_t* /*head*/, size_t /*size*/) const { return false; }

  virtual bool CanRead() const { return true; }
  virtual bool CanWrite() const { return false; }

  // Reads the chart file's bytes (found at `path`, for the companions' names) into `out`, which
  // the caller passes fresh. False with the reason and its place when the bytes are not a file
  // of this format.
  virtual bool Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
                    SongReadReport* report) const = 0;
  // The song's chart as this format's chart file. Read-only formats refuse.
  virtual bool Write(const Song& song, std::vector<uint8_t>& out, FormatError& error) const;
  // Refusals that are shown as they stand, without the file name around them.
  virtual bool RefusalStandsAlone(const FormatError& /*error*/) const { return false; }
  // After the samples the song names one by one were fetched (or not: `fetched` is false for
  // each one that did not load, and for all when the song is opened without its samples), the
  // format puts into the chart what depends on it.
  virtual void SamplesFetched(Song& /*song*/, const std::vector<bool>& /*fetched*/) const {}

  // Reads the bytes of the samples of a song this format read: the library it names (a sound
  // library with its path list, or an older library) and each sample named one by one. A sample
  // named one by one whose file cannot be read leaves the set (SamplesFetched is told); a library
  // that cannot be read whole fails with the file and the reason.
  virtual bool FetchSampleBytes(Song& song, FormatError& error) const;
  // Writes the song as this format's chart at `path` with its companions, as one set: either
  // every file is replaced or none. Read-only formats refuse.
  virtual bool WriteSong(const Song& song, const std::string& path, SongWriteResult& result) const;

  // Whether `extension` (any case) is one of this format's chart extensions.
  bool HasExtension(const std::string& extension) const;
  // Reads the file at `path` whole, then Read.
  bool ReadFile(const std::string& path, Song& out, FormatError& error, SongReadReport* report = nullptr) const;
  // The song at `path` with its samples' bytes: ReadFile, then FetchSampleBytes.
  bool ReadSong(const std::string& path, Song& out, FormatError& error) const;
};
