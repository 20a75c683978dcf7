/*
 * Mixes a passage of a level with the offline mixer, cuts the mix to the passage's own length,
 * then stretches it in time with SoundTouch. StretchStereo turns the interleaved 16-bit stereo
 * into floats one block at a time, feeds each block to the stretcher and drains everything it has
 * ready after each block and after the final flush.
 */
#include "PassageAudio.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

#include "LevelTiming.h"
#include "OfflineMixer.h"

namespace {
constexpr int RATE = 44100;
constexpr size_t BLOCK_FRAMES = 8192;
}  // namespace

std::vector<int16_t> StretchStereo(const std::vector<int16_t>& in, double speed, bool keepPitch) {
  if (speed >= 1.0 || in.empty()) return in;
  soundtouch::SoundTouch stretch;
  stretch.setSampleRate(RATE);
  stretch.setChannels(2);
  // setTempo changes the duration and keeps the pitch; setRate slows duration and pitch together.
  if (keepPitch)
    stretch.setTempo(speed);
  else
    stretch.setRate(speed);
  std::vector<int16_t> out;
  // Room for the stretched length plus two blocks of headroom: 88,200 samples at speed 0.5 reserve
  // 176,400 + 16,384.
  out.reserve(static_cast<size_t>(static_cast<double>(in.size()) / speed) + 2 * BLOCK_FRAMES);
  std::vector<float> block(BLOCK_FRAMES * 2);
  auto drain = [&] {
    for (;;) {
      const unsigned got = stretch.receiveSamples(block.data(), BLOCK_FRAMES);
      if (got == 0) break;
      for (size_t i = 0; i < got * 2; ++i)
        out.push_back(static_cast<int16_t>(std::clamp(std::lround(block[i] * 32768.0f), -32768L, 32767L)));
    }
  };
  const size_t frames = in.size() / 2;
  for (size_t at = 0; at < frames; at += BLOCK_FRAMES) {
    const size_t n = std::min(BLOCK_FRAMES, frames - at);
    for (size_t i = 0; i < n * 2; ++i) block[i] = static_cast<float>(in[at * 2 + i]) / 32768.0f;
    stretch.putSamples(block.data(), static_cast<unsigned>(n));
    drain();
  }
  stretch.flush();
  drain();
  // The stretcher pads its last block: the passage lasts exactly its length over the speed.
  const size_t want = static_cast<size_t>(std::llround(static_cast<double>(frames) / speed)) * 2;
  out.resize(want, 0);
  return out;
}

bool MakePassageAudio(const Chart& chart, const SampleView& samples, int level, int fromCell, int toCell,
                      double speed, bool keepPitch, std::vector<int16_t>& out, std::string& error) {
  RenderRequest request;
  request.level = level;
  request.fromCell = fromCell;
  request.toCell = toCell;
  RenderResult result;
  if (!RenderLevel(chart, samples, request, result, error)) return false;
  // The loop starts again at the passage's end: the tails of its last samples are cut there.
  const LevelTiming timing(chart, level);
  // The span from the first cell's start to the start of the cell after the last; 2.0 s gives
  // 88,200 frames, and a shorter mix is padded with zeros.
  const auto frames = static_cast<size_t>(std::llround((timing.CellStart(toCell + 1) - timing.CellStart(fromCell)) * RATE));
  result.pcm.resize(frames * 2, 0);
  out = StretchStereo(result.pcm, speed, keepPitch);
  return true;
}
