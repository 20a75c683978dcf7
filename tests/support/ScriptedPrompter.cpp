#include "ScriptedPrompter.h"

void ScriptedPrompter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  messages.push_back({text, caption, icon});
}

bool ScriptedPrompter::AskYesNo(const std::string& text, const std::string&) {
  questions.push_back(text);
  if (answers.empty()) return false;
  bool a = answers.front();
  answers.pop_front();
  return a;
}
