#pragma once
// The chart formats the registry lists: the .tvn chart with its .tvm library and .tsp path list
// (read and write), and the older .kmn chart with its .ksl library (read only). Both wrap the
// byte codecs of ChartFormats.h.

#include "SongFormat.h"

class TvnSongFormat : public SongFormat {
 public:
  const char* Name() const override { return "chart (.tvn)"; }
  std::vector<std::string> Extensions() const override { return {"tvn"}; }
  const char* FilterEntry() const override { return "Music Files ( *.tvn )|*.tvn|"; }
  // "tvn" in any case after the 4-byte song number.
  bool Sniff(const uint8_t* head, size_t size) const override;
  SongLibraryKind LibraryKind() const override { return SongLibraryKind::LIBRARY; }
  const char* LibraryExtension() const override { return "tvm"; }
  const char* LibraryFilterEntry() const override { return "TVM Files(*.tvm)|*.tvm|"; }
  // "TVM" (plain) or "TMC" (scrambled) and a zero.
  bool SniffLibrary(const uint8_t* head, size_t size) const override;
  bool CanWrite() const override { return true; }

  // The chart, and its samples by the header's version: from 2.0 on the .tvm library beside the
  // chart (scrambled as the header says); up to 1.5 the old library by its name and the music
  // file named after it in M-slot 0.
  bool Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
            SongReadReport* report) const override;
  bool Write(const Song& song, std::vector<uint8_t>& out, FormatError& error) const override;
  // The chart, its sound library made of the song's samples and the path list of their source
  // files, replaced as one set; the samples' report (NoPath.inf) beside the chart when some
  // sample has no storable path, and then no path list.
  bool WriteSong(const Song& song, const std::string& path, SongWriteResult& result) const override;
};

class KmnSongFormat : public SongFormat {
 public:
  const char* Name() const override { return "old chart (.kmn)"; }
  std::vector<std::string> Extensions() const override { return {"kmn"}; }
  const char* FilterEntry() const override { return "Old Mudic Files ( *.kmn )|*.kmn|"; }
  bool Sniff(const uint8_t* head, size_t size) const override;
  SongLibraryKind LibraryKind() const override { return SongLibraryKind::OLD_LIBRARY; }
  const char* LibraryExtension() const override { return "ksl"; }
  bool SniffLibrary(const uint8_t* head, size_t size) const override;

  // The chart, its .ksl library beside it and its music file (M-slot 0), whose note is placed
  // once it is known whether the music loaded.
  bool Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
            SongReadReport* report) const override;
  // "Not Kip's Note File." and "Version Check Please." are shown as they stand.
  bool RefusalStandsAlone(const FormatError& error) const override;
  void SamplesFetched(Song& song, const std::vector<bool>& fetched) const override;
};
