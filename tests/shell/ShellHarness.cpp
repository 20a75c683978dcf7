/*
 * Wires the harness's recording view and playback recorder into the session's document and
 * commands, and builds byte images of test audio files for loading.
 */
#include "ShellHarness.h"

#include "FileBytes.h"

ShellHarness::ShellHarness() {
  bank.Initialize();
  Doc().SetViewPort(&view);
  // The view is both viewport and observer, so every change the document reports lands in its
  // changes list.
  Doc().AddObserver(&view);
  Commands().SetViewControl(&view);
  // Each playback start is recorded as the position passed, in order.
  Commands().SetPlaybackStart([this](int position) { playback.starts.push_back(position); });
}

void ShellHarness::PutNote(int cell, int tick, NoteWord word) {
  Doc().PutNote(RecordIndex(cell, FIRST_LANE_CHANNEL), tick, word);
}

void ShellHarness::FillForm(const std::string& title) {
  InfoForm& f = session.Pages().Form();
  f.title = title;
  f.artist = "Artist";
  f.editor = "Editor";
  f.genre = 2;
  f.songId = "7";
  f.bpm = "120";
  f.StoreFields(Doc().m_header);  // as typed, field by field
  Doc().CommitHeaderEdit();       // and the field left
}

std::vector<uint8_t> MakeWavFile(uint32_t frames, uint32_t rate) {
  FileBytes f;
  // Two bytes per mono 16-bit frame; the RIFF size counts the 36 header bytes after it plus the
  // data, e.g. 100 frames give 236.
  const uint32_t dataSize = frames * 2;
  f.Text("RIFF").U32(36 + dataSize).Text("WAVE");
  f.Text("fmt ").U32(16).U16(1).U16(1).U32(rate).U32(rate * 2).U16(2).U16(16);
  f.Text("data").U32(dataSize);
  // i * 37 wraps in 16 bits, giving a ramp of samples.
  for (uint32_t i = 0; i < frames; ++i) f.U16(static_cast<uint16_t>(i * 37));
  return f.b;
}

std::vector<uint8_t> MakeOggStub(size_t size) {
  std::vector<uint8_t> b(size, 0x55);
  const char magic[] = "OggS";
  // A size under four keeps only the magic bytes that fit; the rest stays 0x55.
  for (int i = 0; i < 4 && i < static_cast<int>(size); ++i) b[i] = static_cast<uint8_t>(magic[i]);
  return b;
}
