/*
 * Renders one level's mix to a WAV file. With normalising, a first render is thrown away after it
 * measures the peak that sets the gain. Progress is split between the passes by Part. A ClipWatch
 * hands each rendered block to the WAV writer and records the first clipped frame, which is mapped
 * back to a cell once the file is committed.
 */
#include "AudioExport.h"

#include <cmath>

#include "LevelTiming.h"
#include "MixClips.h"
#include "WavFile.h"

namespace {
// `progress` over the part [from, from + share] of the whole.
RenderProgress Part(const RenderProgress& progress, double from, double share) {
  if (!progress) return {};
  // Maps a pass's own 0..1 onto from..from+share. With normalising, the measuring pass reports
  // 0..0.5 and the written pass 0.5..1.
  return [=](double done) { return progress(from + done * share); };
}
}  // namespace

bool ExportLevelAudio(const Chart& chart, const SampleView& samples, const RenderRequest& request, bool normalise,
                      const std::string& path, AudioExport& out, std::string& error, const RenderProgress& progress) {
  out = AudioExport{};
  RenderRequest r = request;
  double share = 1.0;
  if (normalise) {
    RenderResult measured;
    ClipWatch drop(measured, {}, false);
    if (!RenderLevel(chart, samples, r, drop, measured, error, Part(progress, 0.0, 0.5))) return false;
    // Worked through: gain = 10^(-1/20) / peak ≈ 0.891 / peak, so a peak of 0.5 gets a gain of
    // about 1.78. A zero peak keeps the gain at 1.
    if (measured.peak > 0.0) out.gain = std::pow(10.0, NORMALISED_PEAK_DB / 20.0) / measured.peak;
    r.gain = static_cast<float>(out.gain);
    share = 0.5;
  }
  WavFileWriter file;
  ClipWatch watch(out.result, [&file](const int16_t* pcm, size_t frames, std::string& e) {
    return file.Append(pcm, frames, e);
  }, false);
  if (!file.Open(path, error) ||
      !RenderLevel(chart, samples, r, watch, out.result, error, Part(progress, 1.0 - share, share)) ||
      !file.Commit(error))
    return false;
  // FirstClip counts frames from the start of the rendered range, so it is mapped to a cell from
  // r.fromCell with the level's timing.
  if (watch.FirstClip() >= 0) {
    const LevelTiming timing(chart, r.level);
    out.firstClipCell = CellAtMixFrame(timing, r.fromCell, watch.FirstClip());
  }
  return true;
}
