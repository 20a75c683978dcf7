// Sound library reader: the loader on the catalogues (under each descrambling version, chosen by
// the first byte), the writer on what it loaded, and the record walk of the command-line tool.
#include "FuzzSound.h"
#include "LibraryFileReader.h"
#include "SampleSetFiles.h"
#include "SoundWorkspace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const float VERSIONS[] = {0.0f, 2.0f, 2.5f, 2.6f, 2.9f};
  const std::string path = FuzzFile("lib.tvm", data + 1, size - 1);
  SoundWorkspace& sound = FuzzSound();
  float version = VERSIONS[data[0] % 5];
  if (sound.Library().LoadSoundLibrary(path, data[0] & 0x80, version))
    sound.Library().SaveSoundLibrary(path + ".out", data[0] & 0x40);

  // The same library read as a song's sample set.
  std::vector<SongSample> samples;
  SampleSetRead info;
  std::string file;
  FormatError error;
  if (ReadSampleSet(path, data[0] & 0x80, VERSIONS[data[0] % 5], samples, info, file, error)) {
    SoundLibraryImage image;
    std::string reason;
    SampleSetImage(samples, image, reason);
  }

  LibraryFileReader reader;
  if (reader.Open(path)) {
    WavSectionDescrambler d(WavDataOrderFor(VersionTenths(VERSIONS[data[0] % 5]), true));
    reader.WalkWavSection([&](int, const uint8_t*, std::vector<uint8_t>& bytes) {
      d.Apply(bytes);
      return true;
    });
    reader.WalkCompressedSection([](int, const uint8_t*, std::vector<uint8_t>&) { return true; });
  }
  return 0;
}
