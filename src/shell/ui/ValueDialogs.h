#pragma once
// The four small value dialogs of the chart (beat fraction, tempo, volume, pan) and the
// ValuePrompter that shows them modally.

#include <QDialog>
#include <QPointer>
#include <functional>

#include "ValuePrompter.h"

class QComboBox;
class QLineEdit;

// A modal dialog with one drop list, OK and Cancel (the beat-fraction, volume and pan dialogs).
// It is wide enough for its whole caption.
class ChoiceDialog : public QDialog {
  Q_OBJECT
 public:
  ChoiceDialog(const QString& caption, const QStringList& items, int initial, QWidget* parent);
  int Choice() const;
  QComboBox* Box() const { return m_box; }

 private:
  QComboBox* m_box;
};

// "BPM 설정": one edit box for a decimal number. OK with text that is no number, or with a
// tempo the chart cannot keep (CheckTempoEntry), says so and keeps the dialog open; OK with 0
// asks first, since it removes the tempo change at that tick.
class CBpmDlg : public QDialog {
  Q_OBJECT
 public:
  CBpmDlg(double initial, QWidget* parent);
  double Value() const { return m_value; }
  QLineEdit* Edit() const { return m_edit; }
  void accept() override;

  // How the dialog tells and asks (message boxes; tests answer instead).
  std::function<void(const QString&)> warn;
  std::function<bool(const QString&)> confirm;

 private:
  QLineEdit* m_edit;
  double m_value = 0.0;
};

ChoiceDialog* MakeBeatFractionDialog(QWidget* parent);               // CBeatFractionDlg
ChoiceDialog* MakeVolumeDialog(int initialChoice, QWidget* parent);  // CVolumeDlg
ChoiceDialog* MakePanDialog(int initialChoice, QWidget* parent);     // CPanDlg

class QtValuePrompter : public ValuePrompter {
 public:
  explicit QtValuePrompter(QWidget* parent) : m_parent(parent) {}
  std::optional<int> AskBeatFraction() override;
  std::optional<double> AskTempo(double initial) override;
  std::optional<int> AskVolume(int initialChoice) override;
  std::optional<int> AskPan(int initialChoice) override;

 private:
  std::optional<int> AskChoice(ChoiceDialog* dialog);
  QPointer<QWidget> m_parent;
};
