/*
 * Console prompters and a chart holder for the command-line tool. StderrPrompter prints each
 * message at once and counts error messages. CliChart::Load compares that count before and after
 * loading, so a failure the loader has already reported is not printed a second time. HeldPrompter
 * buffers lines until Flush or Drop. WriteHeaderJson writes a header as flat fields plus one
 * object per level.
 */
#include "ChartCli.h"

#include <iostream>

#include "CliWording.h"
#include "Json.h"
#include "PathUtil.h"
#include "TextCodec.h"

void StderrPrompter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  std::cerr << CliWording(caption) << ": " << CliWording(text) << "\n";
  // The bool converts to 0 or 1, so only Error icons are counted.
  errorsShown += icon == MessageIcon::Error;
}

bool StderrPrompter::AskYesNo(const std::string& text, const std::string& caption) {
  // The answer is always No, and the printed line says so.
  std::cerr << CliWording(caption) << ": " << CliWording(text) << " (answered No)\n";
  return false;
}

void HeldPrompter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon) {
  m_lines.push_back(CliWording(caption) + ": " + CliWording(text));
}

bool HeldPrompter::AskYesNo(const std::string& text, const std::string& caption) {
  m_lines.push_back(CliWording(caption) + ": " + CliWording(text) + " (answered No)");
  return false;
}

// Prints the lines in the order they arrived and empties the buffer, so a second Flush prints
// nothing.
void HeldPrompter::Flush() {
  for (const std::string& line : m_lines) std::cerr << line << "\n";
  m_lines.clear();
}

// Creating the first document up front means doc is never null and already holds a document when
// Load runs.
CliChart::CliChart() : doc(std::make_unique<CBeatDeskDoc>()) { doc->CreateFirstDocument(); }

bool CliChart::Load(const std::string& path, SoundLibraryPort* sound) {
  ChartFileContext ctx = Context(sound);
  const int shown = prompter.errorsShown;
  // The registry picks the reader from the file's signature and name (LoadChart asks it).
  const bool ok = LoadChart(*doc, path, sound != nullptr, ctx);
  // The error and damage flag are copied even when the load succeeds, so they always describe the
  // latest load.
  lastError = ctx.lastError;
  damaged = ctx.lastLoadDamaged;
  // The reason is printed only when no error message was shown during this load.
  if (!ok && prompter.errorsShown == shown) std::cerr << "beatdesk-cli: cannot load chart " << path << ": " << lastError.Text() << "\n";
  return ok;
}

void WriteHeaderJson(JsonWriter& json, const ChartHeader& h) {
  // Text fields go through Cp949ToUtf8 so the JSON holds UTF-8; numeric fields are written as they
  // are.
  json.Field("songId", h.SongId())
      .Field("signature", Cp949ToUtf8(h.Signature()))
      .Field("formatVersion", h.FormatVersion())
      .Field("genre", h.Genre())
      .Field("bpm", h.Bpm())
      .Field("title", Cp949ToUtf8(h.Title()))
      .Field("artist", Cp949ToUtf8(h.Artist()))
      .Field("editor", Cp949ToUtf8(h.Editor()))
      .Field("fileVersion", h.FileVersion())
      .Field("soundLibraryName", Cp949ToUtf8(h.SoundLibraryName()))
      .Field("songImageSize", h.SongImageSize())
      .Field("smallImageSize", h.SmallImageSize())
      .Field("songImageOffset", h.SongImageOffset());
  json.Key("levels").BeginArray();
  for (int level = 0; level < LEVEL_COUNT; ++level) {
    json.BeginObject()
        .Field("levelNumber", h.LevelNumber(level))
        .Field("eventCount", h.EventCount(level))
        .Field("noteCount", h.NoteCount(level))
        .Field("lastCell", h.LastCell(level))
        .Field("recordCount", h.RecordCount(level))
        .Field("playTime", h.PlayTime(level))
        .Field("noteDataOffset", h.NoteDataOffset(level))
        .EndObject();
  }
  json.EndArray();
}
