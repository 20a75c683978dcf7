/*
 * Names the sample forms and recognises them from a file's extension or first bytes, which lets
 * the registry tell samples from charts and libraries.
 */
#include "Song.h"

#include <cstring>

#include "PathUtil.h"

const char* SampleFormName(SampleForm form) {
  switch (form) {
    case SampleForm::WAV:
      return "WAV";
    case SampleForm::OGG:
      return "OGG";
    case SampleForm::MP3:
      return "MP3";
  }
  // Reached only for a value outside the three enumerators.
  return "";
}

std::optional<SampleForm> SniffSampleForm(const uint8_t* head, size_t size) {
  // WAV needs "RIFF" at offset 0 and "WAVE" at offset 8, hence 12 bytes.
  if (size >= 12 && std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
    return SampleForm::WAV;
  if (size >= 4 && std::memcmp(head, "OggS", 4) == 0) return SampleForm::OGG;
  if (size >= 3 && std::memcmp(head, "ID3", 3) == 0) return SampleForm::MP3;
  // An MPEG audio frame: eleven sync bits, a version other than "reserved" and layer III.
  if (size >= 2 && head[0] == 0xFF && (head[1] & 0xE0) == 0xE0 && (head[1] & 0x18) != 0x08 &&
      (head[1] & 0x06) == 0x02)
    return SampleForm::MP3;
  return std::nullopt;
}

std::optional<SampleForm> SampleFormForExtension(const std::string& extension) {
  // Any case matches: "MP3" and "mp3" alike.
  const std::string ext = LowerAscii(extension);
  if (ext == "wav") return SampleForm::WAV;
  if (ext == "ogg") return SampleForm::OGG;
  if (ext == "mp3") return SampleForm::MP3;
  return std::nullopt;
}
