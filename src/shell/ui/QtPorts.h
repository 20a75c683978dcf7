#pragma once
// The command layer's ports answered with Qt: message boxes, file dialogs and the folder
// browser. Every text crosses here from UTF-8 to QString. The file dialogs start in the folder
// last used (SettingKeys::LAST_FOLDER) and remember the one a file or folder was chosen in; the
// folder of a file chosen to save only once the file is there (a save that failed, in a folder
// that takes no files, must not become the place every later dialog starts in).

#include <QPointer>
#include <QWidget>

#include "Prompter.h"
#include "ShellPorts.h"

class QtPrompter : public Prompter {
 public:
  explicit QtPrompter(QWidget* parent) : m_parent(parent) {}
  void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
  bool AskYesNo(const std::string& text, const std::string& caption) override;
  PromptAnswer AskYesNoCancel(const std::string& text, const std::string& caption) override;

 private:
  QPointer<QWidget> m_parent;
};

class QtFileDialogs : public FileDialogPort {
 public:
  explicit QtFileDialogs(QWidget* parent) : m_parent(parent) {}
  std::optional<std::string> AskOpenFile(const FileDialogRequest& request) override;
  std::optional<std::string> AskSaveFile(const FileDialogRequest& request) override;
  std::vector<std::string> AskOpenFiles(const FileDialogRequest& request) override;
  std::optional<std::string> AskFolder(const std::string& title) override;
  // After the command that asked for a file to save: remembers its folder when the file exists.
  void SettleSaveFolder();

 private:
  enum class Mode { OPEN, OPEN_SEVERAL, SAVE };
  std::vector<std::string> Ask(const FileDialogRequest& request, Mode mode);
  QPointer<QWidget> m_parent;
  QString m_pendingSave;  // the file last chosen to save, until SettleSaveFolder
};

// "Music Files ( *.tvn )|*.tvn|..." as the name filters of a QFileDialog.
QStringList QtNameFilters(const std::string& filter);
