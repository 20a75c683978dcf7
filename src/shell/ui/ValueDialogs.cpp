/*
 * Builds the chart's value dialogs and QtValuePrompter, which shows each one modally and turns
 * Cancel into an empty optional. In the choice dialogs, the answer is the drop list's index. The
 * tempo dialog parses its text in accept and closes only on a number the tempo check allows. Its
 * warn and confirm hooks can be replaced.
 */
#include "ValueDialogs.h"
#include "Translation.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {
// Room a title bar takes beside its caption: the window icon, the close, minimise and maximise
// buttons and the margins between them.
constexpr int TITLE_BAR_ALLOWANCE = 140;

// OK is wired to the dialog's accept, so a subclass's accept override runs on OK.
QDialogButtonBox* OkCancel(QDialog* dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
  return buttons;
}

// "16" down to "1" (volume) or "1" up to "15" (pan): the same lists as the dialog-bar boxes.
QStringList Numbers(int from, int to) {
  QStringList items;
  // Counts toward `to` inclusively, in whichever direction it lies. Numbers(16, 1) gives 16, 15,
  // …, 1, Numbers(1, 15) gives 1 through 15, and equal ends give one item.
  for (int v = from; from < to ? v <= to : v >= to; v += from < to ? 1 : -1) items << QString::number(v);
  return items;
}
}  // namespace

ChoiceDialog::ChoiceDialog(const QString& caption, const QStringList& items, int initial, QWidget* parent)
    : QDialog(parent), m_box(new QComboBox(this)) {
  setWindowTitle(caption);
  // The title bar holds the caption beside the window's icon and buttons; a dialog only as wide
  // as its drop list would cut the caption. The title font may be larger than the dialog's.
  const int captionWidth = std::max(fontMetrics().horizontalAdvance(caption),
                                    QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption));
  setMinimumWidth(captionWidth + TITLE_BAR_ALLOWANCE);
  m_box->addItems(items);
  // `initial` is a list index, not a value. In the volume list, index 0 is "16".
  m_box->setCurrentIndex(initial);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_box);
  layout->addWidget(OkCancel(this));
}

int ChoiceDialog::Choice() const { return m_box->currentIndex(); }

CBpmDlg::CBpmDlg(double initial, QWidget* parent) : QDialog(parent), m_edit(new QLineEdit(this)) {
  setWindowTitle(UiText("Dialog", "BPM 설정"));
  m_edit->setText(QString::number(initial));
  m_edit->selectAll();
  // By default the hooks are message boxes titled like the dialog. Being public members, callers
  // can swap them after construction.
  warn = [this](const QString& text) { QMessageBox::warning(this, windowTitle(), text); };
  confirm = [this](const QString& text) {
    return QMessageBox::question(this, windowTitle(), text) == QMessageBox::Yes;
  };
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_edit);
  layout->addWidget(OkCancel(this));
}

void CBpmDlg::accept() {
  bool ok = false;
  const double value = m_edit->text().trimmed().toDouble(&ok);
  if (!ok) {
    warn(UiText("Message", "Please enter a number."));
    m_edit->setFocus();
    return;
  }
  // Each case either returns to keep the dialog open or goes on to store the value. REMOVE stores
  // it only once confirmed.
  switch (CheckTempoEntry(value)) {
    case TempoEntry::OUT_OF_RANGE:
      warn(UiText("Message", "A tempo must be more than 0 and less than 1000."));
      m_edit->setFocus();
      m_edit->selectAll();
      return;
    case TempoEntry::REMOVE:
      if (!confirm(UiText("Message", "A tempo of 0 removes the tempo change at this place. Remove it?"))) {
        m_edit->setFocus();
        return;
      }
      break;
    case TempoEntry::CHANGE:
      break;
  }
  // The value is stored before QDialog::accept, so Value() holds it once exec returns Accepted.
  m_value = value;
  QDialog::accept();
}

ChoiceDialog* MakeBeatFractionDialog(QWidget* parent) {
  // The choice index maps to 1, 3/4, 1/2 and 1/4 in that order, with the first preselected.
  return new ChoiceDialog(UiText("Dialog", "선택된 Cell의 박자 설정"), {"1", "3/4", "1/2", "1/4"}, 0, parent);
}

ChoiceDialog* MakeVolumeDialog(int initialChoice, QWidget* parent) {
  // Choice 0 is volume 16, so index i stands for volume 16 - i.
  return new ChoiceDialog(UiText("Dialog", "음량 설정"), Numbers(16, 1), initialChoice, parent);
}

ChoiceDialog* MakePanDialog(int initialChoice, QWidget* parent) {
  // Index i stands for pan i + 1.
  return new ChoiceDialog(UiText("Dialog", "좌우 음 밸런스 설정"), Numbers(1, 15), initialChoice, parent);
}

std::optional<int> QtValuePrompter::AskChoice(ChoiceDialog* dialog) {
  // The prompter takes ownership and deletes the dialog on return, whether it was accepted or not.
  std::unique_ptr<ChoiceDialog> owned(dialog);
  if (owned->exec() != QDialog::Accepted) return std::nullopt;
  return owned->Choice();
}

std::optional<int> QtValuePrompter::AskBeatFraction() { return AskChoice(MakeBeatFractionDialog(m_parent)); }

std::optional<double> QtValuePrompter::AskTempo(double initial) {
  CBpmDlg dialog(initial, m_parent);
  // The tempo dialog lives on the stack for its one exec, and Cancel gives an empty optional.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.Value();
}

std::optional<int> QtValuePrompter::AskVolume(int initialChoice) {
  return AskChoice(MakeVolumeDialog(initialChoice, m_parent));
}

std::optional<int> QtValuePrompter::AskPan(int initialChoice) {
  return AskChoice(MakePanDialog(initialChoice, m_parent));
}
