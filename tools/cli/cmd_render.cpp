// render: one level of a chart mixed into a WAV file, offline.

#include <unistd.h>

#include <iostream>
#include <memory>

#include "ChartChecks.h"
#include "ChartCli.h"
#include "CliCommand.h"
#include "CliFiles.h"
#include "Json.h"
#include "OfflineMixer.h"
#include "RecordingAudioBackend.h"
#include "SampleView.h"
#include "SoundWorkspace.h"

namespace {

int RunRender(const CliInput& args);

CliCommand renderCommand(
    "render", {"CHART", "OUT.wav"}, {{"level", "0|1|2"}, {"from", "CELL"}, {"to", "CELL"}, {"max-minutes", "N"}},
    "Mix the keysounds of one level (0 when not given) into a 44,100 Hz 16-bit stereo WAV, from the start of "
    "cell --from (0) to the end of cell --to (the level's last cell) and on while samples still sound. A note "
    "starts at frame round(time x 44100) from the render's start; timing follows the header's BPM, the tempo "
    "entries and the shortened cells. The WAV is written as it is mixed and replaces OUT.wav only when "
    "complete. A render longer than --max-minutes (60 when not given; at most 400) is refused, and so is a "
    "sample at a rate outside 1,000 to 384,000 Hz and a sound library that does not load whole. Prints frames, "
    "seconds, notes (triggered), silent (notes without a sample), undecoded (notes whose compressed sample "
    "could not be decoded), peak (largest magnitude of the sum, 1.0 = full scale) and clipped (frames "
    "clamped). When standard error is a terminal, the share done is shown there.",
    RunRender);

// A WAVE file holds at most 4 GB: about 405 minutes of 16-bit stereo at 44,100 Hz.
constexpr int MAX_RENDER_MINUTES = 400;

int RunRender(const CliInput& args) {
  RenderRequest request;
  std::string reason;
  if (!CliIntOption(args, "level", 0, LEVEL_COUNT - 1, request.level, reason) ||
      !CliIntOption(args, "from", 0, MAX_CELLS - 1, request.fromCell, reason) ||
      !CliIntOption(args, "to", 0, MAX_CELLS - 1, request.toCell, reason) ||
      !CliIntOption(args, "max-minutes", 1, MAX_RENDER_MINUTES, request.maxMinutes, reason))
    return CliUsageError(renderCommand, reason);
  if (request.toCell >= 0 && request.fromCell > request.toCell)
    return CliUsageError(renderCommand, "--from " + std::to_string(request.fromCell) + " comes after --to " +
                                            std::to_string(request.toCell));

  InputFiles inputs;
  AddChartInputs(inputs, args[0]);
  if (RefuseOutputsOverInputs(inputs, {args[1]})) return 1;

  CliChart chart;
  HeldPrompter soundMessages;  // a library that fails is told once, below, with its reason
  SoundWorkspace sound(soundMessages,
                       std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF), std::cerr);
  if (!chart.Load(args[0], &sound.Library())) return 1;
  // A mix without the samples the library did not give would sound wrong without saying so.
  if (const std::string refused = LibraryNameProblem(chart.doc->m_header); !refused.empty())
    return CliFail("cannot render " + args[0] + ": " + refused);
  // (A chart that names no library has only silent notes.)
  const LibraryLoadResult& loaded = sound.Library().LastLoad();
  if (!chart.doc->m_header.SoundLibraryName().empty() && !loaded.Complete())
    return CliFail("cannot render " + args[0] + ": the sound library did not load whole: " + loaded.Text());
  soundMessages.Flush();

  RenderResult result;
  std::string error;
  RenderProgress progress;
  int shown = -1;
  if (isatty(STDERR_FILENO)) {
    progress = [&shown](double done) {
      const int percent = static_cast<int>(done * 100.0);
      if (percent != shown) std::cerr << "\rrendering " << percent << "%" << std::flush;
      shown = percent;
      return true;
    };
  }
  const bool rendered = RenderLevelToWav(chart.doc->GetChart(), CatalogueSampleView(sound.Catalogues()), request,
                                         args[1], result, error, progress);
  if (shown >= 0) std::cerr << "\r\033[K" << std::flush;
  if (!rendered) return CliFail("cannot render " + args[0] + " into " + args[1] + ": " + error);

  JsonWriter json(std::cout);
  json.BeginObject().Field("frames", result.frames).Key("seconds").Float(static_cast<float>(result.Seconds()));
  json.Field("notes", result.notes).Field("silent", result.silent).Field("undecoded", result.undecoded);
  json.Key("peak").Float(static_cast<float>(result.peak)).Field("clipped", result.clipped);
  json.EndObject();
  return 0;
}

}  // namespace
