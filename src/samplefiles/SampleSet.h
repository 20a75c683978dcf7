#pragma once
// The samples of a song as values: which slot each plays from, its name, the file it comes from
// and its bytes. The chart formats fill and write them; the sample side loads them into voices.
//
// A WAV sample's bytes are a whole RIFF WAVE file in the form the sound library keeps (8- or
// 16-bit PCM); an OGG or MP3 sample's bytes are its file's bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "WaveFormat.h"

// The forms a sample is kept in: WAV on the W page, OGG or MP3 on the OGG/MP3 page.
enum class SampleForm { WAV, OGG, MP3 };

// "WAV", "OGG", "MP3".
const char* SampleFormName(SampleForm form);
// The form a sample file's first bytes show (a RIFF WAVE header, an Ogg page, an ID3 tag or an
// MPEG audio frame); nothing when they show none of these.
std::optional<SampleForm> SniffSampleForm(const uint8_t* head, size_t size);
// The form a sample file's extension names ("wav", "ogg", "mp3", any case); nothing otherwise.
std::optional<SampleForm> SampleFormForExtension(const std::string& extension);

// One sample of the set: the slot it plays from, its name as the notes' labels show it, where
// it comes from, and its bytes once read.
struct SongSample {
  int slot = 0;  // W-slot (0..999) for WAV, M-slot for OGG/MP3
  std::string name;
  std::string sourcePath;
  std::vector<uint8_t> bytes;  // empty: not read yet, fetched from sourcePath
  SampleForm form = SampleForm::WAV;
  // A note the format puts into every level for this sample once it is known whether the sample
  // loaded, in sixteenths of a cell from the chart's start (-1: none).
  int placedAt = -1;
};

// A WAVE file of `format` holding `size` bytes of samples.
std::vector<uint8_t> WavFileBytes(const WaveFormat& format, const uint8_t* samples, size_t size);
// The format record and the samples of a WAVE file. False with the reason when it is none.
bool ParseWavFile(const uint8_t* data, size_t size, WaveFormat& format, std::vector<uint8_t>& samples,
                  std::string& reason);
// Brings a WAVE file to the form the library keeps, as registering it does: 8- and 16-bit PCM
// stay as they are, wider integer and floating-point samples become 16-bit PCM. False with the
// reason when the file is no WAVE or holds samples that cannot be converted.
bool ConvertWavForLibrary(const uint8_t* data, size_t size, std::vector<uint8_t>& out, std::string& reason);
