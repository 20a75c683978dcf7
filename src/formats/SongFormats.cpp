/*
 * Implements the two song formats: signature sniffing, reading a chart and working out where its
 * sound library and music lie, and saving a .tvn chart with its companion files. Each Read wraps a
 * byte codec and then fills `out.library` and `out.samples` with paths built from the chart's
 * folder. WriteSong builds the chart bytes, the library image and the path list, stages each in an
 * AtomicFile, and ReplaceSet puts them in place as one set. For .kmn, the music note is placed
 * only later, in SamplesFetched, once sample loading reports whether the music loaded.
 */
#include "SongFormats.h"

#include <cstring>

#include "ChartFormats.h"
#include "FormatVersion.h"
#include "AtomicFile.h"
#include "PathUtil.h"
#include "SampleSetFiles.h"
#include "TvnSave.h"

namespace {
// A three-letter signature at `offset`, in any case.
bool HasSignature(const uint8_t* head, size_t size, size_t offset, const char* lower) {
  // A head with fewer than three bytes after `offset` has no signature, so nothing past its end is
  // read.
  if (size < offset + 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    uint8_t c = head[offset + i];
    // Only ASCII capitals are folded, so `lower` must be given in lowercase: "TvN" at offset 4
    // matches "tvn".
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    if (c != static_cast<uint8_t>(lower[i])) return false;
  }
  return true;
}

std::string WithoutExtension(const std::string& name) {
  // Drops the last four characters, taken as a dot and a three-letter extension: "song.ksl" gives
  // "song". A name shorter than four gives an empty base.
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

SampleForm CompressedFormOf(const std::string& name) {
  const auto form = SampleFormForExtension(ExtensionPart(name));
  // A music name whose extension maps to WAV, or to no form at all, is taken as MP3.
  return form && *form != SampleForm::WAV ? *form : SampleForm::MP3;
}
}  // namespace

bool TvnSongFormat::Sniff(const uint8_t* head, size_t size) const { return HasSignature(head, size, 4, "tvn"); }

bool TvnSongFormat::SniffLibrary(const uint8_t* head, size_t size) const {
  // Comparing four bytes of a three-letter literal includes its terminating zero, so the fourth
  // byte must be zero.
  return size >= 4 && (std::memcmp(head, "TVM", 4) == 0 || std::memcmp(head, "TMC", 4) == 0);
}

bool TvnSongFormat::Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
                         SongReadReport* report) const {
  TvnReadReport read;
  if (!TvnFormat().Read(data, size, out.chart, error, &read)) return false;
  if (report) *report = SongReadReport{read.truncated, read.levelsRead, read.blocksRead, read.blocksClaimed};

  const ChartHeader& h = out.chart.m_header;
  const std::string libraryName = h.SoundLibraryName();
  // From 20 on, the .tvm library is used; up to 15, the old library. Tenths 16 to 19 set neither,
  // and `out.library` stays as `out` held it.
  const uint16_t tenths = VersionTenths(h.FormatVersion());
  // The library is a file in the chart's folder: a name that leads elsewhere is not followed.
  if (libraryName.find_first_of("/\\") != std::string::npos || libraryName == "." || libraryName == "..") {
    out.library = SongLibrary{};
    out.library.refusal = "the chart names its sound library \"" + libraryName +
                          "\", which is not a file name in the chart's folder; its samples are not loaded";
    return true;
  }
  // The scrambled flag comes from the header: below version 2.9, or when the writer mark is the
  // scrambled one.
  if (tenths >= 20) {
    out.library = SongLibrary{SongLibraryKind::LIBRARY, DirectoryPart(path) + libraryName,
                              ChartUsesScrambledLibrary(h), {}};
  } else if (tenths <= 15) {
    // The charts of those versions name their library and music by name alone: both lie beside
    // the chart, whatever the current folder.
    const std::string folder = DirectoryPart(path);
    out.library = SongLibrary{SongLibraryKind::OLD_LIBRARY, folder + libraryName, false, {}};
    // A library named "abc.xyz" gives the music "abc.mp3", placed in slot 0 beside the chart.
    const std::string music = WithoutExtension(libraryName) + ".mp3";
    out.samples.push_back(SongSample{0, music, folder + music, {}, SampleForm::MP3});
  }
  return true;
}

bool TvnSongFormat::Write(const Song& song, std::vector<uint8_t>& out, FormatError& error) const {
  // Only the chart bytes: no header preparation and no companion files.
  return TvnFormat().Write(song.chart, out, error);
}

namespace {
// Writes `bytes` into a fresh temporary for `target`, finished but not yet in place.
bool Stage(AtomicFile& file, const std::string& target, const std::vector<uint8_t>& bytes, FormatError& error) {
  if (file.Stage(target, bytes.data(), bytes.size())) return true;
  error = FormatError{target + ": " + file.Error()};
  return false;
}
}  // namespace

bool TvnSongFormat::WriteSong(const Song& song, const std::string& path, SongWriteResult& result) const {
  // Reset first, so a failed save reports only its own error, with an empty written list.
  result = SongWriteResult{};
  const std::string refusal = CompanionNameRefusal(path);
  if (!refusal.empty()) {
    result.error = FormatError{refusal};
    return false;
  }
  // Works on a copy, so that PrepareHeaderForSave leaves the caller's chart header untouched.
  Chart chart = song.chart;
  const std::string libraryPath = LibraryPathFor(path), listPath = PathListPathFor(path);
  PrepareHeaderForSave(chart, path, FileNamePart(libraryPath));
  std::vector<uint8_t> chartBytes;
  if (!TvnFormat().Write(chart, chartBytes, result.error)) return false;

  SoundLibraryImage image;
  std::string reason;
  if (!SampleSetImage(song.samples, image, reason)) {
    result.error = FormatError{reason};
    return false;
  }
  AtomicFile chartFile, libraryFile, listFile;
  // The library is always written scrambled, which matches the writer mark that
  // PrepareHeaderForSave stores.
  if (!libraryFile.Open(libraryPath) ||
      WriteSoundLibraryImage(image, /*scrambled=*/true, libraryFile.File()) != LibraryWriteResult::WRITTEN) {
    // The fallback text covers a write result other than WRITTEN when the file reports no error of
    // its own.
    result.error = FormatError{libraryPath + ": " + (libraryFile.Error().empty() ? "the library could not be written"
                                                                                 : libraryFile.Error())};
    return false;
  }
  const PathListImage list = SampleSetPathList(song.samples);
  result.samplesWithoutPath = list.missing;
  // The list is staged only when every sample has a path. Otherwise `listFile` stays unopened.
  if (list.missing == 0 && !Stage(listFile, listPath, list.bytes, result.error)) return false;
  if (!Stage(chartFile, path, chartBytes, result.error)) return false;

  // A list that cannot be complete removes the old one, which would name other files.
  const PairOutcome outcome = ReplaceSet(
      {{libraryPath, &libraryFile}, {listPath, list.missing == 0 ? &listFile : nullptr}}, chartFile);
  if (!outcome.replaced) {
    result.error = FormatError{path + ": " + outcome.error + " (nothing was replaced)"};
    return false;
  }
  result.written = {path, libraryPath};
  if (list.missing == 0) {
    result.written.push_back(listPath);
  } else {
    // The report is written after the set is in place. If it fails, the save still succeeds, and
    // the report is simply left out of `written`.
    const std::string reportPath = DirectoryPart(path) + "NoPath.inf";
    std::string error;
    if (WriteFileAtomically(reportPath, std::vector<uint8_t>(list.report.begin(), list.report.end()), error))
      result.written.push_back(reportPath);
  }
  return true;
}

bool KmnSongFormat::Sniff(const uint8_t* head, size_t size) const { return HasSignature(head, size, 4, "kmn"); }

bool KmnSongFormat::SniffLibrary(const uint8_t* head, size_t size) const {
  return HasSignature(head, size, 0, "ksl");
}

bool KmnSongFormat::Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
                         SongReadReport* report) const {
  OldChart old;
  if (!KmnFormat().Read(data, size, old, error)) return false;
  // The old codec gives no counts, so the report is left empty.
  if (report) *report = SongReadReport{};
  const std::string folder = DirectoryPart(path);
  out.chart = std::move(old.chart);
  // Old libraries are never scrambled.
  out.library = SongLibrary{SongLibraryKind::OLD_LIBRARY, folder + old.libraryName, false, {}};
  SongSample music{0, old.musicName, folder + old.musicName, {}, CompressedFormOf(old.musicName)};
  // Keeps where the music note goes, for SamplesFetched to place it once loading is known.
  music.placedAt = old.musicPosition;
  out.samples.push_back(std::move(music));
  return true;
}

bool KmnSongFormat::RefusalStandsAlone(const FormatError& error) const {
  return error.reason == KmnFormat::NOT_KMN || error.reason == KmnFormat::BAD_VERSION;
}

void KmnSongFormat::SamplesFetched(Song& song, const std::vector<bool>& fetched) const {
  // A sample index beyond `fetched` counts as not loaded. Samples with a negative `placedAt` get
  // no note.
  for (size_t i = 0; i < song.samples.size(); ++i)
    if (song.samples[i].placedAt >= 0)
      KmnFormat::PlaceMusicNote(song.chart, static_cast<uint16_t>(song.samples[i].placedAt),
                                i < fetched.size() && fetched[i]);
}
