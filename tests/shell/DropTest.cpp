// Files dropped on the window and names typed into Save As go through the format registry: every
// file the editor knows opens as what it is, and every other one says why nothing happened.

#include <gtest/gtest.h>

#include <filesystem>

#include "CBeatDeskDoc.h"
#include "FileBytes.h"
#include "NoteEncoding.h"
#include "ShellHarness.h"
#include "TempDir.h"

namespace fs = std::filesystem;

namespace {

// An old chart: one note in Easy (cell 0, row 1, lane 1), its music at cell 1 row 4.
std::vector<uint8_t> OldChart() {
  FileBytes f;
  f.U32(42).Text("KMN").F32(1.5f);
  f.U8(5).Text("Title").U8(2).Text("Ar").U8(2).Text("Ed");
  f.U8(7).Text("old.ksl").U16(20).U8(7).Text("bgm.mp3");
  f.U8(uint8_t(2 << 6 | 5)).U16(140).U8(0).Zeros(6);
  f.U16(1).U16(0).U16(0);
  std::vector<uint8_t> bitmap(4800, 0);
  bitmap[1] = 0x40;
  f.b.insert(f.b.end(), bitmap.begin(), bitmap.end());
  f.U32(0x80000001u);
  f.Zeros(4800 * 2);
  return f.b;
}

std::vector<uint8_t> Mp3Stub() {
  std::vector<uint8_t> b(400, 0x55);
  b[0] = 'I', b[1] = 'D', b[2] = '3';
  return b;
}

TEST(Drop, AnOldChartOpensWithItsMusic) {
  TempDir dir;
  WriteWholeFile(dir.File("old.kmn"), OldChart());
  WriteWholeFile(dir.File("bgm.mp3"), Mp3Stub());
  ShellHarness h;
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("old.kmn")));
  EXPECT_EQ(h.Doc().m_header.NoteCount(0), 1u);
  EXPECT_EQ(h.session.Samples().Compressed().Row(0), "M000 : bgm.mp3");
  // The music's note is in every level, naming the M-slot that loaded.
  EXPECT_EQ(h.Doc().GetChart().Record(2, RecordIndex(1, FIRST_BACKGROUND_CHANNEL)).ticks[48], 1u | NOTE_FLAG_MSLOT);
  EXPECT_FALSE(h.Commands().IsModified());
  EXPECT_EQ(h.Doc().m_szChartPath, "old.kmn") << "a read-only chart is never saved over";

  // A read-only format is never written: Save As says so and writes nothing.
  h.FillForm();
  h.dialogs.answers = {dir.File("again.kmn")};
  const size_t before = h.prompter.messages.size();
  h.Commands().SaveAs();
  ASSERT_EQ(h.prompter.messages.size(), before + 1);
  EXPECT_EQ(h.prompter.messages.back().text,
            "again.kmn cannot be written: the old chart (.kmn) format can only be read.");
  EXPECT_EQ(fs::file_size(dir.File("old.kmn")), OldChart().size());
  EXPECT_FALSE(fs::exists(dir.File("again.kmn")));
}

TEST(Drop, AnMp3RegistersAsACompressedSample) {
  TempDir dir;
  WriteWholeFile(dir.File("pad.mp3"), Mp3Stub());
  WriteWholeFile(dir.File("lead.MP3"), Mp3Stub());
  ShellHarness h;
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("pad.mp3")));
  ASSERT_TRUE(h.Commands().OpenByPath(dir.File("lead.MP3")));
  EXPECT_EQ(h.session.Samples().ActiveSamplePage(), SampleCatalogues::M_PAGE);
  EXPECT_EQ(h.session.Samples().Compressed().Row(0), "M000 : pad.mp3");
  EXPECT_EQ(h.session.Samples().Compressed().Row(1), "M001 : lead.MP3");
  EXPECT_TRUE(h.prompter.messages.empty());
}

TEST(Drop, AnythingElseSaysWhyItWasNotOpened) {
  TempDir dir;
  WriteWholeFile(dir.File("notes.txt"), {'h', 'e', 'l', 'l', 'o'});
  WriteWholeFile(dir.File("fake.tvn"), {'O', 'g', 'g', 'S', 0, 0, 0, 0});
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"notes.txt", "No chart format reads notes.txt, and it is not a sound library or a WAV, OGG or MP3 sample."},
      {"fake.tvn", "fake.tvn is named as a chart (.tvn) but holds an OGG sample."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ShellHarness h;
    h.PutNote(3, 0);
    const Chart before = h.Doc().GetChart();
    EXPECT_FALSE(h.Commands().OpenByPath(dir.File(c.name)));
    ASSERT_EQ(h.prompter.messages.size(), 1u);
    EXPECT_EQ(h.prompter.messages[0].text, c.message);
    EXPECT_TRUE(h.prompter.questions.empty()) << "nothing to open: no save question";
    EXPECT_TRUE(h.Doc().GetChart() == before);
    EXPECT_EQ(h.session.Samples().Compressed().Count(), 0);
  }

  // The Open dialog says it too.
  ShellHarness h;
  h.dialogs.answers = {dir.File("notes.txt")};
  h.Commands().Open();
  ASSERT_EQ(h.prompter.messages.size(), 1u);
  EXPECT_EQ(h.prompter.messages[0].text,
            "No chart format reads notes.txt, and it is not a sound library or a WAV, OGG or MP3 sample.");
}

}  // namespace
