// abm2bmp: the .abm pictures of a folder converted to BMP files.

#include <iostream>

#include "AbmConverter.h"
#include "CliCommand.h"
#include "Json.h"

namespace {

// Declared ahead so the command object below can name it.
int RunAbm2Bmp(const CliInput& args);

// A namespace-scope object built before main runs, tying the name abm2bmp, its one positional
// argument DIR, no options and the help text to RunAbm2Bmp.
CliCommand abmCommand("abm2bmp", {"DIR"}, {},
                      "Convert every .abm picture of DIR into a BMP file beside it (a.abm gives a.bmp, "
                      "replacing an existing a.bmp). Files shorter than their 54-byte header are skipped. Exit 1 when a "
                      "file was skipped, could not be read or its BMP could not be written; the JSON still lists "
                      "what was done.",
                      RunAbm2Bmp);

// Writes key: [ ... ] with the paths in the given order; an empty list still gives [].
void PathArray(JsonWriter& json, const char* key, const std::vector<std::string>& paths) {
  json.Key(key).BeginArray();
  for (const std::string& p : paths) json.String(p);
  json.EndArray();
}

// Only an unreadable folder ends the run with no JSON. Per-file problems are warned on standard
// error and listed, and any of them makes the exit 1. The warning loop reads failedReasons at each
// index of failed, so both lists are taken to be the same length.
int RunAbm2Bmp(const CliInput& args) {
  const AbmConversion r = ConvertAbmFolder(args[0]);
  if (!r.folderRead) return CliFail("cannot read folder " + args[0] + ": " + r.folderError);
  for (const std::string& p : r.tooShort)
    std::cerr << "beatdesk-cli: warning: " << p << " is too short; skipped\n";
  for (size_t i = 0; i < r.failed.size(); ++i)
    std::cerr << "beatdesk-cli: warning: cannot convert " << r.failed[i] << ": " << r.failedReasons[i] << "\n";
  JsonWriter json(std::cout);
  json.BeginObject().Key("converted").BeginArray();
  for (const std::string& p : r.converted)
    json.BeginObject().Field("abm", p).Field("bmp", BmpPathFor(p)).EndObject();
  json.EndArray();
  PathArray(json, "tooShort", r.tooShort);
  PathArray(json, "failed", r.failed);
  json.EndObject();
  // Example: three converted and one too short give exit 1, with all four files in the JSON.
  return r.failed.empty() && r.tooShort.empty() ? 0 : 1;
}

}  // namespace
