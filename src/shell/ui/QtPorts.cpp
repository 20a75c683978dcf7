/*
 * Implements the prompter and file-dialog ports with Qt widgets. Texts and captions pass through
 * UiText before they are shown. The file dialogs share one remembered folder in the settings.
 * Opening a file or choosing a folder records it at once. A save only notes the chosen file, and
 * SettleSaveFolder records that file's folder later, and only if the file then exists.
 */
#include "QtPorts.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include "FileFilter.h"
#include "SettingKeys.h"
#include "Translation.h"

namespace {
// MessageIcon::None, and any value the switch does not list, give NoIcon.
QMessageBox::Icon BoxIcon(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Warning:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The folder the file dialogs start in: the one last used, kept in the settings.
QString LastFolder() { return QSettings().value(SettingKeys::LAST_FOLDER).toString(); }
// An empty folder is never stored, so the previous folder stays remembered.
void RememberFolder(const QString& folder) {
  if (!folder.isEmpty()) QSettings().setValue(SettingKeys::LAST_FOLDER, folder);
}
}  // namespace

void QtPrompter::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
  QMessageBox box(BoxIcon(icon), UiText("Message", caption), UiText("Message", text),
                  QMessageBox::Ok, m_parent);
  box.exec();
}

bool QtPrompter::AskYesNo(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, UiText("Message", caption), UiText("Message", text),
                  QMessageBox::Yes | QMessageBox::No, m_parent);
  return box.exec() == QMessageBox::Yes;
}

PromptAnswer QtPrompter::AskYesNoCancel(const std::string& text, const std::string& caption) {
  QMessageBox box(QMessageBox::Question, UiText("Message", caption), UiText("Message", text),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_parent);
  // Enter answers Yes.
  box.setDefaultButton(QMessageBox::Yes);
  box.setEscapeButton(QMessageBox::Cancel);  // Escape and the title bar's close call it off
  switch (box.exec()) {
    case QMessageBox::Yes:
      return PromptAnswer::Yes;
    case QMessageBox::No:
      return PromptAnswer::No;
    // Every result other than Yes or No, including the escape button's, counts as Cancel.
    default:
      return PromptAnswer::Cancel;
  }
}

// Each parsed entry becomes one Qt filter line of the form "description (patterns)".
QStringList QtNameFilters(const std::string& filter) {
  QStringList filters;
  for (const FilterEntry& entry : ParseFileFilter(filter)) {
    QStringList patterns;
    for (const std::string& p : entry.patterns) patterns << QString::fromStdString(p);
    QString description = QString::fromStdString(entry.description).trimmed();
    // Qt reads the patterns from the description's last parentheses: give it the real ones.
    const int open = description.lastIndexOf('(');
    // E.g. "Text files (*.txt)" with patterns *.txt and *.log becomes "Text files (*.txt *.log)";
    // a description without trailing parentheses keeps all its text.
    if (open >= 0 && description.endsWith(')')) description = description.left(open).trimmed();
    // Translated only after the parentheses are stripped, so the lookup uses the bare description.
    description = UiText("Dialog", description.toStdString());
    filters << QStringLiteral("%1 (%2)").arg(description, patterns.join(' '));
  }
  return filters;
}

std::vector<std::string> QtFileDialogs::Ask(const FileDialogRequest& request, Mode mode) {
  const bool save = mode == Mode::SAVE;
  QFileDialog dialog(m_parent);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // A save accepts names that do not exist yet; opening needs existing files, and several of them
  // only in OPEN_SEVERAL mode.
  dialog.setFileMode(save ? QFileDialog::AnyFile
                          : mode == Mode::OPEN_SEVERAL ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  dialog.setNameFilters(QtNameFilters(request.filter));
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  if (!request.title.empty()) dialog.setWindowTitle(UiText("Dialog", request.title));
  if (save && !request.promptOverwrite) dialog.setOption(QFileDialog::DontConfirmOverwrite);
  const QString last = LastFolder();
  // A remembered folder that no longer exists is ignored, and the dialog starts where Qt puts it.
  if (!last.isEmpty() && QFileInfo(last).isDir()) dialog.setDirectory(last);
  // A name with a folder of its own (the chart's path for Save As) starts there instead.
  // The name proposed for a chart that has none ("noname") is a word of the interface.
  const QString initial = request.initialName == "noname" ? UiText("Dialog", request.initialName)
                                                          : QString::fromStdString(request.initialName);
  // An empty name, or one containing *, leaves no file preselected.
  if (!initial.isEmpty() && !initial.contains('*')) dialog.selectFile(initial);
  // Cancel, or an accept with no file, returns an empty list, which First turns into nullopt.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  std::vector<std::string> chosen;
  for (const QString& file : dialog.selectedFiles()) chosen.push_back(file.toStdString());
  if (save)
    m_pendingSave = dialog.selectedFiles().first();
  else
    RememberFolder(QFileInfo(dialog.selectedFiles().first()).absolutePath());
  return chosen;
}

void QtFileDialogs::SettleSaveFolder() {
  // Only a path naming an existing regular file counts; the pending name is cleared either way, so
  // a second call does nothing.
  if (!m_pendingSave.isEmpty() && QFileInfo(m_pendingSave).isFile())
    RememberFolder(QFileInfo(m_pendingSave).absolutePath());
  m_pendingSave.clear();
}

namespace {
std::optional<std::string> First(const std::vector<std::string>& files) {
  // Only the first chosen file is returned; an empty list gives nullopt.
  return files.empty() ? std::nullopt : std::optional<std::string>(files.front());
}
}  // namespace

std::optional<std::string> QtFileDialogs::AskOpenFile(const FileDialogRequest& request) {
  return First(Ask(request, Mode::OPEN));
}

std::optional<std::string> QtFileDialogs::AskSaveFile(const FileDialogRequest& request) {
  return First(Ask(request, Mode::SAVE));
}

std::vector<std::string> QtFileDialogs::AskOpenFiles(const FileDialogRequest& request) {
  return Ask(request, Mode::OPEN_SEVERAL);
}

std::optional<std::string> QtFileDialogs::AskFolder(const std::string& title) {
  const QString folder =
      QFileDialog::getExistingDirectory(m_parent, UiText("Message", title), LastFolder(),
                                        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
  // An empty result, as after Cancel, returns nullopt and keeps the remembered folder.
  if (folder.isEmpty()) return std::nullopt;
  RememberFolder(folder);
  return folder.toStdString();
}
