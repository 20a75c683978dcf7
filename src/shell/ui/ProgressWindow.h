#pragma once
// The folder batches' progress window: a modal QProgressDialog with the file being worked on
// and a Cancel button. Events are processed between files, so the window repaints and Cancel is
// seen; the batch stops before the next file once it is pressed.

#include <QPointer>
#include <QWidget>
#include <memory>

#include "ShellPorts.h"

class QProgressDialog;

// The window title for a batch: the menu text of its command (`commandText`, UTF-8) in the
// interface language, without its mnemonic and ellipsis.
QString ProgressTitle(const std::string& commandText);

class ProgressWindow : public ProgressPort {
 public:
  explicit ProgressWindow(QWidget* parent);
  ~ProgressWindow() override;
  void Begin(const std::string& title, size_t total) override;
  bool Step(size_t index, const std::string& fileName) override;
  void End() override;
  // The open dialog, or null between batches (tests press its Cancel button).
  QProgressDialog* Dialog() const { return m_dialog.get(); }

 private:
  QPointer<QWidget> m_parent;
  std::unique_ptr<QProgressDialog> m_dialog;
};
