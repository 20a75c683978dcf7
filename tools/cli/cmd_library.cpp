// beatdesk-cli library FILE.tvm: the header and the records of a sound library as the editor
// reads them when the library is opened alone ("TMC" descrambled, "TVM" plain).
#include <iostream>
#include <sstream>

#include "CliCommand.h"
#include "FormatVersion.h"
#include "Json.h"
#include "LibraryFileReader.h"
#include "Sha256.h"
#include "TextCodec.h"

namespace {
// Declared ahead so cmd can name it as its handler.
int RunLibrary(const CliInput& args);
CliCommand cmd("library", {"FILE.tvm"}, {},
               "List the samples of a sound library: header, and every record with data (W records with "
               "their format), each with the SHA-256 of its (descrambled) data.",
               RunLibrary);

// Reads the header, then the W records and then the M records through the reader's walks.
int RunLibrary(const CliInput& args) {
  LibraryFileReader library;
  if (!library.Open(args[0]))
    return CliFail("cannot read a sound library from " + args[0] + ": " + library.Error().Text());
  const SoundLibraryHeader& h = library.Header();
  // The form version is derived from the header's signature and decides the order
  // WavSectionDescrambler applies to W data.
  const float version = SoundLibraryFormVersion(SoundLibraryFormOf(h.signature));
  WavSectionDescrambler descrambler(WavDataOrderFor(VersionTenths(version), true));

  // Writing to a buffer lets a truncated WAV section fail the command with nothing on standard
  // output.
  std::ostringstream text;  // printed only when the library reads as the editor would take it
  JsonWriter json(text);
  json.BeginObject();
  json.Field("signature", Cp949ToUtf8(h.signature));
  json.Field("wavCount", h.wavCount).Field("compressedCount", h.compressedCount);
  json.Field("wavOffset", h.wavOffset)
      .Field("compressedOffset", h.compressedOffset)
      .Field("endOffset", h.endOffset);
  json.Key("records").BeginArray();
  const bool wavComplete = library.WalkWavSection([&](int slot, const uint8_t* raw,
                                                      std::vector<uint8_t>& data) {
    const WavRecordHeader r = WavRecordHeader::FromBytes(raw);
    // Records of size 0 are skipped, so the slot numbers printed can have gaps.
    if (r.size == 0) return true;
    // Descrambled in place before hashing, so sha256 is taken over the descrambled data.
    descrambler.Apply(data);
    json.BeginObject().Field("section", "W").Field("slot", slot).Field("name", Cp949ToUtf8(r.name));
    json.Field("size", r.size).Field("formatTag", r.format.formatTag).Field("channels", r.format.channels);
    json.Field("samplesPerSec", r.format.samplesPerSec).Field("bitsPerSample", r.format.bitsPerSample);
    json.Field("sha256", Sha256Hex(data.data(), data.size())).EndObject();
    return true;
  });
  // The && skips the compressed walk entirely when the WAV section is incomplete.
  const bool mComplete = wavComplete && library.WalkCompressedSection([&](int slot, const uint8_t* raw,
                                                                          std::vector<uint8_t>& data) {
    const CompressedRecordHeader r = CompressedRecordHeader::FromBytes(raw);
    if (r.size == 0) return true;
    // M records are hashed as read, with no descrambling.
    json.BeginObject().Field("section", "M").Field("slot", slot).Field("name", Cp949ToUtf8(r.name));
    json.Field("size", r.size).Field("sha256", Sha256Hex(data.data(), data.size())).EndObject();
    return true;
  });
  // The JSON is closed even when a walk stopped early, so the buffer always holds one complete
  // object.
  json.EndArray().EndObject();
  // The buffered JSON is discarded and the command fails.
  if (!wavComplete) return CliFail(args[0] + ": a WAV record runs past the end of the file");
  std::cout << text.str();
  // A short compressed section still prints the JSON and exits 0, with only a warning.
  if (!mComplete)
    std::cerr << "beatdesk-cli: warning: " << args[0] << ": the compressed section is cut short\n";
  return 0;
}
}  // namespace
