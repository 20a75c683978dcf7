// export: a chart as BME text files (one per level) with its sample files, for open players.

#include <sys/stat.h>

#include <cerrno>
#include <iostream>

#include "BmeWriter.h"
#include "CliCommand.h"
#include "FormatRegistry.h"
#include "Json.h"
#include "PathUtil.h"
#include "RawFile.h"

namespace {

int RunExport(const CliArgs& args);

CliCommand exportCommand(
    "export", "CHART OUTDIR [--level 0|1|2]",
    "Write the chart as .bme files into OUTDIR (made when missing): one per level that holds notes, or only "
    "--level, named after the chart with _EZ, _NM or _HD, and the samples its notes use beside them (WAV from "
    "the sound library, OGG/MP3 from their files). Never writes over the chart or its samples. Prints the files "
    "written and what BMS cannot hold (losses, with a code).",
    RunExport);

// Takes --level out first; exactly CHART and OUTDIR must then remain.
int RunExport(const CliArgs& arguments) {
  CliArgs args = arguments;
  std::string levelText;
  if (!CliTakeOption(args, "--level", levelText) || args.size() != 2) return CliUsageError(exportCommand);
  int level = -1;
  if (!levelText.empty()) {
    // Accepts only the single digits 0, 1 or 2. When --level is absent, level stays -1 and is
    // passed on to ExportBme as such.
    if (levelText.size() != 1 || levelText[0] < '0' || levelText[0] > '2') return CliUsageError(exportCommand);
    level = levelText[0] - '0';
  }
  const std::string& chartPath = args[0];
  const std::string& folder = args[1];

  const FileChoice reader = FormatRegistry::Standard().ForReading(chartPath);
  // The registry must know the file's format, and the file must be a chart rather than another
  // kind of file it reads.
  if (!reader || reader.kind != FileKind::CHART) return CliFail(chartPath + ": " + reader.reason);
  Song song;
  FormatError readError;
  if (!reader.format->ReadSong(chartPath, song, readError))
    return CliFail("cannot read " + chartPath + ": " + readError.Text());

  struct stat st {};
  // A failed stat leads to mkdir with mode 0777, which the umask reduces. A stat that fails for a
  // reason other than a missing path also reaches mkdir, whose error is then reported.
  if (::stat(folder.c_str(), &st) != 0 && ::mkdir(folder.c_str(), 0777) != 0)
    return CliFail("cannot make " + folder + ": " + SystemErrorText(errno));
  // Checked again after mkdir, because an existing path may be a plain file.
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return CliFail(folder + ": not a folder");

  // Every file the export reads: the chart, its library when it names one, and each sample's
  // source. ExportBme gets this list together with the output folder.
  std::vector<std::string> inputs = {chartPath};
  if (!song.library.path.empty()) inputs.push_back(song.library.path);
  for (const SongSample& s : song.samples) inputs.push_back(s.sourcePath);
  std::string base = FileNamePart(chartPath);
  // Cuts the last extension, but a dot at position 0 is kept, so song.tvn gives song and .hidden
  // stays whole.
  if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);

  BmeExportResult result;
  std::string error;
  if (!ExportBme(song, folder, base, level, inputs, result, error)) return CliFail(error);

  JsonWriter json(std::cout);
  json.BeginObject().Key("written").BeginArray();
  for (const std::string& path : result.written) json.String(path);
  json.EndArray().Key("losses").BeginArray();
  for (const BmsChange& c : result.losses) {
    std::string message = c.message;
    // A loss met more than once shows its count, for example "(3 notes)".
    if (c.count > 1) message += " (" + std::to_string(c.count) + " notes)";
    json.BeginObject().Field("code", c.code).Field("message", message).EndObject();
  }
  json.EndArray().EndObject();
  return 0;
}

}  // namespace
