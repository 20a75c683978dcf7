#pragma once
// The dialogs of the recovery side: the copies offered at start-up (restore one, discard any,
// or keep them for later) and the earlier versions of the current chart (open one).

#include "FrameRecovery.h"

class QWidget;

class QtRecoveryChooser : public RecoveryChooser {
 public:
  explicit QtRecoveryChooser(QWidget* parent) : m_parent(parent) {}
  Decision ChooseRecovery(const std::vector<ChartCopyInfo>& copies) override;
  std::optional<size_t> ChooseEarlierVersion(const std::vector<ChartCopyInfo>& versions) override;

 private:
  QWidget* m_parent;
};

// One line of a copy: name (with `folder` when that is not empty), time, notes per level and,
// when asked, its size and original path.
QString CopyLine(const ChartCopyInfo& copy, bool withPath, const QString& folder = QString());
