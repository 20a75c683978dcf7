/*
 * Both registry entries read through ReadOpen, which reads the bytes into one BmsSource and
 * imports that source alone into a song with default options. A failure in either step becomes a
 * FormatError with no position, carrying the reason text. Read clears the report and leaves it
 * empty.
 */
#include "OpenFormats.h"

#include "BmsImport.h"

namespace {
bool ReadOpen(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error) {
  BmsSource source;
  std::string why;
  BmsImportResult result;
  const BmsImportOptions options;
  // The import runs only when the read succeeded; the source is moved into a one-element list.
  if (!ReadOpenChartBytes(std::string(reinterpret_cast<const char*>(data), size), path, options, source, why) ||
      !ImportOpenSources({std::move(source)}, options, result, why)) {
    error = FormatError::At(-1, why);
    return false;
  }
  out = std::move(result.song);
  return true;
}
}  // namespace

bool BmsSongFormat::Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
                         SongReadReport* report) const {
  if (report) *report = SongReadReport{};
  return ReadOpen(data, size, path, out, error);
}

bool BmsonSongFormat::Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
                           SongReadReport* report) const {
  if (report) *report = SongReadReport{};
  return ReadOpen(data, size, path, out, error);
}

void RegisterOpenFormats(FormatRegistry& registry) {
  registry.Register(std::make_unique<BmsSongFormat>());
  registry.Register(std::make_unique<BmsonSongFormat>());
}
