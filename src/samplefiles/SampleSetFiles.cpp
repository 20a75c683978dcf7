/*
 * Moves a song's samples between SongSample values and the library files. Reading tries the .tsp
 * path list first and loads each listed source through ReadSampleSource. Otherwise it walks the
 * library's two record sections, descrambling WAV data and wrapping it with WavFileBytes, as the
 * .ksl reader also does with its entries. Writing goes the other way: SampleSetImage unwraps each
 * WAV back to raw PCM, and SampleSetPathList lays the samples out as W and M rows.
 */
#include "SampleSetFiles.h"

#include <algorithm>
#include <cstdio>

#include "FormatVersion.h"
#include "KslFile.h"
#include "LibraryFileReader.h"
#include "SoundLibraryFormat.h"
#include "TextCodec.h"

namespace {
// The form an OGG/MP3 record or file shows; OGG when its bytes show neither.
SampleForm CompressedFormOf(const std::vector<uint8_t>& bytes) {
  const std::optional<SampleForm> form = SniffSampleForm(bytes.data(), bytes.size());
  // A RIFF WAVE found in the M section is not taken as WAV; like unrecognised bytes, it falls back
  // to OGG.
  return form && *form != SampleForm::WAV ? *form : SampleForm::OGG;
}

bool ReadPathList(LibraryFileReader& list, std::vector<SongSample>& out, FormatError& error) {
  bool ok = true;
  auto section = [&](bool wav) {
    // wav is captured by value because it is the outer lambda's parameter and ends when section
    // returns; the other names refer to ReadPathList's own locals.
    return [&, wav](int i, const uint8_t* raw, std::vector<uint8_t>& path) {
      // In a path list the record's size is its path's length, so zero means an unlisted slot.
      const bool listed = wav ? WavRecordHeader::FromBytes(raw).size : CompressedRecordHeader::FromBytes(raw).size;
      if (!listed) return true;
      SongSample s;
      s.slot = i;
      s.name = FixedText(raw, RECORD_NAME_WIDTH);
      s.sourcePath = ListedSamplePath(list.Path(), Cp949ToUtf8(std::string(path.begin(), path.end())));
      // M entries start as OGG so that ReadSampleSource copies their bytes verbatim; their form is
      // corrected once the bytes are in.
      s.form = wav ? SampleForm::WAV : SampleForm::OGG;
      std::string reason;
      if (!ReadSampleSource(s, reason)) {
        error = FormatError::At(static_cast<int64_t>(list.RecordOffset()),
                                std::string(wav ? "W" : "M") + "-slot " + std::to_string(i) + ": its source file " +
                                    s.sourcePath + " could not be loaded (" + reason + ")");
        ok = false;
        return false;
      }
      if (!wav) s.form = CompressedFormOf(s.bytes);
      out.push_back(std::move(s));
      return true;
    };
  };
  // A failing callback has already put its slot's message into error, so the reader's own error is
  // taken only while ok is still true, that is, when the walk itself failed.
  if (!list.WalkWavSection(section(true)) || !ok || !list.WalkCompressedSection(section(false)) || !ok) {
    if (ok) error = list.Error();
    return false;
  }
  return true;
}

bool ReadLibraryRecords(LibraryFileReader& library, WavDataOrder order, std::vector<SongSample>& out,
                        FormatError& error) {
  WavSectionDescrambler descrambler(order);
  const bool wavRead = library.WalkWavSection([&](int i, const uint8_t* raw, std::vector<uint8_t>& data) {
    const WavRecordHeader h = WavRecordHeader::FromBytes(raw);
    if (h.size == 0) return true;
    descrambler.Apply(data);
    SongSample s;
    s.slot = i;
    s.name = h.name;
    s.form = SampleForm::WAV;
    s.bytes = WavFileBytes(h.format, data.data(), data.size());
    out.push_back(std::move(s));
    return true;
  });
  // The compressed section is walked only when the WAV walk succeeded, so one library error covers
  // either failure.
  const bool compressedRead =
      wavRead && library.WalkCompressedSection([&](int i, const uint8_t* raw, std::vector<uint8_t>& data) {
        const CompressedRecordHeader h = CompressedRecordHeader::FromBytes(raw);
        if (h.size == 0) return true;
        SongSample s;
        s.slot = i;
        s.name = h.name;
        s.bytes = std::move(data);
        s.form = CompressedFormOf(s.bytes);
        out.push_back(std::move(s));
        return true;
      });
  if (!compressedRead) error = library.Error();
  return compressedRead;
}
}  // namespace

bool ReadSampleSource(SongSample& sample, std::string& reason) {
  FileImage file;
  FormatError error;
  if (!ReadWholeFile(sample.sourcePath, file, error)) {
    reason = error.Text();
    return false;
  }
  // The form must be set before the call: a sample marked WAV whose file is no WAVE is refused by
  // the conversion.
  if (sample.form == SampleForm::WAV) return ConvertWavForLibrary(file.data.get(), file.size, sample.bytes, reason);
  sample.bytes.assign(file.data.get(), file.data.get() + file.size);
  return true;
}

std::string PathListNameFor(const std::string& libraryPath) {
  // For example, "song.tvm" gives "song.tsp", and a path under three characters gives just "tsp".
  return libraryPath.substr(0, libraryPath.size() >= 3 ? libraryPath.size() - 3 : 0) + "tsp";
}

bool ReadSampleSet(const std::string& libraryPath, bool scrambleAllowed, float chartVersion,
                   std::vector<SongSample>& out, SampleSetRead& info, std::string& file, FormatError& error) {
  out.clear();
  info = SampleSetRead{};
  LibraryFileReader list;
  // When the path list opens, its listed files stand in for the library, which is then not opened
  // at all.
  if (list.Open(PathListNameFor(libraryPath), LibraryFileKind::PATH_LIST)) {
    info.fromPathList = true;
    file = list.Path();
    return ReadPathList(list, out, error);
  }
  LibraryFileReader library;
  file = libraryPath;
  if (!library.Open(libraryPath)) {
    error = library.Error();
    return false;
  }
  info.libraryVersion = SoundLibraryFormVersion(SoundLibraryFormOf(library.Header().signature));
  // A chart's own version wins; with 0, the library's form decides, for example 2.9 for a
  // scrambled library.
  const float version = chartVersion != 0.0f ? chartVersion : info.libraryVersion;
  return ReadLibraryRecords(library, WavDataOrderFor(VersionTenths(version), scrambleAllowed), out, error);
}

bool ReadOldSampleSet(const std::string& path, std::vector<SongSample>& out, FormatError& error) {
  out.clear();
  KslContents ksl;
  if (ReadKslFile(path, ksl, error) != KslRead::OK) return false;
  // Entries are appended before the problem is checked, so out keeps what was read even when false
  // is returned.
  for (size_t i = 0; i < ksl.entries.size(); ++i) {
    const KslEntry& e = ksl.entries[i];
    SongSample s;
    s.slot = static_cast<int>(i);
    s.name = e.name;
    s.form = SampleForm::WAV;
    s.bytes = WavFileBytes(e.format, e.data, e.size);
    out.push_back(std::move(s));
  }
  if (ksl.problem.Failed()) {
    error = ksl.problem;
    return false;
  }
  return true;
}

bool SampleSetImage(const std::vector<SongSample>& samples, SoundLibraryImage& image, std::string& error) {
  image = SoundLibraryImage{};
  size_t wavSlots = 0, mSlots = 0;
  for (const SongSample& s : samples) {
    // The first pass only checks slots and sizes each page: WAV slots 2 and 5 make wav six entries
    // long, with the gaps left default.
    if (s.slot < 0 || s.slot >= LIBRARY_MAX_RECORDS) {
      error = "sample " + s.name + " names slot " + std::to_string(s.slot) + " (the library has 1000 per page)";
      return false;
    }
    size_t& slots = s.form == SampleForm::WAV ? wavSlots : mSlots;
    slots = std::max(slots, static_cast<size_t>(s.slot) + 1);
  }
  image.wav.resize(wavSlots);
  image.compressed.resize(mSlots);
  image.owned.reserve(samples.size());  // the copies never move
  for (const SongSample& s : samples) {
    if (s.bytes.empty()) {
      error = "sample " + s.name + " has not been read";
      return false;
    }
    if (s.bytes.size() > UINT32_MAX) {
      error = "sample " + s.name + " is larger than a library record can hold";
      return false;
    }
    if (s.form != SampleForm::WAV) {
      // Compressed records point straight into the sample's bytes, so samples must outlive the
      // image.
      image.compressed[s.slot] = {s.name, WaveFormat(), s.bytes.data(), static_cast<uint32_t>(s.bytes.size())};
      continue;
    }
    WaveFormat format;
    std::vector<uint8_t> pcm;
    std::string reason;
    // The stored WAVE is unwrapped back to its raw data chunk, because a library record holds the
    // format and the data separately.
    if (!ParseWavFile(s.bytes.data(), s.bytes.size(), format, pcm, reason) || pcm.empty()) {
      error = "sample " + s.name + ": " + (reason.empty() ? "the WAVE file holds no samples" : reason);
      return false;
    }
    image.owned.push_back(std::move(pcm));
    const std::vector<uint8_t>& kept = image.owned.back();
    image.wav[s.slot] = {s.name, format, kept.data(), static_cast<uint32_t>(kept.size())};
  }
  return true;
}

PathListImage SampleSetPathList(const std::vector<SongSample>& samples) {
  std::vector<PathListRow> wav, compressed;
  for (const SongSample& s : samples) {
    std::vector<PathListRow>& rows = s.form == SampleForm::WAV ? wav : compressed;
    // Each page grows to its highest slot plus one; a later sample on the same slot overwrites an
    // earlier one.
    if (rows.size() <= static_cast<size_t>(s.slot)) rows.resize(static_cast<size_t>(s.slot) + 1);
    char head[16];
    // For example, WAV slot 7 named kick gives the label "W007 : kick".
    std::snprintf(head, sizeof head, "%c%03d : ", s.form == SampleForm::WAV ? 'W' : 'M', s.slot);
    rows[s.slot] = {true, head + s.name, s.name, s.sourcePath};
  }
  return BuildPathList(wav, compressed);
}
