#pragma once
// Loading charts for the command-line tool: the format registry picks the reader (by the file's
// signature, else its extension in any case); messages go to standard error.

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "CBeatDeskDoc.h"
#include "ChartFiles.h"
#include "InfoForm.h"
#include "Prompter.h"
#include "SoundLibraryPort.h"

class JsonWriter;

// Prints every message on standard error as "Caption: text" and answers No.
class StderrPrompter : public Prompter {
public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  // Error messages shown so far: a failure the editor has already reported is not told twice.
  int errorsShown = 0;
};

// Keeps the messages until the command knows whether it reports the failure itself (with its
// reason); Flush prints them as StderrPrompter does.
class HeldPrompter : public Prompter {
public:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  void Flush();
  void Drop() { m_lines.clear(); }

private:
  std::vector<std::string> m_lines;
};

// One document with what loading and saving it needs, without samples.
struct CliChart {
  CliChart();
  std::unique_ptr<CBeatDeskDoc> doc;
  StderrPrompter prompter;
  NoSoundLibrary noSound;
  InfoForm info;
  ChartFileContext Context(SoundLibraryPort* sound = nullptr) {
    return ChartFileContext{prompter, sound ? *sound : noSound, info, nullptr};
  }
  // Loads a chart of any format the registry reads; false (message printed, with the reason) when it cannot be read.
  bool Load(const std::string& path, SoundLibraryPort* sound = nullptr);
  FormatError lastError;
  bool damaged = false;  // the chart ends early: only what could be read was loaded
};

// The header fields and per-level counters, as `info` prints them.
void WriteHeaderJson(JsonWriter& json, const ChartHeader& h);
