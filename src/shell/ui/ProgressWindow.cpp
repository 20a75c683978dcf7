/*
 * Shows a batch's progress in a window-modal QProgressDialog that exists only between Begin and
 * End. Begin creates the dialog with the command's cleaned-up menu text as its title. Step updates
 * the label and value and reports whether to go on, and End destroys the dialog. Outside a batch,
 * Step does nothing and returns true.
 */
#include "ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>
#include <QRegularExpression>

#include "Translation.h"

QString ProgressTitle(const std::string& commandText) {
  QString title = UiText("Menu", commandText);
  // "&Open..." becomes "Open"; in "&&" only the second & matches, so a literal "&" is left.
  title.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&(?!&)")));  // mnemonics, "(&O)" or "&O"
  if (title.endsWith(QStringLiteral("..."))) title.chop(3);
  if (title.endsWith(QChar(0x2026))) title.chop(1);  // "…"
  return title.trimmed();
}

ProgressWindow::ProgressWindow(QWidget* parent) : m_parent(parent) {}

ProgressWindow::~ProgressWindow() = default;

void ProgressWindow::Begin(const std::string& title, size_t total) {
  m_dialog = std::make_unique<QProgressDialog>(m_parent);
  m_dialog->setWindowTitle(ProgressTitle(title));
  m_dialog->setCancelButtonText(UiText("Message", "Cancel"));
  m_dialog->setWindowModality(Qt::WindowModal);
  m_dialog->setAutoClose(false);
  m_dialog->setAutoReset(false);
  m_dialog->setMinimumDuration(0);
  m_dialog->setRange(0, static_cast<int>(total));
  m_dialog->setMinimumWidth(360);
  m_dialog->show();
}

bool ProgressWindow::Step(size_t index, const std::string& fileName) {
  if (!m_dialog) return true;
  m_dialog->setLabelText(QString::fromStdString(fileName));
  m_dialog->setValue(static_cast<int>(index));
  // The window repaints and a press of Cancel arrives before the file is touched.
  QCoreApplication::processEvents();
  return !m_dialog->wasCanceled();
}

void ProgressWindow::End() { m_dialog.reset(); }
