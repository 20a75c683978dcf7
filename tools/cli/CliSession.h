#pragma once
// The editor's own session for commands that act as the editor does (resave, edit): the command
// layer opens and saves through its dialogs, which answer with the paths given on the command
// line; messages go to standard error; no sound is played.

#include <deque>
#include <iosfwd>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "EditorSession.h"
#include "Prompter.h"
#include "ShellPorts.h"
#include "ValuePrompter.h"

class CliSession : Prompter, FileDialogPort, StatusLinePort, ValuePrompter, DifficultyDialogPort {
 public:
  // `answerYes`: the answer to the editor's questions (the overwrite question of a script).
  explicit CliSession(bool answerYes);
  ~CliSession() override;

  EditorSession& Session() { return *m_session; }
  ValuePrompter* Values() { return this; }
  // Open (with the sound library) or Open chart only of IN; false (reason on standard error)
  // when it did not load, or when its library did not load whole.
  bool Open(const std::string& in, bool withLibrary);
  // Save As OUT; false (reason on standard error) when nothing was saved.
  bool SaveAs(const std::string& out);

 private:
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  std::optional<std::string> AskOpenFile(const FileDialogRequest&) override { return Next(); }
  std::optional<std::string> AskSaveFile(const FileDialogRequest&) override { return Next(); }
  std::optional<std::string> AskFolder(const std::string&) override { return std::nullopt; }
  void SetStatusMessage(const std::string&) override {}
  void SetStatusText(const std::string&) override {}
  std::optional<int> AskBeatFraction() override { return std::nullopt; }
  std::optional<double> AskTempo(double) override { return std::nullopt; }
  std::optional<int> AskVolume(int) override { return std::nullopt; }
  std::optional<int> AskPan(int) override { return std::nullopt; }
  bool ShowDifficulty(const DifficultyRating&) override { return true; }
  std::optional<std::string> Next();

  bool m_answerYes;
  int m_errorsShown = 0;  // a failure the editor has already reported is not told twice
  int m_messagesShown = 0;  // a refusal the editor has already told (as a caution) is not told twice
  std::deque<std::string> m_paths;
  std::ostringstream m_soundLog;
  std::unique_ptr<SampleBank> m_bank;
  std::unique_ptr<EditorSession> m_session;
};
