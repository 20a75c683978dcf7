// The older sound library (.ksl), built byte by byte.
#include <gtest/gtest.h>

#include <sstream>

#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundFixtures.h"
#include "SoundWorkspace.h"
#include "TempDir.h"

namespace {
// One entry as MakeKsl writes it. The format bytes default to one channel at 22050 Hz and 16 bits,
// and the name gets a trailing NUL unless it is empty.
struct KslEntry {
  std::string name;  // written with its NUL unless empty
  Bytes format = PcmFormat(1, 22050, 16);
  Bytes data;
};

// Writes the layout: 3 signature bytes, a u16 entry count, then for each entry a u16 name length,
// the name, the format bytes, a u32 data size and the data. The tests' offsets use 18 as the
// format's size. A count of zero or more overrides the real number of entries, so a header can
// claim more entries than it holds.
Bytes MakeKsl(const char* signature, const std::vector<KslEntry>& entries, int count = -1) {
  Bytes b(signature, signature + 3);
  PutU16(b, static_cast<uint16_t>(count < 0 ? entries.size() : static_cast<size_t>(count)));
  for (const KslEntry& e : entries) {
    // For example, "kick" gets length 5, which counts its NUL, and an empty name gets 0 with no
    // name bytes at all.
    const size_t length = e.name.empty() ? 0 : e.name.size() + 1;
    PutU16(b, static_cast<uint16_t>(length));
    PutText(b, e.name, length);
    b.insert(b.end(), e.format.begin(), e.format.end());
    PutU32(b, static_cast<uint32_t>(e.data.size()));
    b.insert(b.end(), e.data.begin(), e.data.end());
  }
  return b;
}

class OldLibraryTest : public ::testing::Test {
 protected:
  // The members are declared in the order dir, prompter, out, sound, so the three that sound takes
  // by reference already exist when it is built.
  OldLibraryTest() : sound(prompter, std::make_unique<RecordingAudioBackend>(), out) {}
  // Each call overwrites the same old.ksl, so several loads in one test each see only their own
  // bytes.
  bool Load(const Bytes& file) {
    WriteWholeFile(dir.File("old.ksl"), file);
    return sound.Library().LoadOldSoundLibrary(dir.File("old.ksl"));
  }
  const SampleCatalogue& Wav() { return sound.Catalogues().Wav(); }
  TempDir dir;
  ScriptedPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound;
};

// Named entries sit in slots 0 and 2, so the count becomes 3. The capacity is the data bytes
// 10+6+4+2 plus 56 for each of the four entries, and the selection moves from 7 back to 0.
TEST_F(OldLibraryTest, EntriesGoToTheirSlotsAndOnlyNamedOnesRaiseTheCount) {
  sound.Catalogues().SelectWav(7);
  ASSERT_TRUE(Load(MakeKsl("KSL", {{"kick", PcmFormat(1, 22050, 16), Ramp(10)},
                                   {"", PcmFormat(2, 8000, 8), Ramp(6)},
                                   {"hat", PcmFormat(1, 22050, 16), Ramp(4)},
                                   {"", PcmFormat(1, 22050, 16), Ramp(2)}})));
  EXPECT_EQ(Wav().Row(0), "W000 : kick");
  EXPECT_EQ(Wav().Row(1), "W001 : ");
  EXPECT_EQ(Wav().Row(2), "W002 : hat");
  ASSERT_NE(sound.Bank().WavAt(1), nullptr);  // loaded although nameless
  EXPECT_EQ(sound.Bank().WavAt(1)->Format().channels, 2);
  ASSERT_NE(sound.Bank().WavAt(3), nullptr);
  EXPECT_EQ(Wav().Count(), 3);  // the nameless last entry does not raise it
  EXPECT_EQ(Wav().Capacity(), 10u + 6 + 4 + 2 + 4 * 56);
  EXPECT_EQ(Wav().Selected(), 0);
  // Slot 3 lies at the count: it holds a voice but does not play.
  EXPECT_FALSE(sound.Bank().PlayWav(3, 16, 8));
  EXPECT_TRUE(prompter.messages.empty());
  EXPECT_TRUE(sound.Library().LastLoad().Complete()) << sound.Library().LastLoad().Text();
}

// A slot registered before the load is emptied by it. A lowercase signature is accepted here,
// while the first test used uppercase.
TEST_F(OldLibraryTest, NoEntriesLeaveTheCatalogueEmpty) {
  const std::string wav = dir.File("a.wav");
  WaveSpec s;
  s.data = Ramp(4);
  WriteWholeFile(wav, MakeWave(s));
  ASSERT_TRUE(sound.Catalogues().RegisterWav(4, wav));
  ASSERT_TRUE(Load(MakeKsl("ksl", {})));
  EXPECT_EQ(Wav().Count(), 0);
  EXPECT_EQ(Wav().Row(4), "W004 : ");
  EXPECT_EQ(sound.Bank().WavAt(4), nullptr);
}

TEST_F(OldLibraryTest, EntriesBeyondTheFileOrTheSlotsEndTheWalk) {
  // The editor keeps what loaded; the result says where the walk stopped.
  const LibraryLoadResult& result = sound.Library().LastLoad();
  Bytes cut =
      MakeKsl("ksl", {{"a", PcmFormat(1, 8000, 16), Ramp(8)}, {"b", PcmFormat(1, 8000, 16), Ramp(8)}});
  // Dropping 3 bytes cuts into entry 1's 8 data bytes. Entry 1 therefore starts at 5+2+2+18+4+8 =
  // 39, and that offset is what the result names.
  cut.resize(cut.size() - 3);
  ASSERT_TRUE(Load(cut));
  EXPECT_EQ(Wav().Row(0), "W000 : a");
  EXPECT_EQ(sound.Bank().WavAt(1), nullptr);
  EXPECT_EQ(Wav().Count(), 1);
  EXPECT_EQ(result.error.offset, 5 + 2 + 2 + 18 + 4 + 8) << result.Text();  // entry 1
  EXPECT_EQ(result.file, dir.File("old.ksl"));

  // There are 1001 entries but 1000 slots, so the walk stops after slot 999 and blames the count
  // field at offset 3.
  std::vector<KslEntry> many(1001, KslEntry{"s", PcmFormat(1, 8000, 8), Bytes{1}});
  ASSERT_TRUE(Load(MakeKsl("ksl", many)));
  EXPECT_EQ(Wav().Count(), 1000);
  EXPECT_EQ(result.error.offset, 3) << result.Text();  // the count
  // A count larger than the entries present.
  ASSERT_TRUE(Load(MakeKsl("ksl", {{"a", PcmFormat(1, 8000, 8), Bytes{1}}}, 60000)));
  EXPECT_EQ(Wav().Count(), 1);
  EXPECT_FALSE(result.Complete());
  ASSERT_TRUE(Load(MakeKsl("ksl", {{"a", PcmFormat(1, 8000, 8), Bytes{1}}}, 2)));
  // With a count of 2, the missing second entry would start right after entry 0's single data
  // byte, at offset 32.
  EXPECT_EQ(result.error.offset, 5 + 2 + 2 + 18 + 4 + 1) << result.Text();
}

TEST_F(OldLibraryTest, FailuresSayWhy) {
  struct Case {
    const char* what;
    Bytes file;
    const char* message;
    int64_t at;  // the offset the result names
  };
  Bytes adpcm = PcmFormat(1, 8000, 16);
  // The format's first byte, its tag, is set to 2 so that the format is no longer PCM.
  adpcm[0] = 2;
  const Case cases[] = {
      {"wrong signature", MakeKsl("kxl", {}), "Not Kip's Sound Library.", 0},
      {"too short for a signature", Bytes{'k', 's'}, "Not Kip's Sound Library.", 0},
      {"no data", MakeKsl("ksl", {{"a", PcmFormat(1, 8000, 8), Bytes{}}}), "CreateFromMemory Failed.", 5},
      {"not PCM", MakeKsl("ksl", {{"a", PcmFormat(1, 8000, 8), Bytes{1}}, {"b", adpcm, Ramp(4)}}),
       "CreateFromMemory Failed.", 5 + 2 + 2 + 18 + 4 + 1},
  };
  for (const Case& c : cases) {
    prompter.messages.clear();
    EXPECT_FALSE(Load(c.file)) << c.what;
    ASSERT_EQ(prompter.messages.size(), 1u) << c.what;
    EXPECT_EQ(prompter.messages[0].text, c.message) << c.what;
    EXPECT_EQ(prompter.messages[0].caption, "Error");
    EXPECT_EQ(sound.Library().LastLoad().error.offset, c.at) << c.what;
  }
  // The last case loaded "a" and then failed on "b".
  EXPECT_EQ(Wav().Row(0), "W000 : a");  // the slots filled before the failing entry stay
  prompter.messages.clear();
  EXPECT_FALSE(sound.Library().LoadOldSoundLibrary(dir.File("missing.ksl")));
  EXPECT_EQ(prompter.messages.size(), 1u);
  // Even though the file is missing, the bank is emptied before the failed open.
  EXPECT_EQ(sound.Bank().WavAt(0), nullptr);  // cleared before the attempt
  EXPECT_EQ(sound.Library().LastLoad().Text(), dir.File("missing.ksl") + ": No such file or directory");
}
}  // namespace
