// Loading a sound library, or the samples its path list names.
#include <algorithm>
#include <cstring>

#include "ByteReader.h"
#include "LibraryFileReader.h"
#include "LittleEndian.h"
#include "Prompter.h"
#include "SampleSetFiles.h"
#include "SoundLibrary.h"
#include "TextCodec.h"

namespace {
constexpr int M_BASE = CompressedSampleSet::FIRST_M_INDEX;

// The kept copy of a library's header, with its M count limited to what is kept.
std::array<uint8_t, LIBRARY_HEADER_SIZE> KeptHeader(const uint8_t* header, int mCount) {
  std::array<uint8_t, LIBRARY_HEADER_SIZE> kept{};
  std::memcpy(kept.data(), header, LIBRARY_HEADER_SIZE);
  StoreLE16(kept.data() + LIBRARY_M_COUNT_FIELD, static_cast<uint16_t>(mCount));
  return kept;
}
}  // namespace

std::string LibraryLoadResult::Text() const {
  return file.empty() ? error.Text() : file + ": " + error.Text();
}

SoundLibrary::SoundLibrary(SampleCatalogues& catalogues, Prompter& prompter)
    : m_cat(catalogues), m_prompter(prompter) {}

void SoundLibrary::CannotOpen(const std::string& path) {
  m_prompter.ShowMessage("Cannot open the file " + path + ".", "Error", MessageIcon::Error);
}

void SoundLibrary::LoadFailed(const std::string& file, const FormatError& error) {
  if (m_lastLoad.Complete()) m_lastLoad = LibraryLoadResult{file, error};
}

void SoundLibrary::EmptyRowsFrom(int page, int first) {
  for (int i = std::max(first, 0); i < SampleCatalogue::SLOTS; ++i) {
    if (page == SampleCatalogues::WAV_PAGE)
      m_cat.SetWavRow(i, std::string(), false);
    else
      m_cat.SetCompressedRow(i, std::string(), false);
  }
}

bool SoundLibrary::LoadSoundLibrary(const std::string& path, bool scrambleAllowed, float& formatVersion) {
  m_lastLoad = LibraryLoadResult{};
  // A file of the list's name that is no path list is passed over: the library has the samples.
  LibraryFileReader list;
  if (list.Open(PathListNameFor(path), LibraryFileKind::PATH_LIST)) return LoadFromPathList(list);

  LibraryFileReader library;
  if (!library.Open(path)) {
    // The chart named a library that is not there (or is no library): nothing is loaded.
    LoadFailed(path, library.Error());
    m_cat.ClearWavCatalogue();
    m_cat.ClearCompressedCatalogue();
    CannotOpen(path);
    return false;
  }
  if (formatVersion == 0.0f) formatVersion = SoundLibraryFormVersion(SoundLibraryFormOf(library.Header().signature));
  if (!LoadWavSection(library, scrambleAllowed, formatVersion)) {
    m_prompter.ShowMessage("LoadWaveFiles Failed.", "Error", MessageIcon::Error);
    return false;
  }
  LoadCompressedSection(library);
  m_cat.CapacityChanged();
  return true;
}

bool SoundLibrary::LoadWavSection(LibraryFileReader& library, bool scrambleAllowed, float formatVersion) {
  m_cat.ClearWavCatalogue();
  const int n = std::min<int>(library.Header().wavCount, LIBRARY_MAX_RECORDS);
  WavSectionDescrambler descrambler(
      WavDataOrderFor(VersionTenths(formatVersion), scrambleAllowed));
  SampleCatalogue& wav = m_cat.Wav();
  const bool complete = library.WalkWavSection([&](int i, const uint8_t* raw, std::vector<uint8_t>& data) {
    const WavRecordHeader h = WavRecordHeader::FromBytes(raw);
    if (h.size == 0) {
      m_cat.SetWavRow(i, std::string(), false);
      return true;
    }
    descrambler.Apply(data);
    if (!m_cat.Bank().CreateWavFromMemory(i, data.data(), data.size(), h.format)) {
      LoadFailed(library.Path(), FormatError::At(static_cast<int64_t>(library.RecordOffset()),
                                                 "WAV record " + std::to_string(i) + " (format tag " +
                                                     std::to_string(h.format.formatTag) + ", " +
                                                     std::to_string(h.format.bitsPerSample) +
                                                     " bits) cannot be made into a sample"));
      return false;
    }
    m_cat.SetWavRow(i, h.name, false);
    wav.Filled(i);
    wav.AddCapacity(h.size + SampleCatalogue::W_RECORD_HEADER);
    return true;
  });
  if (!complete) {
    LoadFailed(library.Path(), library.Error());
    return false;
  }
  EmptyRowsFrom(SampleCatalogues::WAV_PAGE, n);
  m_cat.SelectWav(0);
  return true;
}

void SoundLibrary::LoadCompressedSection(LibraryFileReader& library) {
  m_cat.ClearCompressedCatalogue();
  const int n = std::min<int>(library.Header().compressedCount, LIBRARY_MAX_RECORDS);
  KeptLibrary& kept = m_cat.Kept();
  kept.header = KeptHeader(library.HeaderBytes(), n);
  kept.records.assign(n, {});
  kept.data.assign(n, {});
  SampleCatalogue& m = m_cat.Compressed();
  std::vector<CompressedSampleSet::Record> records;
  // A record that runs past the end of the file ends the section; compressed data never fails
  // the editor's load, but the load is not complete.
  const bool complete =
      library.WalkCompressedSection([&](int i, const uint8_t* raw, std::vector<uint8_t>& data) {
        std::memcpy(kept.records[i].data(), raw, COMPRESSED_RECORD_HEADER_SIZE);
        const CompressedRecordHeader h = CompressedRecordHeader::FromBytes(raw);
        if (h.size == 0) {
          m_cat.SetCompressedRow(i, std::string(), false);
          return true;
        }
        // The bank holds the record's bytes; the kept library holds its header only, so each
        // sample is in memory once.
        records.push_back({M_BASE + i, std::move(data)});
        m_cat.SetCompressedRow(i, h.name, false);
        m.Filled(i);
        m.AddCapacity(h.size + SampleCatalogue::M_RECORD_HEADER);
        return true;
      });
  // Decoding is the slow part of a load: the records are decoded together, side by side where
  // the back-end can.
  m_cat.Bank().Compressed().LoadManyFromMemory(std::move(records));
  if (!complete) LoadFailed(library.Path(), library.Error());
  EmptyRowsFrom(SampleCatalogues::M_PAGE, n);
  m_cat.SelectCompressed(0);
}

bool SoundLibrary::LoadFromPathList(LibraryFileReader& list) {
  LoadPathSection(list, SampleCatalogues::WAV_PAGE);
  LoadPathSection(list, SampleCatalogues::M_PAGE);
  return true;
}

// Registers each listed path into its slot. A file that cannot be loaded shows its own message
// (and makes the load incomplete); the row keeps the list's name and the count covers the slot
// whatever the registration gave.
void SoundLibrary::LoadPathSection(LibraryFileReader& list, int page) {
  const bool wav = page == SampleCatalogues::WAV_PAGE;
  if (wav) {
    m_cat.ClearWavCatalogue();
  } else {
    m_cat.ClearCompressedCatalogue();
  }
  const int n =
      std::min<int>(wav ? list.Header().wavCount : list.Header().compressedCount, LIBRARY_MAX_RECORDS);
  KeptLibrary& kept = m_cat.Kept();
  if (!wav) {  // the kept library of a path list: its header and records, no data
    kept.header = KeptHeader(list.HeaderBytes(), n);
    kept.records.assign(n, {});
    kept.data.assign(n, {});
  }
  auto visit = [&](int i, const uint8_t* raw, std::vector<uint8_t>& path) {
    if (!wav) std::memcpy(kept.records[i].data(), raw, COMPRESSED_RECORD_HEADER_SIZE);
    const std::string name = FixedText(raw, RECORD_NAME_WIDTH);
    const bool listed =
        wav ? WavRecordHeader::FromBytes(raw).size : CompressedRecordHeader::FromBytes(raw).size;
    if (listed) {
      const std::string file = Cp949ToUtf8(std::string(path.begin(), path.end()));
      if (!(wav ? m_cat.RegisterWav(i, file) : m_cat.RegisterCompressed(i, file)))
        LoadFailed(list.Path(), FormatError::At(static_cast<int64_t>(list.RecordOffset()),
                                                std::string(wav ? "W" : "M") + "-slot " + std::to_string(i) +
                                                    ": its source file " + file + " could not be loaded"));
    }
    const std::string row = listed ? name : std::string();
    wav ? m_cat.SetWavRow(i, row, false) : m_cat.SetCompressedRow(i, row, false);
    if (listed) (wav ? m_cat.Wav() : m_cat.Compressed()).Filled(i);
    return true;
  };
  if (!(wav ? list.WalkWavSection(visit) : list.WalkCompressedSection(visit)))
    LoadFailed(list.Path(), list.Error());
  EmptyRowsFrom(page, n);
  wav ? m_cat.SelectWav(0) : m_cat.SelectCompressed(0);
  m_cat.CapacityChanged();
}
