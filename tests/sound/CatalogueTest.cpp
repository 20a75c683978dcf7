// The catalogue model: rows and names, counts, capacity totals, selection and pages.
#include <gtest/gtest.h>

#include <sstream>

#include "RecordingAudioBackend.h"
#include "SampleCatalogues.h"
#include "ScriptedPrompter.h"
#include "SoundFixtures.h"
#include "TempDir.h"

namespace {
// The fixture builds a sample bank over a recording audio back-end and the catalogues over that
// bank and a scripted prompter, so each test can check rows, counts and capacities as well as what
// the back-end was asked to play and which messages were shown.
class CatalogueTest : public ::testing::Test {
 protected:
  // Members start in declaration order, not in this list's order: backend and out come before
  // bank, so the bank receives a live back-end and stream. The bank owns the back-end through the
  // unique_ptr; the raw pointer only reads its recorded calls and lives as long as the bank.
  CatalogueTest()
      : backend(new RecordingAudioBackend),
        bank(std::unique_ptr<AudioBackend>(backend), out),
        cat(bank, prompter) {
    // The bank is initialised before any test registers a sample.
    bank.Initialize();
  }
  // A WAVE of `bytes` data bytes, and an "OGG" the recording back-end takes.
  std::string Wave(const std::string& name, size_t bytes) {
    WaveSpec s;
    s.data = Ramp(bytes);
    WriteWholeFile(dir.File(name), MakeWave(s));
    // Each helper returns the full path inside the temporary folder, which is what the register
    // calls take.
    return dir.File(name);
  }
  std::string WriteAndName(const std::string& name, const Bytes& bytes) {
    WriteWholeFile(dir.File(name), bytes);
    return dir.File(name);
  }
  std::string Ogg(const std::string& name, size_t bytes) {
    Bytes b = Ramp(bytes);
    // The first four bytes become the "OggS" signature so the recording back-end takes the file as
    // compressed; callers pass at least four bytes.
    b[0] = 'O', b[1] = 'g', b[2] = 'g', b[3] = 'S';
    WriteWholeFile(dir.File(name), b);
    return dir.File(name);
  }
  TempDir dir;
  std::ostringstream out;
  ScriptedPrompter prompter;
  RecordingAudioBackend* backend;
  SampleBank bank;
  SampleCatalogues cat;
};

// A W row drops the file's extension and an M row keeps it, both with a three-digit slot number;
// an empty slot shows only the prefix.
TEST_F(CatalogueTest, RegisteredFilesAreNamedFromTheirFileName) {
  ASSERT_TRUE(cat.RegisterWav(5, Wave("kick.wav", 10)));
  ASSERT_TRUE(cat.RegisterCompressed(5, Ogg("kick.ogg", 10)));
  EXPECT_EQ(cat.Wav().Row(5), "W005 : kick");
  EXPECT_EQ(cat.Compressed().Row(5), "M005 : kick.ogg");
  EXPECT_EQ(cat.Wav().Row(4), "W004 : ");
  // With the second argument 0 the W name comes back whole, with 1 as "kic", and with 2 the third
  // argument is returned instead.
  EXPECT_EQ(cat.SampleDisplayName(5, 0, "x"), "kick");
  EXPECT_EQ(cat.SampleDisplayName(5, 1, "x"), "kic");
  EXPECT_EQ(cat.SampleDisplayName(5, 2, "fallback"), "fallback");
  EXPECT_EQ(cat.SampleDisplayName(4095, 0, "x"), "");  // a note's number beyond the slots
  // Names are kept in the chart's code page.
  EXPECT_EQ(cat.Wav().Name(5), "kick");
  ASSERT_TRUE(cat.RegisterWav(6, Wave("드럼.wav", 10)));
  EXPECT_EQ(cat.Wav().Name(6), "\xB5\xE5\xB7\xB3");
}

// Count is the highest slot ever filled plus one: slot 9 gives 10, slot 3 below it leaves 10,
// deleting slot 9 keeps 10 and only blanks its row, slot 999 gives 1000.
TEST_F(CatalogueTest, CountsRiseWithTheHighestSlotAndNeverFallOnDelete) {
  const std::string wav = Wave("a.wav", 4);
  ASSERT_TRUE(cat.RegisterWav(9, wav));
  EXPECT_EQ(cat.Wav().Count(), 10);
  ASSERT_TRUE(cat.RegisterWav(3, wav));
  EXPECT_EQ(cat.Wav().Count(), 10);
  cat.DeleteWav(9);
  EXPECT_EQ(cat.Wav().Count(), 10);
  EXPECT_EQ(cat.Wav().Row(9), "W009 : ");
  ASSERT_TRUE(cat.RegisterWav(999, wav));
  EXPECT_EQ(cat.Wav().Count(), 1000);
  EXPECT_FALSE(cat.RegisterWav(SampleCatalogues::COUNT_SLOT, wav));  // no slot after 999
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Failed loading wave file");
  // On the M catalogue COUNT_SLOT adds at the current count: the first file goes to slot 0, the
  // second to slot 1, so the count becomes 2.
  ASSERT_TRUE(cat.RegisterCompressed(SampleCatalogues::COUNT_SLOT, Ogg("a.ogg", 8)));
  ASSERT_TRUE(cat.RegisterCompressed(SampleCatalogues::COUNT_SLOT, Ogg("b.ogg", 8)));
  EXPECT_EQ(cat.Compressed().Row(1), "M001 : b.ogg");
  EXPECT_EQ(cat.Compressed().Count(), 2);
}

// Each occupied W slot adds its data bytes plus 56, each M slot its file bytes plus 36: here 100 +
// 56 and 50 + 36.
TEST_F(CatalogueTest, CapacityTotalsFollowTheOccupiedSlotsExactly) {
  ASSERT_TRUE(cat.RegisterWav(0, Wave("a.wav", 100)));
  ASSERT_TRUE(cat.RegisterCompressed(0, Ogg("a.ogg", 50)));
  EXPECT_EQ(cat.CapacityTotal(), 100u + 56 + 50 + 36);
  cat.DeleteWav(1);  // empty slot: nothing changes
  cat.DeleteCompressed(7);
  EXPECT_EQ(cat.CapacityTotal(), 100u + 56 + 50 + 36);
  // Registering over an occupied slot replaces its bytes in the total.
  ASSERT_TRUE(cat.RegisterWav(0, Wave("b.wav", 20)));
  ASSERT_TRUE(cat.RegisterCompressed(0, Ogg("b.ogg", 10)));
  // The old 100 bytes leave the total: 20 + 56, not 120 + 112.
  EXPECT_EQ(cat.Wav().Capacity(), 20u + 56);
  EXPECT_EQ(cat.Compressed().Capacity(), 10u + 36);
  // The M total loses what the slot holds even when its file has since changed or gone.
  WriteWholeFile(dir.File("b.ogg"), Ramp(5000));
  cat.DeleteCompressed(0);
  EXPECT_EQ(cat.Compressed().Capacity(), 0u);
  cat.DeleteWav(0);
  EXPECT_EQ(cat.CapacityTotal(), 0u);
}

// Both a missing file and a two-byte text file fail while slot 2 holds a voice; the same voice
// pointer, row, count and capacity must survive each try.
TEST_F(CatalogueTest, FailedRegistrationLeavesTheOccupiedSlotAsItWas) {
  ASSERT_TRUE(cat.RegisterWav(2, Wave("a.wav", 100)));
  const WavVoice* kept = bank.WavAt(2);
  const uint32_t capacity = cat.Wav().Capacity();
  ASSERT_GT(capacity, 0u);
  for (const std::string& bad : {dir.File("missing.wav"), WriteAndName("text.wav", Bytes{'h', 'i'})}) {
    EXPECT_FALSE(cat.RegisterWav(2, bad));
    EXPECT_EQ(bank.WavAt(2), kept) << bad;  // the sample still plays
    EXPECT_EQ(cat.Wav().Row(2), "W002 : a");
    // Count stays 3 because slot 2 is still the highest registered slot.
    EXPECT_EQ(cat.Wav().Count(), 3);
    EXPECT_EQ(cat.Wav().Capacity(), capacity);
  }

  ASSERT_TRUE(cat.RegisterCompressed(0, Ogg("song.ogg", 6)));
  const uint32_t mCapacity = cat.Compressed().Capacity();
  EXPECT_FALSE(cat.RegisterCompressed(0, WriteAndName("bad.ogg", Bytes{1, 2, 3})));
  // The bank keys M slot 0 as 1000, and it still holds the six bytes of song.ogg.
  EXPECT_TRUE(bank.Compressed().HasCompressed(1000));
  EXPECT_EQ(bank.Compressed().CompressedBytes(1000).size(), 6u);
  EXPECT_EQ(cat.Compressed().Capacity(), mCapacity);

  // Two W failures and one M failure each prompt once, in that order.
  ASSERT_EQ(prompter.messages.size(), 3u);
  EXPECT_EQ(prompter.messages[0].text, "Failed loading wave file");
  EXPECT_EQ(prompter.messages[2].text, "Failed loading Ogg file");
  EXPECT_EQ(prompter.messages[2].caption, "Error");
  EXPECT_EQ(prompter.messages[2].icon, MessageIcon::Error);
}

// Slots 2, 3 and 5 are filled under a count of 6; searching upward from selection 2 finds 4 first,
// and once 4 is filled the answer is 6, the count itself.
TEST_F(CatalogueTest, NextFreeWavSlotLooksUpFromTheSelection) {
  const std::string wav = Wave("a.wav", 4);
  for (int s : {2, 3, 5}) ASSERT_TRUE(cat.RegisterWav(s, wav));
  cat.Wav().SetCount(6);
  cat.SelectWav(2);
  EXPECT_EQ(cat.NextFreeWavSlot(), 4);
  ASSERT_TRUE(cat.RegisterWav(4, wav));
  cat.SelectWav(2);
  EXPECT_EQ(cat.NextFreeWavSlot(), 6);
}

// Moving below slot 0 stays at 0; on the M page moving past 999 stays at 999. Each page keeps its
// own selection, so the W selection is still 1 at the end.
TEST_F(CatalogueTest, SelectionMovesWithinTheActivePageAndTheWavPageListens) {
  ASSERT_TRUE(cat.RegisterWav(1, Wave("a.wav", 4)));
  cat.SelectWav(0);
  cat.MoveSlotSelection(-1);
  EXPECT_EQ(cat.SelectedSlot(), 0);
  // Clearing the recorded calls leaves only the play caused by the next move to count.
  backend->ClearCalls();
  cat.MoveSlotSelection(1);
  EXPECT_EQ(cat.SelectedSlot(), 1);
  EXPECT_EQ(backend->State(1).plays, 1);  // listened at full volume, centred
  EXPECT_EQ(backend->State(1).volume, 0);
  EXPECT_EQ(backend->State(1).pan, 0);
  cat.ShowSamplePage(1);
  EXPECT_EQ(cat.ActiveSamplePage(), 1);
  cat.SelectCompressed(999);
  cat.MoveSlotSelection(1);
  EXPECT_EQ(cat.SelectedSlot(), 999);
  cat.MoveSlotSelection(-5);
  EXPECT_EQ(cat.SelectedSlot(), 994);
  EXPECT_EQ(cat.Wav().Selected(), 1);
}

TEST_F(CatalogueTest, ClearAllEmptiesBothCataloguesAndReturnsToTheWavPage) {
  ASSERT_TRUE(cat.RegisterWav(3, Wave("a.wav", 4)));
  ASSERT_TRUE(cat.RegisterCompressed(4, Ogg("a.ogg", 8)));
  // Two kept records give ClearAllSamples something to empty.
  cat.Kept().records.resize(2);
  cat.ShowSamplePage(1);
  cat.ClearAllSamples();
  EXPECT_EQ(cat.ActiveSamplePage(), 0);
  EXPECT_EQ(cat.Wav().Count() + cat.Compressed().Count(), 0);
  EXPECT_EQ(cat.CapacityTotal(), 0u);
  EXPECT_EQ(cat.Wav().Row(3), "W003 : ");
  EXPECT_EQ(cat.Compressed().Row(4), "M004 : ");
  EXPECT_EQ(bank.WavAt(3), nullptr);
  // Key 1004 is M slot 4 in the bank.
  EXPECT_FALSE(bank.Compressed().HasCompressed(1004));
  EXPECT_TRUE(cat.Kept().Empty());
  EXPECT_EQ(cat.Wav().Selected(), 0);
}
}  // namespace
