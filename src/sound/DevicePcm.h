#pragma once
// Makes the sound the output plays from a voice's PCM: interleaved signed 16-bit stereo at the
// output's rate. Mono is played on both sides; a rate of a half or a quarter of the output's is
// doubled (once or twice) by a 16-tap half-band interpolator, which keeps every input sample and
// puts a windowed-sinc value between each two. These are the formats keysounds come in (44100
// and 22050 Hz, 8 or 16 bits), and this path costs a fraction of a general resampler; other
// formats are left to the mixer's own converter.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "WaveFormat.h"

// Nothing when the format is not one this path handles (more than two channels, another rate
// ratio, not plain PCM).
std::optional<std::vector<int16_t>> DeviceStereoPcm(const WaveFormat& format, const uint8_t* pcm, size_t size,
                                                    uint32_t deviceRate);
