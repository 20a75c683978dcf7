// render: one level of a chart mixed into a WAV file, offline.

#include <unistd.h>

#include <charconv>
#include <iostream>
#include <memory>

#include "ChartCli.h"
#include "CliCommand.h"
#include "Json.h"
#include "OfflineMixer.h"
#include "RecordingAudioBackend.h"
#include "SampleView.h"
#include "SoundWorkspace.h"
#include "WavFile.h"

namespace {

// Takes CliArgs and parses its own options with TakeInt.
int RunRender(const CliArgs& args);

CliCommand renderCommand(
    "render", "CHART OUT.wav [--level 0|1|2] [--from CELL] [--to CELL]",
    "Mix the keysounds of one level (0 when not given) into a 44,100 Hz 16-bit stereo WAV, from the start of "
    "cell --from (0) to the end of cell --to (the level's last cell) and on while samples still sound. A note "
    "starts at frame round(time x 44100) from the render's start; timing follows the header's BPM, the tempo "
    "entries and the shortened cells. Prints frames, seconds, notes (triggered), silent (notes without a "
    "sample), undecoded (notes whose compressed sample could not be decoded), peak (largest magnitude of the "
    "sum, 1.0 = full scale) and clipped (frames clamped). When standard error is a terminal, the share done is "
    "shown there.",
    RunRender);

// An optional integer option in [low, high]; false for a value that is not one.
bool TakeInt(CliArgs& args, const char* name, int low, int high, int& value) {
  // CliTakeOption is expected to remove the option from args, which is why args is not const.
  std::string text;
  if (!CliTakeOption(args, name, text)) return false;
  // An empty text leaves value untouched, so the request keeps its default.
  if (text.empty()) return true;
  int v = 0;
  // The whole text must parse: "12x" fails the end check, and "-1" parses but fails the low bound.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
  value = v;
  return true;
}

int RunRender(const CliArgs& arguments) {
  // A copy, so the options can be taken out of it; only the two operands may remain.
  CliArgs args = arguments;
  RenderRequest request;
  if (!TakeInt(args, "--level", 0, LEVEL_COUNT - 1, request.level) ||
      !TakeInt(args, "--from", 0, MAX_CELLS - 1, request.fromCell) ||
      !TakeInt(args, "--to", 0, MAX_CELLS - 1, request.toCell) || args.size() != 2)
    return CliUsageError(renderCommand);
  // The order check applies only when toCell is not negative; --from 5 --to 3 is refused.
  if (request.toCell >= 0 && request.fromCell > request.toCell) return CliUsageError(renderCommand);

  CliChart chart;
  // The same workspace gives its library to Load and its catalogues to RenderLevel.
  SoundWorkspace sound(chart.prompter,
                       std::make_unique<RecordingAudioBackend>(RecordingAudioBackend::CallLog::OFF), std::cerr);
  if (!chart.Load(args[0], &sound.Library())) return 1;
  RenderResult result;
  std::string error;
  RenderProgress progress;
  int shown = -1;
  if (isatty(STDERR_FILENO)) {
    progress = [&shown](double done) {
      // Truncated, so 0.427 shows 42; a line is written only when the whole percent changes.
      const int percent = static_cast<int>(done * 100.0);
      if (percent != shown) std::cerr << "\rrendering " << percent << "%" << std::flush;
      shown = percent;
      // Always true, whatever RenderLevel does with the result.
      return true;
    };
  }
  const bool rendered =
      RenderLevel(chart.doc->GetChart(), CatalogueSampleView(sound.Catalogues()), request, result, error, progress);
  if (shown >= 0) std::cerr << "\r\033[K" << std::flush;
  if (!rendered)
    return CliFail("cannot render " + args[0] + ": " + error);
  // The WAV is written only after a successful render, and the JSON only after the WAV is written.
  if (!WriteWavFile(args[1], result.pcm, error)) return CliFail("cannot write " + args[1] + ": " + error);

  JsonWriter json(std::cout);
  json.BeginObject().Field("frames", result.frames).Key("seconds").Float(static_cast<float>(result.Seconds()));
  json.Field("notes", result.notes).Field("silent", result.silent).Field("undecoded", result.undecoded);
  json.Key("peak").Float(static_cast<float>(result.peak)).Field("clipped", result.clipped);
  json.EndObject();
  return 0;
}

}  // namespace
