/*
 * Lays out the difficulty ratings as a grid of read-only text boxes, with levels across and
 * measures down, filled from the texts DifficultyDialogTexts prepares. QtDifficultyDialog adapts
 * it to the shell's port: it runs the dialog modally and reports whether it was accepted.
 */
#include "DifficultyDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "DifficultyTexts.h"
#include "Translation.h"

DifficultyDialog::DifficultyDialog(const DifficultyRating& rating, QWidget* parent) : QDialog(parent) {
  setWindowTitle(UiText("Dialog", DIFFICULTY_DIALOG_CAPTION));
  const DifficultyBoxTexts texts = DifficultyDialogTexts(rating);
  auto* grid = new QGridLayout;
  // Row 0 holds the level names; column 0 is kept for the measure labels, so level columns start
  // at 1.
  for (int level = 0; level < LEVEL_COUNT; ++level)
    grid->addWidget(new QLabel(QString::fromUtf8(LEVEL_NAMES[level]), this), 0, level + 1, Qt::AlignCenter);
  for (int m = 0; m < MEASURE_COUNT; ++m) {
    grid->addWidget(new QLabel(UiText("Dialog", DIFFICULTY_ROW_LABELS[m]), this), m + 1, 0);
    for (int level = 0; level < LEVEL_COUNT; ++level) {
      auto* box = new QLineEdit(QString::fromStdString(texts[m][level]), this);
      box->setReadOnly(true);
      box->setAlignment(Qt::AlignRight);
      box->setMinimumWidth(70);
      // m_boxes is indexed [level][measure], while texts is [measure][level]; LEVEL_COUNT and
      // MEASURE_COUNT must stay within the array's 3 by 6.
      m_boxes[level][m] = box;
      grid->addWidget(box, m + 1, level + 1);
    }
  }
  auto* buttons = new QDialogButtonBox(this);
  // Two buttons, one with the accept role and one with the reject role; either one closes the
  // dialog.
  buttons->addButton(UiText("Dialog", "확인"), QDialogButtonBox::AcceptRole);
  buttons->addButton(UiText("Dialog", "취소"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(buttons);
}

bool QtDifficultyDialog::ShowDifficulty(const DifficultyRating& rating) {
  // The dialog lives on the stack for one modal run; if the parent has been destroyed, the
  // QPointer yields null and the dialog has no parent.
  DifficultyDialog dialog(rating, m_parent);
  return dialog.exec() == QDialog::Accepted;
}
