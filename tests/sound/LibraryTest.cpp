// The sound library (.tvm) and the sample path list (.tsp), against files built byte by byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "LibraryFileReader.h"
#include "LibraryScrambler.h"
#include "LittleEndian.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundFixtures.h"
#include "SoundWorkspace.h"
#include "TempDir.h"
#include "TextCodec.h"

namespace {
// Format blocks from PcmFormat, reused as the format field of W records; the stereo 8-bit one
// checks that channels and width survive a load.
const Bytes MONO16 = PcmFormat(1, 22050, 16);
const Bytes STEREO8 = PcmFormat(2, 11025, 8);
// Ramp bytes with a seed so two payloads differ, then the "OggS" signature over the first four; n
// must be at least 4.
Bytes OggBytes(size_t n, int seed = 0) {
  Bytes b = Ramp(n, 3, seed);
  b[0] = 'O', b[1] = 'g', b[2] = 'g', b[3] = 'S';
  return b;
}
// A default record stands for an unoccupied slot in a LibraryImage.
FixtureRecord Empty() { return FixtureRecord{}; }

// The fixture points the report folder at the temporary folder, so NoPath.inf never lands in the
// working folder during tests.
class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() : sound(prompter, std::make_unique<RecordingAudioBackend>(), out) {
    sound.Library().SetReportFolder(dir.Path());
  }
  SampleCatalogues& Cat() { return sound.Catalogues(); }
  // Fills a W slot the way a library load does: voice from memory, row and filled mark, with no
  // source path, which the path-list tests rely on.
  void PutWav(int slot, const std::string& name, const Bytes& pcm, const Bytes& format) {
    ASSERT_TRUE(
        sound.Bank().CreateWavFromMemory(slot, pcm.data(), pcm.size(), WaveFormat::FromBytes(format.data())));
    Cat().SetWavRow(slot, name, false);
    Cat().Wav().Filled(slot);
  }
  // M slots are stored in the bank under key 1000 + slot.
  void PutCompressed(int slot, const std::string& name, const Bytes& bytes) {
    sound.Bank().Compressed().LoadCompressedFromMemory(1000 + slot, bytes.data(), bytes.size());
    Cat().SetCompressedRow(slot, name, false);
    Cat().Compressed().Filled(slot);
  }
  // An empty slot gives empty bytes, so comparisons need no null check.
  Bytes WavData(int slot) {
    const WavVoice* v = sound.Bank().WavAt(slot);
    return v ? Bytes(v->Data(), v->Data() + v->DataSize()) : Bytes();
  }
  // The version is a member passed by reference, so a test can read what the load decided, as the
  // 2.0 for a library opened alone shows.
  bool Load(const LibraryImage& image, float chartVersion, bool scrambleAllowed = true) {
    WriteWholeFile(dir.File("song.tvm"), image.Build());
    version = chartVersion;
    return sound.Library().LoadSoundLibrary(dir.File("song.tvm"), scrambleAllowed, version);
  }

  // Loads with whatever version is set; callers set it first.
  bool LoadAs(const std::string& library) { return sound.Library().LoadSoundLibrary(library, true, version); }

  TempDir dir;
  // The chart's format version the loads read with (the library sets it when it is 0).
  float version = 0.0f;
  ScriptedPrompter prompter;
  std::ostringstream out;
  SoundWorkspace sound;
};

TEST_F(LibraryTest, LoadsAPlainLibrary) {
  LibraryImage image;
  image.wav = {{"kick", MONO16, Ramp(40)}, Empty(), {"snare", STEREO8, Ramp(18, 5)}};
  image.compressed = {Empty(), {"bgm.ogg", {}, OggBytes(30)}};
  ASSERT_TRUE(Load(image, 0.0f));
  EXPECT_TRUE(sound.Library().LastLoad().Complete()) << sound.Library().LastLoad().Text();
  EXPECT_FLOAT_EQ(version, 2.0f);  // a library opened alone: "TVM" is 2.0
  EXPECT_EQ(Cat().Wav().Row(0), "W000 : kick");
  EXPECT_EQ(Cat().Wav().Row(1), "W001 : ");
  EXPECT_EQ(Cat().Wav().Row(2), "W002 : snare");
  EXPECT_EQ(Cat().Compressed().Row(1), "M001 : bgm.ogg");
  EXPECT_EQ(WavData(0), Ramp(40));
  EXPECT_EQ(WavData(2), Ramp(18, 5));
  EXPECT_EQ(sound.Bank().WavAt(2)->Format().channels, 2);
  EXPECT_EQ(sound.Bank().Compressed().CompressedBytes(1001), OggBytes(30));
  EXPECT_EQ(Cat().Wav().Count(), 3);
  EXPECT_EQ(Cat().Compressed().Count(), 2);
  EXPECT_EQ(Cat().CapacityTotal(), 40u + 56 + 18 + 56 + 30 + 36);
  // Kept holds one record per compressed slot; record 1 begins with the first byte of its name.
  ASSERT_EQ(Cat().Kept().records.size(), 2u);
  EXPECT_TRUE(Cat().Kept().data[1].empty());  // the bank's copy above is the only one
  EXPECT_EQ(Cat().Kept().records[1][0], 'b');
}

// One way to store a library: the signature written, the chart's version, whether scrambling is
// allowed, the reference order used to scramble, and plain when the samples are stored as they
// are.
struct OrderCase {
  const char* what;
  const char* signature;
  float version;  // the chart's; 0 for a library opened alone
  bool allowed;
  RefOrder order;
  bool plain;
};

class ScrambledLibraryTest : public LibraryTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ScrambledLibraryTest, ReadsTheFormItsVersionSays) {
  const OrderCase& c = GetParam();
  // Sizes that exercise the short, exact and remainder paths of both block orders; the
  // inversion runs on over the empty slot between them.
  const std::vector<Bytes> samples = {Ramp(35, 7), Ramp(16, 3, 9), Ramp(17, 11, 1), Ramp(203, 1, 4)};
  // The reference scrambler prepares the stored bytes, so the load must invert it to give back the
  // samples.
  const std::vector<Bytes> stored = c.plain ? samples : ReferenceScramble(samples, c.order);
  LibraryImage image;
  image.signature = c.signature;
  image.wav = {{"a", MONO16, stored[0]},
               Empty(),
               {"b", MONO16, stored[1]},
               {"c", STEREO8, stored[2]},
               {"d", MONO16, stored[3]}};
  ASSERT_TRUE(Load(image, c.version, c.allowed)) << c.what;
  EXPECT_EQ(WavData(0), samples[0]) << c.what;
  EXPECT_EQ(WavData(2), samples[1]) << c.what;
  EXPECT_EQ(WavData(3), samples[2]) << c.what;
  EXPECT_EQ(WavData(4), samples[3]) << c.what;
}

// Read together: a TMC library alone reads 17 blocks, while a set chart version decides even over
// a TVM signature (2.8 reads 17 blocks); 2.7 and 2.6 read 16, 2.5 only inverts, and 2.4 or a load
// with scrambling not allowed takes the bytes unchanged.
INSTANTIATE_TEST_SUITE_P(
    Versions, ScrambledLibraryTest,
    ::testing::Values(OrderCase{"TMC alone is 2.9", "TMC", 0.0f, true, RefOrder::BLOCKS17, false},
                      OrderCase{"2.8 reads 17 blocks", "TVM", 2.8f, true, RefOrder::BLOCKS17, false},
                      OrderCase{"2.7 reads 16 blocks", "TMC", 2.7f, true, RefOrder::BLOCKS16, false},
                      OrderCase{"2.6 reads 16 blocks", "TMC", 2.6f, true, RefOrder::BLOCKS16, false},
                      OrderCase{"2.5 inverts only", "TMC", 2.5f, true, RefOrder::INVERT_ONLY, false},
                      OrderCase{"2.4 is plain", "TMC", 2.4f, true, RefOrder::INVERT_ONLY, true},
                      OrderCase{"not allowed is plain", "TMC", 2.9f, false, RefOrder::INVERT_ONLY, true}));

// Each row of both block tables must hold every index below n exactly once, and no row may repeat
// an earlier one.
TEST(ScrambleTables, EveryRowIsAPermutationAndNoTwoRowsAreEqual) {
  auto check = [](const uint16_t* table, int n) {
    for (int r = 0; r < n; ++r) {
      std::vector<bool> seen(n);
      for (int j = 0; j < n; ++j) {
        // Asserted first so the index into seen stays in range.
        ASSERT_LT(table[r * n + j], n);
        EXPECT_FALSE(seen[table[r * n + j]]) << "row " << r;
        seen[table[r * n + j]] = true;
      }
      for (int q = 0; q < r; ++q)
        EXPECT_FALSE(std::equal(table + r * n, table + r * n + n, table + q * n)) << r << " " << q;
    }
  };
  check(&BLOCK_ORDER_17[0][0], 17);
  check(&BLOCK_ORDER_16[0][0], 16);
}

// Scrambling in two calls at any cut must match one pass, so the inversion carries its state
// across calls; Start resets it before descrambling. The cuts include whole-word and part-word
// positions.
TEST(ScrambleTables, WordwiseInversionMatchesTheByteRuleAcrossAnyCut) {
  const Bytes plain = Ramp(1000, 37, 5);
  const Bytes expected = ReferenceScramble({plain}, RefOrder::INVERT_ONLY)[0];
  for (size_t cut : {0, 1, 7, 8, 13, 999}) {
    Bytes data = plain;
    BitInversion inv;
    inv.Start();
    inv.Scramble(data.data(), cut);
    inv.Scramble(data.data() + cut, data.size() - cut);
    EXPECT_EQ(data, expected) << cut;
    inv.Start();
    inv.Descramble(data.data(), cut);
    inv.Descramble(data.data() + cut, data.size() - cut);
    EXPECT_EQ(data, plain) << cut;
  }
}

TEST_F(LibraryTest, SavesTheLayoutByteForByteAndRecountsTheCounts) {
  // Count 6 with slots 0 to 3 occupied: six records, the header counts four.
  PutWav(0, "a", Ramp(16), MONO16);
  PutWav(1, "b", Ramp(17, 3), MONO16);
  PutWav(2, "c", Ramp(35, 5), STEREO8);
  // A 40-byte name is written as its first 32 bytes.
  PutWav(3, std::string(40, 'n'), Ramp(8), MONO16);  // cut to 32 bytes, no NUL
  Cat().Wav().SetCount(6);
  PutCompressed(1, "x.ogg", OggBytes(12));
  Cat().Compressed().SetCount(3);
  // Each save recounts the counts down to the highest filled slot plus one, 4 and 2, so the loop
  // sets 6 and 3 again before the next form.
  for (bool scrambled : {false, true}) {
    ASSERT_TRUE(sound.Library().SaveSoundLibrary(dir.File("out.tvm"), scrambled));
    const std::vector<Bytes> plain = {Ramp(16), Ramp(17, 3), Ramp(35, 5), Ramp(8)};
    const std::vector<Bytes> stored = scrambled ? ReferenceScramble(plain, RefOrder::BLOCKS17) : plain;
    LibraryImage expected;
    expected.signature = scrambled ? "TMC" : "TVM";
    // The header holds the recounts while the records follow the counts set before the save: six W
    // and three M.
    expected.wavCount = 4;
    expected.compressedCount = 2;
    expected.wav = {{"a", MONO16, stored[0]},
                    {"b", MONO16, stored[1]},
                    {"c", STEREO8, stored[2]},
                    {std::string(32, 'n'), MONO16, stored[3]},
                    Empty(),
                    Empty()};
    expected.compressed = {Empty(), {"x.ogg", {}, OggBytes(12)}, Empty()};
    EXPECT_EQ(ReadWholeFile(dir.File("out.tvm")), expected.Build()) << scrambled;
    EXPECT_EQ(Cat().Wav().Count(), 4);
    EXPECT_EQ(Cat().Compressed().Count(), 2);
    Cat().Wav().SetCount(6);
    Cat().Compressed().SetCount(3);
  }
}

TEST_F(LibraryTest, ScrambledRoundTripReplacesALongerOldFileWhole) {
  PutWav(0, "a", Ramp(301, 7), MONO16);
  PutWav(2, "b", Ramp(64, 5), STEREO8);
  PutCompressed(0, "x.mp3", Bytes{1, 2, 3});  // bytes no decoder understands: kept and written back
  WriteWholeFile(dir.File("song.tvm"), Bytes(5000, 0xEE));
  ASSERT_TRUE(sound.Library().SaveSoundLibrary(dir.File("song.tvm"), true));
  const Bytes file = ReadWholeFile(dir.File("song.tvm"));
  // The header's word at byte 16 is the file length, and it must match what is on disk although
  // the old file was 5000 bytes.
  EXPECT_EQ(file.size(), LoadLE32(file.data() + 16));  // no tail of the old file
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);  // no temporary left

  sound.Catalogues().ClearAllSamples();
  // 2.9 makes the reload read the scrambled form the save wrote.
  version = 2.9f;
  ASSERT_TRUE(LoadAs(dir.File("song.tvm")));
  EXPECT_EQ(WavData(0), Ramp(301, 7));
  EXPECT_EQ(WavData(2), Ramp(64, 5));
  EXPECT_EQ(Cat().Wav().Name(2), "b");
  EXPECT_TRUE(sound.Bank().Compressed().HasCompressed(1000));
  EXPECT_EQ(sound.Bank().Compressed().CompressedBytes(1000), (Bytes{1, 2, 3}));
}

// 1000 W records are present; reading 1200 as 1000 keeps the compressed section where the reader
// looks for it.
TEST_F(LibraryTest, HeaderCountsAboveAThousandReadAsAThousand) {
  LibraryImage image;
  image.wav.resize(1000);
  image.wav[999] = {"last", MONO16, Ramp(4)};
  image.wavCount = 1200;  // the next "record" would be the compressed section
  image.compressed = {{"m.ogg", {}, OggBytes(8)}};
  ASSERT_TRUE(Load(image, 2.0f));
  EXPECT_EQ(Cat().Wav().Count(), 1000);
  EXPECT_EQ(Cat().Wav().Row(999), "W999 : last");
  EXPECT_EQ(Cat().Compressed().Row(0), "M000 : m.ogg");
}

TEST_F(LibraryTest, RecordsThatDoNotFitTheFileFailTheLoadWithoutHarm) {
  // Record 0 (56 + 4 bytes) starts at 20, so record 1, where each case goes wrong, at 80.
  const std::pair<const char*, LibraryImage> cases[] = {
      {"size past the end",
       [] {
         LibraryImage i;
         // The size field of record 1 points far past the end of the file.
         i.wav = {{"a", MONO16, Ramp(4)}, {"b", MONO16, Ramp(4), 0xFFFFFFF0u}};
         return i;
       }()},
      {"more records than the file holds",
       [] {
         LibraryImage i;
         i.wav = {{"a", MONO16, Ramp(4)}};
         // Five records are declared but only one exists, so record 1 starts at the file's end.
         i.wavCount = 5;
         return i;
       }()},
      {"a format that is not PCM",
       [] {
         LibraryImage i;
         Bytes adpcm = MONO16;
         // Format tag 2 in the copied block makes record 1 not PCM.
         adpcm[0] = 2;
         i.wav = {{"a", MONO16, Ramp(4)}, {"b", adpcm, Ramp(4)}};
         return i;
       }()},
  };
  for (const auto& [what, image] : cases) {
    // Messages are cleared so each case counts only its own prompt.
    prompter.messages.clear();
    EXPECT_FALSE(Load(image, 2.0f)) << what;
    ASSERT_EQ(prompter.messages.size(), 1u) << what;
    EXPECT_EQ(prompter.messages[0].text, "LoadWaveFiles Failed.");
    EXPECT_EQ(WavData(0), Ramp(4)) << what;  // the slots loaded before stay
    const LibraryLoadResult& result = sound.Library().LastLoad();
    EXPECT_FALSE(result.Complete()) << what;
    EXPECT_EQ(result.file, dir.File("song.tvm")) << what;
    EXPECT_EQ(result.error.offset, 80) << what << ": " << result.Text();
    EXPECT_NE(result.error.reason.find("WAV record 1"), std::string::npos) << result.Text();
  }
  // A compressed record cut short ends the section; the editor's load still succeeds, but what
  // it loaded is not the whole library.
  LibraryImage cut;
  // The 900 declared bytes do not fit, so the load stops at 64: header 20 plus record 0 of 36 + 8.
  cut.compressed = {{"a.ogg", {}, OggBytes(8)}, {"b.ogg", {}, OggBytes(8), 900}};
  EXPECT_TRUE(Load(cut, 2.0f));
  EXPECT_EQ(Cat().Compressed().Row(0), "M000 : a.ogg");
  EXPECT_EQ(Cat().Compressed().Row(1), "M001 : ");
  EXPECT_FALSE(sound.Library().LastLoad().Complete());
  EXPECT_EQ(sound.Library().LastLoad().error.offset, 20 + 36 + 8);
}

// Cutting at 10 stops in the header, 50 and 100 inside W record 0, 150 inside W record 1, and 200
// and 255 inside the compressed record, where the load still returns true.
TEST_F(LibraryTest, ALibraryCutShortSaysWhereItStops) {
  // Header 20; W record 0 at 20 (56 + 40); W record 1 at 116 (56 + 18); the compressed record at
  // 190 (36 + 30); 256 bytes in all.
  LibraryImage image;
  image.wav = {{"a", MONO16, Ramp(40)}, {"b", STEREO8, Ramp(18, 5)}};
  image.compressed = {{"m.ogg", {}, OggBytes(30)}};
  const Bytes whole = image.Build();
  ASSERT_EQ(whole.size(), 256u);
  const struct {
    size_t length;
    bool editorLoads;  // what LoadSoundLibrary returns: compressed data never fails it
    int64_t at;        // where the load stopped; -1 with `complete`
    bool complete;
  } cases[] = {
      {10, false, 0, false},   {50, false, 20, false},  {100, false, 20, false}, {150, false, 116, false},
      {200, true, 190, false}, {255, true, 190, false}, {256, true, -1, true},
  };
  for (const auto& c : cases) {
    WriteWholeFile(dir.File("song.tvm"), Bytes(whole.begin(), whole.begin() + static_cast<long>(c.length)));
    // Set again each time so every length is read as the same plain 2.0 form.
    version = 2.0f;
    EXPECT_EQ(LoadAs(dir.File("song.tvm")), c.editorLoads) << c.length;
    const LibraryLoadResult& result = sound.Library().LastLoad();
    EXPECT_EQ(result.Complete(), c.complete) << c.length << ": " << result.Text();
    EXPECT_EQ(result.error.offset, c.at) << c.length << ": " << result.Text();
  }
}

TEST_F(LibraryTest, OnlyKnownSignaturesAreRead) {
  LibraryImage valid;
  valid.wav = {{"a", MONO16, Ramp(4)}};
  for (const char* signature : {"ZZZ", "TSP", "tvm", "TVMC", ""}) {
    LibraryImage image = valid;
    image.signature = signature;
    prompter.messages.clear();
    // Slot 1 is filled before each load to show that a rejected signature still empties the
    // catalogues.
    PutWav(1, "old", Ramp(6), MONO16);
    EXPECT_FALSE(Load(image, 0.0f)) << signature;
    EXPECT_EQ(sound.Bank().WavAt(0), nullptr) << signature;  // nothing read, the catalogues emptied
    EXPECT_EQ(sound.Bank().WavAt(1), nullptr) << signature;
    ASSERT_EQ(prompter.messages.size(), 1u) << signature;
    EXPECT_EQ(prompter.messages[0].text, "Cannot open the file " + dir.File("song.tvm") + ".");
    const LibraryLoadResult& result = sound.Library().LastLoad();
    EXPECT_EQ(result.error.offset, 0) << signature;
    EXPECT_NE(result.error.reason.find("signature"), std::string::npos) << result.Text();

    LibraryFileReader reader;
    EXPECT_FALSE(reader.Open(dir.File("song.tvm"))) << signature;
    EXPECT_EQ(reader.Error().offset, 0) << signature;
  }
  // Twenty bytes that only look like a header.
  Bytes zeros(20, 0);
  zeros[0] = zeros[1] = zeros[2] = 'Z';
  WriteWholeFile(dir.File("z.tvm"), zeros);
  LibraryFileReader reader;
  EXPECT_FALSE(reader.Open(dir.File("z.tvm")));
  EXPECT_EQ(reader.Error().Text(), "unknown signature \"ZZZ\" (expected \"TVM\" or \"TMC\") (at byte 0)");
  // Each kind has its own.
  valid.signature = "TSP";
  WriteWholeFile(dir.File("list.tsp"), valid.Build());
  EXPECT_TRUE(reader.Open(dir.File("list.tsp"), LibraryFileKind::PATH_LIST));
  EXPECT_FALSE(reader.Open(dir.File("list.tsp"), LibraryFileKind::SOUND_LIBRARY));
}

TEST_F(LibraryTest, AFileOfThePathListsNameThatIsNoPathListIsPassedOver) {
  LibraryImage library;
  library.wav = {{"a", MONO16, Ramp(12)}};
  WriteWholeFile(dir.File("song.tsp"), library.Build());  // a library under the list's name
  library.wav[0].payload = Ramp(12, 3);
  // The load reads song.tvm's Ramp(12, 3), so the TVM-signed file under the list's name was
  // skipped.
  ASSERT_TRUE(Load(library, 2.0f));
  EXPECT_EQ(WavData(0), Ramp(12, 3));
  EXPECT_TRUE(sound.Library().LastLoad().Complete()) << sound.Library().LastLoad().Text();
}

TEST_F(LibraryTest, AMissingLibraryLoadsNothing) {
  PutWav(0, "a", Ramp(4), MONO16);
  // A missing library still empties slot 0 and prompts once with an error caption.
  EXPECT_FALSE(LoadAs(dir.File("none.tvm")));
  EXPECT_EQ(sound.Bank().WavAt(0), nullptr);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Error");
  const LibraryLoadResult& result = sound.Library().LastLoad();
  EXPECT_EQ(result.Text(), dir.File("none.tvm") + ": No such file or directory");
}

TEST_F(LibraryTest, APathListBesideTheLibraryLoadsTheSourceFilesInstead) {
  WaveSpec spec;
  spec.data = Ramp(24, 9);
  WriteWholeFile(dir.File("kick.wav"), MakeWave(spec));
  WriteWholeFile(dir.File("bgm.ogg"), OggBytes(20));
  // An empty library would fail if read, so loading succeeds only through song.tsp.
  WriteWholeFile(dir.File("song.tvm"), Bytes{});  // never read
  LibraryImage list;
  list.signature = "TSP";
  const std::string kick = dir.File("kick.wav"), bgm = dir.File("bgm.ogg");
  // A list record carries the slot's name and the source path as its payload, with no format;
  // "/no" names no file.
  list.wav = {Empty(), {"kick1", {}, Bytes(kick.begin(), kick.end())}, {"gone", {}, Bytes{'/', 'n', 'o'}}};
  list.compressed = {{"bgm.ogg", {}, Bytes(bgm.begin(), bgm.end())}};
  WriteWholeFile(dir.File("song.tsp"), list.Build());
  ASSERT_TRUE(LoadAs(dir.File("song.tvm")));
  EXPECT_EQ(WavData(1), Ramp(24, 9));
  EXPECT_EQ(sound.Bank().WavAt(1)->SourcePath(), kick);
  EXPECT_EQ(Cat().Wav().Row(1), "W001 : kick1");  // the list's name, not the file's
  EXPECT_EQ(Cat().Wav().Row(2), "W002 : gone");   // kept, although its file failed
  EXPECT_EQ(sound.Bank().WavAt(2), nullptr);
  EXPECT_EQ(Cat().Wav().Count(), 3);
  // Only the file that loaded counts: 24 data bytes plus 56.
  EXPECT_EQ(Cat().Wav().Capacity(), 24u + 56);
  EXPECT_EQ(sound.Bank().Compressed().CompressedPath(1000), bgm);
  EXPECT_EQ(Cat().Compressed().Capacity(), 20u + 36);
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].text, "Failed loading wave file");
  // One kept record for the M slot, holding no data because the bank has it.
  EXPECT_EQ(Cat().Kept().records.size(), 1u);
  EXPECT_TRUE(Cat().Kept().data[0].empty());
  // The slot whose file failed makes the load incomplete: its record follows an empty one and
  // kick1's (56 bytes each, and kick1's path).
  const LibraryLoadResult& result = sound.Library().LastLoad();
  EXPECT_FALSE(result.Complete());
  EXPECT_EQ(result.file, dir.File("song.tsp"));
  // Header 20, the empty record's 56, kick1's 56 and its path's bytes.
  EXPECT_EQ(result.error.offset, static_cast<int64_t>(20 + 56 + 56 + kick.size()));
  EXPECT_NE(result.error.reason.find("W-slot 2"), std::string::npos) << result.Text();
}

TEST_F(LibraryTest, ACompletePathListNamesEverySource) {
  WaveSpec spec;
  spec.data = Ramp(10);
  WriteWholeFile(dir.File("k.wav"), MakeWave(spec));
  WriteWholeFile(dir.File("b.ogg"), OggBytes(9));
  ASSERT_TRUE(Cat().RegisterWav(1, dir.File("k.wav")));
  ASSERT_TRUE(Cat().RegisterCompressed(0, dir.File("b.ogg")));
  ASSERT_TRUE(sound.Library().SaveSamplePathList(dir.File("song.tsp")));
  const std::string k = dir.File("k.wav"), b = dir.File("b.ogg");
  LibraryImage expected;
  expected.signature = "TSP";
  // Each record names the slot as its row does, without the W extension, and carries the full
  // path.
  expected.wav = {Empty(), {"k", {}, Bytes(k.begin(), k.end())}};
  expected.compressed = {{"b.ogg", {}, Bytes(b.begin(), b.end())}};
  EXPECT_EQ(ReadWholeFile(dir.File("song.tsp")), expected.Build());
}

TEST_F(LibraryTest, AnIncompletePathListIsRemovedAndReported) {
  WaveSpec spec;
  spec.data = Ramp(10);
  WriteWholeFile(dir.File("k.wav"), MakeWave(spec));
  ASSERT_TRUE(Cat().RegisterWav(0, dir.File("k.wav")));
  PutWav(3, "lib", Ramp(4), MONO16);  // from a library: no source path
  PutCompressed(1, "m.ogg", OggBytes(9));
  WriteWholeFile(dir.File("song.tsp"), Bytes{'o', 'l', 'd'});
  // Slot 3 and M slot 1 have no source path, so the save fails and removes the old song.tsp
  // instead of leaving it stale.
  EXPECT_FALSE(sound.Library().SaveSamplePathList(dir.File("song.tsp")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("song.tsp")));
  ASSERT_EQ(prompter.messages.size(), 1u);
  EXPECT_EQ(prompter.messages[0].caption, "Confirmation");
  EXPECT_EQ(prompter.messages[0].icon, MessageIcon::Information);
  const Bytes report = ReadWholeFile(dir.File("NoPath.inf"));
  // The expected text goes through Utf8ToCp949 and uses CRLF line ends; the figures in brackets
  // match the slots without a path over the filled slots, one of two W and one of one M.
  const std::string expected = Utf8ToCp949(
      "경로가 존재하지 않는 파일이 있습니다.\r\n경로가 없는 파일이 있을 경우에는 로딩시에 tvm 파일로 부터 "
      "음원이 "
      "로딩됩니다.\r\n\r\n경로가 존재하지 않는 - Wav file list\r\n W003 : lib\r\n ( 1/2 )"
      "\r\n\r\n경로가 존재하지 않는 - Ogg file list\r\n M001 : m.ogg\r\n ( 1/1 )");
  EXPECT_EQ(std::string(report.begin(), report.end()), expected);
}

TEST_F(LibraryTest, TheReportGoesIntoTheWorkingFolderUnlessAFolderIsSet) {
  // The editor sets no folder: its users find NoPath.inf in the working folder.
  TempDir work;
  // The working folder is changed for this test alone and restored right after the save, so later
  // tests run where they began.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(work.Path());
  // An empty folder sends the report to the working folder.
  sound.Library().SetReportFolder("");
  PutWav(0, "lib", Ramp(4), MONO16);  // no source path: the list is incomplete
  EXPECT_FALSE(sound.Library().SaveSamplePathList(dir.File("song.tsp")));
  std::filesystem::current_path(previous);
  EXPECT_TRUE(std::filesystem::exists(work.File("NoPath.inf")));
  EXPECT_FALSE(std::filesystem::exists(dir.File("NoPath.inf")));

  // A tool names the folder of the list it writes.
  sound.Library().SetReportFolder(dir.Path());
  // With a folder set, the report goes there instead.
  EXPECT_FALSE(sound.Library().SaveSamplePathList(dir.File("song.tsp")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("NoPath.inf")));
}
}  // namespace
