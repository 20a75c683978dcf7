// WAVE input and the voices made from files and from memory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "RawFile.h"
#include "SoundFixtures.h"
#include "TempDir.h"
#include "WavVoice.h"
#include "WaveFileReader.h"

namespace {
// One WAVE file to read, with the header fields, extra-format size and data size the reader must
// report for it. dataSize is what the file really holds, not what its size word claims.
struct ReadCase {
  const char* what;
  WaveSpec spec;
  uint16_t tag, channels, bits;
  uint32_t rate;
  size_t extraSize;
  size_t dataSize;
};

class WaveReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(WaveReadTest, ReadsFormatAndData) {
  const ReadCase& c = GetParam();
  TempDir dir;
  const Bytes file = MakeWave(c.spec);
  WriteWholeFile(dir.File("a.wav"), file);
  WaveFileReader r;
  ASSERT_EQ(r.Open(dir.File("a.wav")), WaveFileReader::OK) << c.what;
  EXPECT_EQ(r.Format().formatTag, c.tag);
  EXPECT_EQ(r.Format().channels, c.channels);
  EXPECT_EQ(r.Format().bitsPerSample, c.bits);
  EXPECT_EQ(r.Format().samplesPerSec, c.rate);
  EXPECT_EQ(r.Format().extraSize, c.extraSize);
  EXPECT_EQ(r.ExtraFormatBytes(), c.spec.extra);
  ASSERT_EQ(r.DataSize(), c.dataSize);
  // Ten extra bytes of 0xEE ask for more than the chunk has, so Read must stop at the data size.
  // The leftover is dropped before comparing.
  Bytes got(c.dataSize + 10, 0xEE);
  EXPECT_EQ(r.Read(got.data(), got.size()), c.dataSize);  // never more than the chunk holds
  got.resize(c.dataSize);
  EXPECT_EQ(got, Bytes(c.spec.data.begin(), c.spec.data.begin() + static_cast<long>(c.dataSize)));
  // Reading again after a reset gives the same bytes.
  ASSERT_EQ(r.ResetToData(), WaveFileReader::OK);
  Bytes again(c.dataSize);
  EXPECT_EQ(r.Read(again.data(), again.size()), c.dataSize);
  EXPECT_EQ(again, got);
}

// Small builders for the case table. Each takes and returns a WaveSpec by value, so changes stack,
// as in WithFmtSize(Spec(...), 18).
WaveSpec Spec(uint16_t tag, uint16_t ch, uint32_t rate, uint16_t bits, Bytes data) {
  WaveSpec s;
  s.tag = tag, s.channels = ch, s.rate = rate, s.bits = bits, s.data = std::move(data);
  return s;
}
WaveSpec WithExtra(WaveSpec s, Bytes extra) {
  s.extra = std::move(extra);
  return s;
}
WaveSpec WithList(WaveSpec s) {
  s.listChunk = true;
  return s;
}
WaveSpec WithFmtSize(WaveSpec s, uint32_t n) {
  s.fmtSize = n;
  return s;
}
// The size word claims `claimed` bytes, but only the spec's data bytes follow. The case with 1000
// claimed and 30 present expects a data size of 30.
WaveSpec CutShort(WaveSpec s, uint32_t claimed) {
  s.dataSizeField = claimed;
  return s;
}

// In the 18-byte PCM case, MakeWave pads the fmt chunk with two zeros, which read as an extra size
// of 0. In the tag 2 case, the 32 extra bytes follow their size word and come back from
// ExtraFormatBytes. The LIST case puts a 5-byte chunk, padded to 6, before "fmt ".
INSTANTIATE_TEST_SUITE_P(
    Files, WaveReadTest,
    ::testing::Values(ReadCase{"8-bit mono", Spec(1, 1, 11025, 8, Ramp(101)), 1, 1, 8, 11025, 0, 101},
                      ReadCase{"16-bit stereo", Spec(1, 2, 44100, 16, Ramp(64, 3)), 1, 2, 16, 44100, 0, 64},
                      ReadCase{"PCM with an 18-byte fmt", WithFmtSize(Spec(1, 1, 8000, 16, Ramp(8)), 18), 1,
                               1, 16, 8000, 0, 8},
                      ReadCase{"extra format bytes", WithExtra(Spec(2, 1, 22050, 4, Ramp(40)), Ramp(32, 5)),
                               2, 1, 4, 22050, 32, 40},
                      ReadCase{"odd LIST chunk first", WithList(Spec(1, 1, 22050, 8, Ramp(33))), 1, 1, 8,
                               22050, 0, 33},
                      ReadCase{"cut short inside data", CutShort(Spec(1, 1, 22050, 16, Ramp(30)), 1000), 1, 1,
                               16, 22050, 0, 30}),
    [](const auto& info) {
      // Parameter names may hold only letters, digits and underscores, so "8-bit mono" becomes
      // "8_bit_mono".
      std::string n = info.param.what;
      for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST(WaveReader, RefusesWhatIsNoUsableWave) {
  TempDir dir;
  Bytes notRiff = MakeWave(Spec(1, 1, 8000, 8, Ramp(4)));
  // Byte 0 starts the "RIFF" tag and byte 8 starts the "WAVE" form type; changing either makes the
  // file foreign.
  notRiff[0] = 'X';
  Bytes notWave = MakeWave(Spec(1, 1, 8000, 8, Ramp(4)));
  notWave[8] = 'X';
  Bytes shortFmt;  // a 14-byte "fmt " chunk
  {
    Bytes body = {'W', 'A', 'V', 'E'};
    // Fourteen bytes leave out the bits-per-sample word of a 16-byte format record.
    PutChunk(body, "fmt ", Bytes(14, 1));
    PutChunk(body, "data", Ramp(4));
    PutChunk(shortFmt, "RIFF", body, false);
  }
  Bytes noData;
  {
    Bytes body = {'W', 'A', 'V', 'E'};
    Bytes fmt = PcmFormat(1, 8000, 8);
    // Cut to 16 bytes, the PCM format is complete, so the only fault left is that no data chunk
    // follows.
    fmt.resize(16);
    PutChunk(body, "fmt ", fmt);
    PutChunk(noData, "RIFF", body, false);
  }
  Bytes extraPastChunk = MakeWave(WithExtra(Spec(2, 1, 8000, 4, Ramp(4)), Ramp(8)));
  // Offset 36 lies past the 12-byte RIFF header, the 8-byte fmt chunk header and the 16 base
  // format bytes, so it is the low byte of the extra-size word, raised from 8 to 200.
  extraPastChunk[12 + 8 + 16] = 200;  // the size word claims more than the chunk holds
  const std::pair<const char*, Bytes> cases[] = {{"not RIFF", notRiff},
                                                 {"not WAVE", notWave},
                                                 {"short fmt", shortFmt},
                                                 {"no data chunk", noData},
                                                 {"extra bytes past the chunk", extraPastChunk},
                                                 {"three bytes", Bytes{'R', 'I', 'F'}}};
  for (const auto& [what, bytes] : cases) {
    WriteWholeFile(dir.File("x.wav"), bytes);
    WaveFileReader r;
    EXPECT_EQ(r.Open(dir.File("x.wav")), WaveFileReader::FAILED) << what;
    EXPECT_FALSE(r.IsOpen()) << what;
  }
  WaveFileReader r;
  // An empty name is a bad argument, while a file that is not there fails the same way as an
  // unreadable one.
  EXPECT_EQ(r.Open(""), WaveFileReader::INVALID_ARGUMENT);
  EXPECT_EQ(r.Open(dir.File("missing.wav")), WaveFileReader::FAILED);
}

// A resource lookup that knows one name, CLICK, and hands back a 12-byte 8-bit WAVE for it.
struct MapResources : WaveResources {
  bool Find(const std::string& name, std::vector<uint8_t>& bytes) const override {
    if (name != "CLICK") return false;
    bytes = MakeWave(Spec(1, 1, 8000, 8, Ramp(12)));
    return true;
  }
};

// CLICK is no file on disk, so Open falls back to the resources; a name they do not know fails.
TEST(WaveReader, NameThatIsNoFileOpensTheApplicationsWave) {
  MapResources res;
  WaveFileReader r;
  ASSERT_EQ(r.Open("CLICK", &res), WaveFileReader::OK);
  EXPECT_EQ(r.DataSize(), 12u);
  EXPECT_EQ(r.Open("OTHER", &res), WaveFileReader::FAILED);
}

// A FIFO (or a folder) where a sample file is named: refused at once, with the reason, instead
// of waiting for a writer that never comes.
TEST(WaveReader, SpecialFilesAreRefusedWithoutWaiting) {
  TempDir dir;
  const std::string fifo = dir.File("pipe.wav");
  // Opening a FIFO for reading would block until a writer appears. The case table instead expects
  // FAILED with the non-regular-file text, and the same reason in the voice's Problem.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{fifo, NOT_REGULAR_FILE_TEXT}, {dir.Path(), "Is a directory"}, {dir.File("none.wav"), "No such file"}};
  // Each path is tried with both the reader and a voice, and both must carry the case's reason
  // text.
  for (const auto& c : cases) {
    WaveFileReader r;
    EXPECT_EQ(r.Open(c.path), WaveFileReader::FAILED) << c.path;
    EXPECT_NE(r.OpenError().find(c.reason), std::string::npos) << r.OpenError();
    WavVoice voice;
    EXPECT_FALSE(voice.CreateFromFile(c.path));
    EXPECT_NE(voice.Problem().find(c.reason), std::string::npos) << voice.Problem();
  }
}

// A voice from a 16-bit stereo file keeps its 400 data bytes unchanged, together with their format
// and the path they came from.
TEST(WavVoice, FromFileKeepsBytesFormatAndPath) {
  TempDir dir;
  const WaveSpec spec = Spec(1, 2, 44100, 16, Ramp(400, 7));
  WriteWholeFile(dir.File("kick.wav"), MakeWave(spec));
  WavVoice v;
  ASSERT_TRUE(v.CreateFromFile(dir.File("kick.wav")));
  EXPECT_EQ(v.DataSize(), 400u);
  EXPECT_EQ(v.SourcePath(), dir.File("kick.wav"));
  EXPECT_EQ(v.Format().channels, 2);
  EXPECT_EQ(Bytes(v.Data(), v.Data() + 400), spec.data);
}

TEST(WavVoice, PartFrameIsFilledWithSilenceOfItsSampleType) {
  // 16-bit stereo frames are 4 bytes: 6 bytes of data leave 2 bytes of 0x00; 8-bit stereo
  // frames are 2 bytes: 3 bytes leave one byte of 0x80.
  const std::tuple<uint16_t, Bytes, Bytes> cases[] = {
      {16, Bytes{1, 2, 3, 4, 5, 6}, Bytes{1, 2, 3, 4, 5, 6, 0, 0}},
      {8, Bytes{9, 9, 9}, Bytes{9, 9, 9, 0x80}},
  };
  TempDir dir;
  // Both creation paths must pad the part frame the same way. The file voice's format is reused so
  // the memory voice sees the same channels and bits.
  for (const auto& [bits, data, buffer] : cases) {
    WriteWholeFile(dir.File("p.wav"), MakeWave(Spec(1, 2, 8000, bits, data)));
    WavVoice fromFile;
    ASSERT_TRUE(fromFile.CreateFromFile(dir.File("p.wav")));
    EXPECT_EQ(fromFile.Buffer(), buffer);
    EXPECT_EQ(fromFile.DataSize(), data.size());  // what a library stores
    WavVoice fromMemory;
    ASSERT_TRUE(fromMemory.CreateFromMemory(data.data(), data.size(), fromFile.Format()));
    EXPECT_EQ(fromMemory.Buffer(), buffer);
    EXPECT_TRUE(fromMemory.SourcePath().empty());
  }
}

// Each of these is refused: zero data bytes, a non-PCM tag, an empty path, a zero size, and a
// block alignment that disagrees with channels and bits. A matching PCM format with 16 bytes is
// accepted.
TEST(WavVoice, RefusesEmptyDataAndFormatsOtherThanPcm) {
  TempDir dir;
  WriteWholeFile(dir.File("empty.wav"), MakeWave(Spec(1, 1, 8000, 16, Bytes())));
  WriteWholeFile(dir.File("adpcm.wav"), MakeWave(WithExtra(Spec(2, 1, 8000, 4, Ramp(40)), Ramp(32))));
  WavVoice v;
  EXPECT_FALSE(v.CreateFromFile(dir.File("empty.wav")));
  EXPECT_FALSE(v.CreateFromFile(dir.File("adpcm.wav")));
  EXPECT_FALSE(v.CreateFromFile(""));

  const Bytes pcm = Ramp(16);
  WaveFormat f = WaveFormat::FromBytes(PcmFormat(1, 8000, 16).data());
  EXPECT_TRUE(v.CreateFromMemory(pcm.data(), pcm.size(), f));
  EXPECT_FALSE(v.CreateFromMemory(pcm.data(), 0, f));
  // Each refused format is a copy of the accepted one with a single field changed, so only that
  // field can cause the refusal.
  WaveFormat adpcm = f;
  adpcm.formatTag = 2;
  EXPECT_FALSE(v.CreateFromMemory(pcm.data(), pcm.size(), adpcm));
  WaveFormat torn = f;
  torn.blockAlign = 3;  // disagrees with 1 channel of 16 bits
  EXPECT_FALSE(v.CreateFromMemory(pcm.data(), pcm.size(), torn));
}
}  // namespace
