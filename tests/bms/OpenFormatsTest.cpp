// The open formats as registry entries: chosen by extension (they carry no signature), read a
// chart file into a song, never offered for writing.

#include <gtest/gtest.h>

#include "BmsWavKit.h"
#include "OpenFormats.h"
#include "TempDir.h"

namespace {

// A chart is registered with three extension spellings and a bmson file, then read back; the
// registry is also expected to offer no writer at all.
TEST(OpenFormats, TheRegistryReadsThemByExtensionAndWritesNone) {
  FormatRegistry registry;
  RegisterOpenFormats(registry);
  TempDir dir;
  // The chart's #WAV01 line names a.wav, so the file must exist beside the chart for the song to
  // carry its bytes.
  WriteWholeFile(dir.File("a.wav"), TestWav(100));
  const std::string text = "#TITLE Reg\n#ARTIST A\n#BPM 120\n#WAV01 a.wav\n#00111:01\n";
  // The upper-case .BMS case checks that the extension is matched without regard to case.
  for (const char* name : {"s.bme", "s.BMS", "s.bml"}) {
    WriteWholeFile(dir.File(name), std::vector<uint8_t>(text.begin(), text.end()));
    const FileChoice choice = registry.ForReading(dir.File(name));
    ASSERT_TRUE(choice) << name << ": " << choice.reason;
    Song song;
    FormatError error;
    ASSERT_TRUE(choice.format->ReadFile(dir.File(name), song, error)) << error.Text();
    EXPECT_EQ(song.chart.m_header.Title(), "Reg");
    ASSERT_EQ(song.samples.size(), 1u);
    // The sample is expected to hold exactly the bytes written to a.wav, unchanged.
    EXPECT_EQ(song.samples[0].bytes, TestWav(100));
  }
  // A bmson chart is JSON; its init_bpm of 100 is what the header's BPM is compared with below.
  const std::string json = R"({"info":{"title":"J","init_bpm":100},"sound_channels":[{"name":"a.wav","notes":[{"x":2,"y":0}]}]})";
  WriteWholeFile(dir.File("j.bmson"), std::vector<uint8_t>(json.begin(), json.end()));
  const FileChoice bmson = registry.ForReading(dir.File("j.bmson"));
  ASSERT_TRUE(bmson) << bmson.reason;
  Song song;
  FormatError error;
  ASSERT_TRUE(bmson.format->ReadFile(dir.File("j.bmson"), song, error)) << error.Text();
  EXPECT_EQ(song.chart.m_header.Bpm(), 100.0f);
  // Asking for a .bme writer yields a false choice, and there is no default writer either.
  EXPECT_FALSE(registry.ForWriting(dir.File("out.bme")));
  EXPECT_EQ(registry.DefaultWriter(), nullptr);
}

}  // namespace
