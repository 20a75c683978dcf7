/*
 * Records every message and question in public vectors and answers questions with the scripted
 * answers, taken in order; an empty script answers No.
 */
#include "ScriptedPrompter.h"

void ScriptedPrompter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  messages.push_back({text, caption, icon});
}

PromptAnswer ScriptedPrompter::Next() {
  if (answers.empty()) return PromptAnswer::No;
  const PromptAnswer a = answers.front().answer;
  answers.pop_front();
  return a;
}

bool ScriptedPrompter::AskYesNo(const std::string& text, const std::string&) {
  questions.push_back(text);
  // A scripted Cancel gives false here as well, because only Yes counts as agreement.
  return Next() == PromptAnswer::Yes;
}

PromptAnswer ScriptedPrompter::AskYesNoCancel(const std::string& text, const std::string&) {
  questions.push_back(text);
  cancellable.push_back(text);
  return Next();
}
