/*
 * CliSession acts as all five ports of an EditorSession, backed by a sample bank on a recording
 * audio backend. Open and SaveAs each queue a single path before calling the document commands,
 * and Next hands that path out once, then returns nullopt. Both methods reset the last error
 * before the command and compare message counts afterwards, so a failure is reported once. Prompts
 * print on standard error and get the answer fixed at construction.
 */
#include "CliSession.h"

#include <iostream>

#include "CliWording.h"
#include "PathUtil.h"
#include "RecordingAudioBackend.h"

CliSession::CliSession(bool answerYes) : m_answerYes(answerYes) {
  // The bank is created and initialised before the session, which takes it by reference.
  m_bank = std::make_unique<SampleBank>(std::make_unique<RecordingAudioBackend>(), m_soundLog);
  m_bank->Initialize();
  m_session = std::make_unique<EditorSession>(SessionPorts{*this, *this, *this, *this, *this}, *m_bank);
}

CliSession::~CliSession() = default;

void CliSession::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  std::cerr << CliWording(caption) << ": " << CliWording(text) << "\n";
  m_errorsShown += icon == MessageIcon::Error;
  // Every message is counted, and errors are also counted apart; Open compares errors and SaveAs
  // compares all messages.
  ++m_messagesShown;
}

bool CliSession::AskYesNo(const std::string& text, const std::string& caption) {
  std::cerr << CliWording(caption) << ": " << CliWording(text) << (m_answerYes ? " (answered Yes)\n" : " (answered No)\n");
  return m_answerYes;
}

std::optional<std::string> CliSession::Next() {
  if (m_paths.empty()) return std::nullopt;
  std::string path = m_paths.front();
  m_paths.pop_front();
  return path;
}

bool CliSession::Open(const std::string& in, bool withLibrary) {
  const std::string ext = LowerAscii(ExtensionPart(FileNamePart(in)));
  // The extension is lowercased first, so "SONG.TVN" is accepted.
  if (ext != "tvn" && ext != "kmn") {
    std::cerr << "beatdesk-cli: not a chart: " << in << "\n";
    return false;
  }
  DocumentCommands& commands = m_session->Commands();
  ChartFileContext& ctx = commands.FileContext();
  // Clears any error left by an earlier command so it is not mistaken for a failure of this one.
  ctx.lastError = FormatError{};
  m_paths = {in};
  const int shown = m_errorsShown;
  if (withLibrary)
    commands.Open();
  else
    commands.OpenChartOnly();
  if (ctx.lastError.Failed()) {
    if (m_errorsShown == shown)
      std::cerr << "beatdesk-cli: cannot load chart " << in << ": " << ctx.lastError.Text() << "\n";
    return false;
  }
  if (withLibrary) {
    // A library that did not load whole would be written back with only what loaded.
    const LibraryLoadResult& loaded = m_session->Library().LastLoad();
    // A library that loaded only in part makes Open return false.
    if (!loaded.Complete()) {
      std::cerr << "beatdesk-cli: sound library not loaded whole: " << loaded.Text() << "\n";
      return false;
    }
  }
  return true;
}

bool CliSession::SaveAs(const std::string& out) {
  m_session->Library().SetReportFolder(DirectoryPart(out));  // NoPath.inf beside OUT
  DocumentCommands& commands = m_session->Commands();
  commands.FileContext().lastError = FormatError{};
  m_paths = {out};
  // Any message at all during the save counts as already reported, and no further line is printed.
  const int shown = m_messagesShown;
  if (commands.TrySaveAs()) return true;
  if (m_messagesShown != shown) return false;
  const FormatError& error = commands.FileContext().lastError;
  // The reason is appended only when the context recorded a failure.
  std::cerr << "beatdesk-cli: chart not saved: " << out << (error.Failed() ? ": " + CliWording(error.Text()) : std::string())
            << "\n";
  return false;
}
