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
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;

  std::vector<Shown> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;  // popped in order; No when empty
};
