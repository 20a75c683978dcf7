#pragma once
// A whole editor session without windows: scripted prompts, file dialogs and value dialogs, a
// recorded status line, a recording chart view and a recording audio back-end.

#include <deque>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChartViewPort.h"
#include "EditorSession.h"
#include "RecordingAudioBackend.h"
#include "ScriptedPrompter.h"
#include "ShellPorts.h"
#include "ValuePrompter.h"

// Answers file dialogs from a queue (nothing = Cancel) and keeps every request.
struct ScriptedDialogs : FileDialogPort {
  std::deque<std::optional<std::string>> answers;
  std::vector<FileDialogRequest> opens, saves;
  std::vector<std::string> folders;
  std::optional<std::string> Next() {
    if (answers.empty()) return std::nullopt;
    auto a = answers.front();
    answers.pop_front();
    return a;
  }
  std::optional<std::string> AskOpenFile(const FileDialogRequest& r) override { opens.push_back(r); return Next(); }
  std::optional<std::string> AskSaveFile(const FileDialogRequest& r) override { saves.push_back(r); return Next(); }
  std::optional<std::string> AskFolder(const std::string& title) override { folders.push_back(title); return Next(); }
};

struct RecordedStatus : StatusLinePort {
  std::vector<std::string> messages;
  std::string text;
  void SetStatusMessage(const std::string& t) override { messages.push_back(t); }
  void SetStatusText(const std::string& t) override { text = t; }
};

struct ScriptedValues : ValuePrompter {
  std::optional<int> beat, volume, pan;
  std::optional<double> tempo;
  std::optional<int> AskBeatFraction() override { return beat; }
  std::optional<double> AskTempo(double) override { return tempo; }
  std::optional<int> AskVolume(int) override { return volume; }
  std::optional<int> AskPan(int) override { return pan; }
};

struct ScriptedDifficulty : DifficultyDialogPort {
  bool answer = true;
  int shown = 0;
  bool ShowDifficulty(const DifficultyRating&) override { ++shown; return answer; }
};

// Records what the command layer asks of the chart view, in order.
struct RecordingView : ChartViewPort, ChartViewControl, ChartObserver {
  std::vector<std::string> calls;
  std::vector<ChartChange> changes;  // what the document told its observers
  void ChartChanged(const ChartChange& change) override { changes.push_back(change); }
  int position = 0;
  void Refresh(Placement p, RenderTiming d) override { calls.push_back("Refresh" + Args(p, d)); }
  void PlaceNotes(Placement p, RenderTiming d) override { calls.push_back("PlaceNotes" + Args(p, d)); }
  void PlaceMainGrid(Placement p, RenderTiming d) override { calls.push_back("PlaceMainGrid" + Args(p, d)); }
  void PlaceAuxGrid(Placement p, RenderTiming d) override { calls.push_back("PlaceAuxGrid" + Args(p, d)); }
  void TakeKeyboardFocus() override { calls.push_back("Focus"); }
  int ViewPosition() const override { return position; }
  void ScrollToChartStart() override { calls.push_back("ScrollToChartStart"); }
  void RememberScroll() override { calls.push_back("RememberScroll"); }
  void RestoreScroll() override { calls.push_back("RestoreScroll"); }
  void ClearSelectionFields() override { calls.push_back("ClearSelectionFields"); }
  void RemoveBlockSprites() override { calls.push_back("RemoveBlockSprites"); }
  void SetSelectionNone() override { calls.push_back("SetSelectionNone"); }
  void ReleaseNoteSprites() override { calls.push_back("ReleaseNoteSprites"); }
  static std::string Args(int a, int b) { return "(" + std::to_string(a) + "," + std::to_string(b) + ")"; }
};

struct RecordingPlayback {
  std::vector<int> starts;
};

struct ShellHarness {
  ScriptedPrompter prompter;
  ScriptedDialogs dialogs;
  RecordedStatus status;
  ScriptedValues values;
  ScriptedDifficulty difficulty;
  RecordingView view;
  RecordingPlayback playback;
  std::ostringstream soundLog;
  RecordingAudioBackend* backend = new RecordingAudioBackend;
  SampleBank bank{std::unique_ptr<AudioBackend>(backend), soundLog};
  EditorSession session{SessionPorts{prompter, dialogs, status, values, difficulty}, bank};

  ShellHarness();
  CBeatDeskDoc& Doc() { return session.Doc(); }
  EditorState& Editor() { return session.Editor(); }
  DocumentCommands& Commands() { return session.Commands(); }
  // A plain note on lane channel 2 of the current level.
  void PutNote(int cell, int tick, NoteWord word = 1);
  // Fills the information form so that the pre-save check passes.
  void FillForm(const std::string& title = "Song");
};

// A mono 16-bit PCM WAVE file of `frames` samples of a ramp.
std::vector<uint8_t> MakeWavFile(uint32_t frames, uint32_t rate = 22050);
// A minimal Ogg page: enough for the recording back-end to take it as compressed audio.
std::vector<uint8_t> MakeOggStub(size_t size);
