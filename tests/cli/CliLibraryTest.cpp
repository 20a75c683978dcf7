// resave --with-library carries every sample into the new library.

#include <gtest/gtest.h>

#include <memory>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "CliRun.h"
#include "FileBytes.h"
#include "InfoForm.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "SoundWorkspace.h"
#include "TempDir.h"

namespace {

// Writes a standard RIFF/WAVE file with a 16-byte fmt chunk, format 1, one channel, 16 bits per
// sample, and 2 bytes per frame. For example, 300 frames gives a 600-byte data chunk and a RIFF
// size of 636.
FileBytes PcmWave(int frames, uint8_t seed) {
  FileBytes f;
  f.Text("RIFF").U32(36 + 2 * frames).Text("WAVE");
  f.Text("fmt ").U32(16).U16(1).U16(1).U32(22050).U32(44100).U16(2).U16(16);
  f.Text("data").U32(2 * frames);
  // Each sample is i*seed cut to 16 bits, so the seeds 3 and 7 give the two files different
  // contents.
  for (int i = 0; i < frames; ++i) f.U16(uint16_t(i * seed));
  return f;
}

// The records of a `library` listing: everything after "records".
std::string Records(const std::string& json) {
  // Cutting at "records" leaves out the header of the listing, which names the library file and so
  // differs between song.tvm and copy.tvm.
  const auto at = json.find("\"records\"");
  return at == std::string::npos ? std::string() : json.substr(at);
}

TEST(CliLibrary, ResaveWithLibraryKeepsEverySample) {
  TempDir dir;
  auto doc = std::make_unique<CBeatDeskDoc>();
  doc->CreateFirstDocument();
  ScriptedPrompter prompter;
  SoundWorkspace sound(prompter, std::make_unique<RecordingAudioBackend>(), std::cerr);
  WriteWholeFile(dir.File("kick.wav"), PcmWave(300, 3).b);
  WriteWholeFile(dir.File("snare.wav"), PcmWave(500, 7).b);
  ASSERT_TRUE(sound.Catalogues().RegisterWav(0, dir.File("kick.wav")));
  ASSERT_TRUE(sound.Catalogues().RegisterWav(1, dir.File("snare.wav")));
  doc->PutNote(RecordIndex(0, 2), 0, 1);
  doc->PutNote(RecordIndex(0, 3), 48, 2);
  InfoForm info;
  info.title = info.artist = info.editor = "x";
  info.genre = 0;
  info.bpm = "120";
  // The header gets a title, genre and BPM, because charts that lack a genre or BPM are refused
  // before saving, as the refusal tests in this document show.
  info.StoreFields(doc->m_header);
  ChartFileContext ctx{prompter, sound.Library(), info, nullptr};
  // This save produces the song.tvm that the `library` command lists below; the resave has to
  // reproduce its records exactly.
  ASSERT_TRUE(SaveChart(*doc, dir.File("song.tvn"), true, ctx));

  ASSERT_EQ(RunCli("resave " + dir.File("song.tvn") + " " + dir.File("copy.tvn") + " --with-library").status, 0);
  const CliResult before = RunCli("library " + dir.File("song.tvm"));
  const CliResult after = RunCli("library " + dir.File("copy.tvm"));
  ASSERT_EQ(before.status, 0);
  ASSERT_EQ(after.status, 0);
  // This guards the comparison below: Records returns an empty string when "records" is absent,
  // and two empty strings would match trivially.
  EXPECT_NE(Records(before.out).find("sha256"), std::string::npos);
  EXPECT_EQ(Records(before.out), Records(after.out));
  // The copy's header must name its own new library, copy.tvm, not the original one.
  EXPECT_NE(RunCli("info " + dir.File("copy.tvn")).out.find("\"soundLibraryName\":\"copy.tvm\""), std::string::npos);
  // Without the flag nothing is written beside the copy.
  ASSERT_EQ(RunCli("resave " + dir.File("song.tvn") + " " + dir.File("bare.tvn")).status, 0);
  // The check depends on the read coming back empty because bare.tvm was never created.
  EXPECT_TRUE(ReadWholeFile(dir.File("bare.tvm")).empty());
}

}  // namespace
