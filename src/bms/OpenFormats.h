#pragma once
// The open keysound chart formats as entries of the format registry. They read one chart file
// into a song, its samples read from the files beside it, as the import does (BmsImport.h, which
// also lists what the import changed: File > Import calls it to show those). They do not write:
// export is its own writer (BmeWriter.h), since a format that writes would be offered by Save As
// and rewritten in place by the folder batches.

#include "FormatRegistry.h"
#include "SongFormat.h"

class BmsSongFormat : public SongFormat {
 public:
  const char* Name() const override { return "BMS chart (.bms, .bme, .bml)"; }
  std::vector<std::string> Extensions() const override { return {"bme", "bms", "bml"}; }
  const char* FilterEntry() const override { return "BMS Files ( *.bms;*.bme;*.bml )|*.bms;*.bme;*.bml|"; }
  // A text format: no signature.
  bool Sniff(const uint8_t* /*head*/, size_t /*size*/) const override { return false; }
  bool Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
            SongReadReport* report) const override;
};

class BmsonSongFormat : public SongFormat {
 public:
  const char* Name() const override { return "bmson chart (.bmson)"; }
  std::vector<std::string> Extensions() const override { return {"bmson"}; }
  const char* FilterEntry() const override { return "bmson Files ( *.bmson )|*.bmson|"; }
  bool Sniff(const uint8_t* /*head*/, size_t /*size*/) const override { return false; }
  bool Read(const uint8_t* data, size_t size, const std::string& path, Song& out, FormatError& error,
            SongReadReport* report) const override;
};

// Adds both formats to the registry.
void RegisterOpenFormats(FormatRegistry& registry);
