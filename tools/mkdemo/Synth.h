#pragma once
// The demo's sounds, made in code: a few drum hits and tones as mono 16-bit PCM, and the WAVE
// file that carries them.

#include <cstdint>
#include <string>
#include <vector>

constexpr int DEMO_SAMPLE_RATE = 22050;

std::vector<int16_t> Kick();
std::vector<int16_t> Snare();
std::vector<int16_t> HiHat();
std::vector<int16_t> Bass(double frequency);
std::vector<int16_t> Lead(double frequency);
std::vector<int16_t> Pad(double frequency);

// A RIFF WAVE file of mono 16-bit PCM at DEMO_SAMPLE_RATE. False when it cannot be written.
bool WriteWave(const std::string& path, const std::vector<int16_t>& samples);
