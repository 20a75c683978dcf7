#pragma once
// A prompter for tests: records every message and question and answers questions from a script.

#include <deque>
#include <string>
#include <vector>

#include "Prompter.h"

class ScriptedPrompter : public Prompter {
public:
  struct Shown {
    std::string text, caption;
    MessageIcon icon;
  };
  // One scripted answer: true/false stand for Yes/No; Cancel only a three-way question can take
  // (a Yes/No question reads it as No).
  struct Answer {
    PromptAnswer answer;
    Answer(bool yes) : answer(yes ? PromptAnswer::Yes : PromptAnswer::No) {}  // NOLINT: scripts read better
    Answer(PromptAnswer a) : answer(a) {}                                      // NOLINT
  };
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;

  std::vector<Shown> messages;
  std::vector<std::string> questions;
  // The questions that offered Cancel, in order (each is in `questions` too).
  std::vector<std::string> cancellable;
  std::deque<Answer> answers;  // popped in order; No when empty

private:
  PromptAnswer Next();
};
