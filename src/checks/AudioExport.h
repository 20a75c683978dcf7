#pragma once
// Export audio: one level's mix (or some of its cells) written as a WAV file by the offline
// mixer, as `beatdesk-cli render` writes it, optionally normalised so that its loudest sample
// sits at NORMALISED_PEAK_DB. Says how often the mix clipped and where it did first.

#include <cstdint>
#include <string>

#include "OfflineMixer.h"

class SampleView;

// Where normalising puts the loudest sample: 1 dB below full scale.
inline constexpr double NORMALISED_PEAK_DB = -1.0;

struct AudioExport {
  RenderResult result;          // of the mix written (its `clipped` frames, its peak before clamping)
  double gain = 1.0;            // the gain normalising applied (1: none)
  int firstClipCell = -1;       // the cell of the first clipped frame written, -1 when none clipped
};

// Renders `request` into `path` (replaced only once complete). With `normalise` the mix is made
// twice: once to measure its peak, then with the gain that brings the peak to NORMALISED_PEAK_DB
// (a silent mix is left as it is). `progress` sees 0..1 over both passes. False with `error` as
// RenderLevel gives it (RENDER_CANCELLED when cancelled); no file is then written.
bool ExportLevelAudio(const Chart& chart, const SampleView& samples, const RenderRequest& request, bool normalise,
                      const std::string& path, AudioExport& out, std::string& error,
                      const RenderProgress& progress = {});
