// import: one to three charts of the open formats (BMS, BME, BML, bmson) as one chart with its
// sound library and path list, and what the import had to change.

#include <sys/stat.h>

#include <charconv>
#include <iostream>

#include "BmsImport.h"
#include "CliCommand.h"
#include "FormatRegistry.h"
#include "Json.h"
#include "PathUtil.h"
#include "TvnSave.h"

namespace {

int RunImport(const CliArgs& args);

// Uses the CliArgs form, so RunImport takes its options out of the arguments itself.
CliCommand importCommand(
    "import", "IN... OUT.tvn [--random N] [--clamp-tempo]",
    "Read one to three charts of the open keysound formats (.bms, .bme, .bml, .bmson) as the levels of one chart "
    "(Easy, Normal, Hard by #DIFFICULTY, then #PLAYLEVEL, then note count) and write it with its sound library "
    "and sample path list, as Save does. Every object keeps its time; what had to change is listed with a code. "
    "--random N takes branch N of every #RANDOM (1 when not given); --clamp-tempo holds tempos of 1000 or more "
    "to 999 instead of refusing the chart. Prints the chart, the levels with their sources and note counts, the "
    "samples and the changes.",
    RunImport);

// The same device and inode mean one file even under another name or through a link. A path that
// does not exist yet makes stat fail, so a new output never matches.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat x {}, y {};
  return ::stat(a.c_str(), &x) == 0 && ::stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

std::string WithoutExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  const size_t slash = path.find_last_of("/\\");
  return dot == std::string::npos || (slash != std::string::npos && dot < slash) ? path : path.substr(0, dot);
}

int RunImport(const CliArgs& arguments) {
  CliArgs args = arguments;
  BmsImportOptions options;
  std::string randomText;
  if (!CliTakeOption(args, "--random", randomText)) return CliUsageError(importCommand);
  options.clampTempo = CliTakeFlag(args, "--clamp-tempo");
  if (!randomText.empty()) {
    // from_chars must use the whole text and give at least 1, so 2x, 0 and -1 are usage errors.
    const auto [end, ec] = std::from_chars(randomText.data(), randomText.data() + randomText.size(),
                                           options.randomBranch);
    if (ec != std::errc() || end != randomText.data() + randomText.size() || options.randomBranch < 1)
      return CliUsageError(importCommand);
  }
  // Any word still starting with -- after the known options are taken is an unknown option. A lone
  // -- is not caught here, because the length test needs more than two characters.
  for (const std::string& a : args)
    if (a.size() > 2 && a.compare(0, 2, "--") == 0) return CliUsageError(importCommand);
  // Two to four words: one to three charts, then the output last.
  if (args.size() < 2 || args.size() > 4) return CliUsageError(importCommand);
  const std::string out = args.back();
  const std::vector<std::string> inputs(args.begin(), args.end() - 1);
  const FileChoice writer = FormatRegistry::Standard().ForWriting(out);
  // OUT must be of a writable format, and that format must be the registry's default writer.
  // Otherwise the message names the default writer's first extension.
  if (!writer || writer.format != FormatRegistry::Standard().DefaultWriter()) {
    std::cerr << "beatdesk-cli: " << out << ": the imported chart is written as a ."
              << FormatRegistry::Standard().DefaultWriter()->Extensions().front() << " chart\n";
    return CliUsageError(importCommand);
  }
  const std::string base = WithoutExtension(out);
  // The silence sample is named from OUT: song.tvn gives song_silence.wav beside it.
  options.silencePath = base + "_silence.wav";
  // All four files the import may write; each one is compared with every input before any chart is
  // read.
  const std::vector<std::string> written = {out, LibraryPathFor(out), PathListPathFor(out), options.silencePath};
  for (const std::string& in : inputs)
    for (const std::string& w : written)
      if (SameFile(in, w)) return CliFail("will not write " + w + " over the input " + in);

  BmsImportResult result;
  std::string error;
  // The library and path list are written before the chart, so a failure there leaves the chart
  // unwritten.
  if (!ImportOpenCharts(inputs, options, result, error)) return CliFail(error);
  if (!WriteImportCompanions(result, error)) return CliFail(error);
  SongWriteResult saved;
  if (!writer.format->WriteSong(result.song, out, saved))
    return CliFail("cannot write " + out + ": " + saved.error.Text());

  int wav = 0, compressed = 0;
  // Every sample whose form is not WAV counts as compressed.
  for (const SongSample& s : result.song.samples) ++(s.form == SampleForm::WAV ? wav : compressed);
  JsonWriter json(std::cout);
  json.BeginObject().Field("chart", out).Key("levels").BeginArray();
  for (const BmsImportLevel& l : result.levels)
    json.BeginObject().Field("level", l.level).Field("source", l.source).Field("notes", l.notes).EndObject();
  json.EndArray();
  json.Key("samples").BeginObject().Field("wav", wav).Field("compressed", compressed).EndObject();
  json.Key("changes").BeginArray();
  for (const BmsChange& c : result.changes) {
    json.BeginObject().Field("code", c.code).Field("source", c.source);
    // A negative measure or an empty channel means the change has no such location, so the field
    // is left out.
    if (c.measure >= 0) json.Field("measure", c.measure);
    if (!c.channel.empty()) json.Field("channel", c.channel);
    json.Field("message", BmsChangeText(c)).EndObject();
  }
  json.EndArray().EndObject();
  return 0;
}

}  // namespace
