// The sample bank's guards, level scales and restart rules, and the compressed side's texts.
#include <gtest/gtest.h>

#include <sstream>

#include "RecordingAudioBackend.h"
#include "SampleBank.h"
#include "SoundFixtures.h"
#include "SoundLevels.h"
#include "TempDir.h"

namespace {
using Call = RecordingAudioBackend::Call;

// A WavSlotLink whose count each test sets directly. It records every slot the bank reports as
// emptied, in the order reported.
struct FixedCount : WavSlotLink {
  int count = 0;
  std::vector<int> emptied;
  int WavCount() const override { return count; }
  void WavSlotEmptied(int slot) override { emptied.push_back(slot); }
};

class SampleBankTest : public ::testing::Test {
 protected:
  // The bank owns the backend through the unique_ptr, and the raw pointer is kept so the tests can
  // read calls and channel state. Because backend is declared before bank, it is set first.
  SampleBankTest() : backend(new RecordingAudioBackend), bank(std::unique_ptr<AudioBackend>(backend), out) {
    EXPECT_TRUE(bank.Initialize());
    bank.SetWavSlotLink(&link);
  }
  // Puts 64 bytes of mono 8000 Hz 16-bit PCM into the slot. It fails the test if creation is
  // refused.
  void AddVoice(int slot) {
    const Bytes pcm = Ramp(64);
    ASSERT_TRUE(bank.CreateWavFromMemory(slot, pcm.data(), pcm.size(),
                                         WaveFormat::FromBytes(PcmFormat(1, 8000, 16).data())));
  }
  std::ostringstream out;
  RecordingAudioBackend* backend;
  SampleBank bank;
  FixedCount link;
};

// The rows show steps of -187.5 per volume level below 16, so level 1 gives -2812.5, which
// truncates to -2812. Pan moves 375 per level away from 8, so level 1 gives -2625.
TEST(SoundLevels, ScalesAreTruncatedTowardZero) {
  const std::tuple<int, int, int> rows[] = {// level, volume, pan
                                            {16, 0, 3000},
                                            {8, -1500, 0},
                                            {1, -2812, -2625},
                                            {0, -3000, -3000},
                                            {15, -187, 2625}};
  for (const auto& [level, volume, pan] : rows) {
    EXPECT_EQ(VolumeLevelToHundredthsDb(level), volume) << level;
    EXPECT_EQ(PanLevelToHundredthsDb(level), pan) << level;
  }
  EXPECT_DOUBLE_EQ(GainFromHundredthsDb(0), 1.0);
  // -600 hundredths is -6 dB, and 10^(-6/20) ≈ 0.501.
  EXPECT_NEAR(GainFromHundredthsDb(-600), 0.501, 0.001);
  const SideGains left = PanGains(-2000);  // pan to the left: the right side is 20 dB down
  EXPECT_DOUBLE_EQ(left.left, 1.0);
  EXPECT_NEAR(left.right, 0.1, 1e-9);
  EXPECT_NEAR(PanGains(2000).left, 0.1, 1e-9);
}

// Each play, including a restart of a voice already started, issues exactly Volume, Pan and Play
// in that order. After three rows the channel has counted 3 plays.
TEST_F(SampleBankTest, PlayWavSetsVolumeThenPanThenRestarts) {
  AddVoice(3);
  link.count = 4;
  const std::tuple<int, int, int, int> rows[] = {{16, 8, 0, 0}, {0, 0, -3000, -3000}, {1, 15, -2812, 2625}};
  for (const auto& [volume, pan, db, panDb] : rows) {
    backend->ClearCalls();
    ASSERT_TRUE(bank.PlayWav(3, volume, pan));
    EXPECT_EQ(backend->Calls(), (std::vector<Call>{{"Volume", 3, db}, {"Pan", 3, panDb}, {"Play", 3, 0}}));
  }
  EXPECT_EQ(backend->State(3).plays, 3);
}

TEST_F(SampleBankTest, WavOperationsStayAwayFromSlotsAtOrAboveTheCount) {
  AddVoice(5);
  // Guarded calls return false without reaching the backend, which the empty call list checks.
  link.count = 5;  // slot 5 holds a voice but lies at the count
  backend->ClearCalls();
  EXPECT_FALSE(bank.PlayWav(5, 16, 8));
  EXPECT_FALSE(bank.StopWav(5));
  EXPECT_FALSE(bank.SetWavVolume(5, 0));
  EXPECT_FALSE(bank.PlayWav(2, 16, 8));  // below the count, but empty
  EXPECT_TRUE(backend->Calls().empty());
  link.count = 6;
  EXPECT_TRUE(bank.PlayWav(5, 16, 8));
  EXPECT_TRUE(bank.StopWav(5));
  EXPECT_FALSE(backend->IsPlaying(5));
  // Stopping everything ignores the count.
  link.count = 0;
  // This plays on the backend directly, around the bank's guard, so that StopAllWav has something
  // to stop at count 0.
  ASSERT_TRUE(backend->Play(5));
  bank.StopAllWav();
  EXPECT_FALSE(backend->IsPlaying(5));
}

TEST_F(SampleBankTest, FailedCreationLeavesTheSlotEmpty) {
  AddVoice(1);
  const Bytes pcm = Ramp(8);
  WaveFormat adpcm = WaveFormat::FromBytes(PcmFormat(1, 8000, 16).data());
  adpcm.formatTag = 2;
  // The rejected creation also removes the voice slot 1 held before, which leaves it null.
  EXPECT_FALSE(bank.CreateWavFromMemory(1, pcm.data(), pcm.size(), adpcm));
  EXPECT_EQ(bank.WavAt(1), nullptr);
  EXPECT_FALSE(bank.CreateWavFromFile(1, "/nonexistent/x.wav"));
  // The format here is valid; only the backend's refusal makes this creation fail.
  backend->refuseAllPcm = true;  // the device refuses the buffer
  EXPECT_FALSE(bank.CreateWavFromMemory(2, pcm.data(), pcm.size(),
                                        WaveFormat::FromBytes(PcmFormat(1, 8000, 16).data())));
  EXPECT_EQ(bank.WavAt(2), nullptr);
  EXPECT_FALSE(bank.ReleaseWav(2));
}

TEST_F(SampleBankTest, ReleaseAllTellsTheCatalogueWhichSlotsItEmptied) {
  AddVoice(0);
  AddVoice(7);
  bank.ReleaseAllWav();
  // Slots are reported in ascending order, one for each voice released, and the backend channel is
  // unloaded too.
  EXPECT_EQ(link.emptied, (std::vector<int>{0, 7}));
  EXPECT_EQ(bank.WavAt(7), nullptr);
  EXPECT_FALSE(backend->State(7).loaded);
}

TEST_F(SampleBankTest, CompressedIndexRestartsAndNeverOverlapsItself) {
  const Bytes ogg = {'O', 'g', 'g', 'S', 1, 2, 3};
  CompressedSampleSet& set = bank.Compressed();
  ASSERT_TRUE(set.LoadCompressedFromMemory(1005, ogg.data(), ogg.size()));
  backend->ClearCalls();
  set.StopCompressed(1005);  // never played: nothing
  EXPECT_TRUE(backend->Calls().empty());
  // The second play of a playing index issues Stop then Play, as the call list below shows, and
  // returns the same index.
  EXPECT_EQ(set.PlayCompressed(1005), 1005);
  EXPECT_EQ(set.PlayCompressed(1005), 1005);
  set.SetCompressedVolume(1005, 128);
  EXPECT_EQ(backend->Calls(),
            (std::vector<Call>{
                {"Play", 1005, 0}, {"Stop", 1005, 0}, {"Play", 1005, 0}, {"LinearVolume", 1005, 128}}));
  EXPECT_FALSE(set.FreeCompressed(1006));  // empty: false, nothing changes
  EXPECT_TRUE(set.FreeCompressed(1005));
  EXPECT_FALSE(set.HasCompressed(1005));
}

// The bytes are kept and returned whole, but nothing can play them. PlayCompressed answers -1, and
// no path is recorded because the bytes came from memory.
TEST_F(SampleBankTest, UndecodableLibraryBytesStayHeldButPlayNothing) {
  const Bytes junk = {1, 2, 3, 4};
  CompressedSampleSet& set = bank.Compressed();
  EXPECT_TRUE(set.LoadCompressedFromMemory(1000, junk.data(), junk.size()));
  EXPECT_TRUE(set.HasCompressed(1000));
  EXPECT_FALSE(set.IsPlayable(1000));
  EXPECT_EQ(set.CompressedBytes(1000), junk);
  EXPECT_EQ(set.PlayCompressed(1000), -1);
  EXPECT_TRUE(set.CompressedPath(1000).empty());
}

TEST_F(SampleBankTest, LoadingFromFilesReportsOnTheOutputStream) {
  TempDir dir;
  WriteWholeFile(dir.File("song.ogg"), Bytes{'O', 'g', 'g', 'S', 9});
  WriteWholeFile(dir.File("junk.ogg"), Bytes{1, 2, 3});
  CompressedSampleSet& set = bank.Compressed();
  EXPECT_TRUE(set.LoadCompressedFromFile(1002, dir.File("song.ogg")));
  EXPECT_EQ(set.CompressedPath(1002), dir.File("song.ogg"));
  EXPECT_FALSE(set.LoadCompressedFromFile(1003, dir.File("none.ogg")));
  EXPECT_FALSE(set.LoadCompressedFromFile(1004, dir.File("junk.ogg")));
  EXPECT_FALSE(set.HasCompressed(1004));               // a file no decoder takes is refused
  EXPECT_FALSE(set.LoadCompressedFromFile(1005, ""));  // says nothing
  // Each load with a non-empty path prints the header. A failure adds its reason after the blank
  // line, a success adds nothing, and the empty path prints nothing at all.
  EXPECT_EQ(out.str(),
            "Loading the song...\n\n"
            "Loading the song...\n\nFile not found\n"
            "Loading the song...\n\nUnknown file format\n");
}

TEST(SampleBankWithoutOutput, EveryWavOperationFailsAndTheCompressedSideSaysWhy) {
  std::ostringstream out;
  // Without a backend, Initialize fails and every W operation after it returns false.
  SampleBank bank(nullptr, out);
  EXPECT_FALSE(bank.Initialize());
  const Bytes pcm = Ramp(8);
  EXPECT_FALSE(bank.CreateWavFromMemory(0, pcm.data(), pcm.size(),
                                        WaveFormat::FromBytes(PcmFormat(1, 8000, 8).data())));
  EXPECT_FALSE(bank.PlayWav(0, 16, 8));
  EXPECT_FALSE(bank.Compressed().LoadCompressedFromFile(1000, "x.ogg"));
  // A load from memory still keeps the bytes even with no device.
  EXPECT_TRUE(bank.Compressed().LoadCompressedFromMemory(1001, pcm.data(), pcm.size()));
  EXPECT_TRUE(bank.Compressed().HasCompressed(1001));  // the bytes are kept for the library
  // Without a device the compressed side is never started, so only its loads speak.
  EXPECT_EQ(out.str(), "Loading the song...\n\nThis command failed because FSOUND_Init was not called\n");
}

// The texts are compared exactly, including the trailing space after code 12. Codes past the table
// and negative codes both map to "Unknown error".
TEST(CompressedErrorTexts, TableAndUnknownCodes) {
  EXPECT_STREQ(CompressedErrorText(0), "No errors");
  EXPECT_STREQ(CompressedErrorText(12), "Not enough memory ");
  EXPECT_STREQ(CompressedErrorText(18), "Required Mediaplayer codec is not installed");
  EXPECT_STREQ(CompressedErrorText(19), "Unknown error");
  EXPECT_STREQ(CompressedErrorText(-1), "Unknown error");
}
}  // namespace
