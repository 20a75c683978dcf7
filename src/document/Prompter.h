#pragma once
// What the document and the file code ask of the user. The editor answers with message boxes;
// tests and the command-line tool answer from a script or print to standard error.
// Texts are UTF-8.

#include <string>

enum class MessageIcon { None, Error, Warning, Information, Question };

// The answer to a question that can also be called off.
enum class PromptAnswer { Yes, No, Cancel };

class Prompter {
 public:
  virtual ~Prompter() = default;
  // A message box with one OK button.
  virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
  // A question with Yes, No and Cancel, where Cancel means "leave everything as it was". A
  // prompter that cannot offer Cancel answers through AskYesNo.
  virtual PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) {
    return AskYesNo(text, caption) ? PromptAnswer::Yes : PromptAnswer::No;
  }
};

// Answers nothing and shows nothing: for batch work where no one is there to ask.
class SilentPrompter : public Prompter {
 public:
  void ShowMessage(const std::string&, const std::string&, MessageIcon) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
};
