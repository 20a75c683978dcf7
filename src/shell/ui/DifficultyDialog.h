#pragma once
// The difficulty dialog: the six measures of the three levels in 18 read-only boxes.

#include <QDialog>
#include <QPointer>

#include "ShellPorts.h"

class QLineEdit;

class DifficultyDialog : public QDialog {
  Q_OBJECT
 public:
  DifficultyDialog(const DifficultyRating& rating, QWidget* parent);
  // The box of a level (0..2) and measure (0..5).
  QLineEdit* Box(int level, int measure) const { return m_boxes[level][measure]; }

 private:
  QLineEdit* m_boxes[3][6] = {};
};

class QtDifficultyDialog : public DifficultyDialogPort {
 public:
  explicit QtDifficultyDialog(QWidget* parent) : m_parent(parent) {}
  bool ShowDifficulty(const DifficultyRating& rating) override;

 private:
  QPointer<QWidget> m_parent;
};
