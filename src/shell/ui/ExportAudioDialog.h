#pragma once
// File > "Export audio…": a dialog asks for the level, the range (the whole level, the selected
// cells, the cells in view) and whether to normalise the mix to -1 dBFS; then a file, a progress
// window whose Cancel leaves no file behind, and a message that says where the file went and,
// when the mix clipped, how often and where first. The mix is the command-line tool's render.

#include <QDialog>
#include <optional>

class CMainFrame;
class FileDialogPort;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QRadioButton;

enum class AudioRange { WHOLE_LEVEL, SELECTION, CELLS_IN_VIEW };

class ExportAudioDialog : public QDialog {
  Q_OBJECT
 public:
  // Starts at `level`; the selection's choice is offered only when `hasSelection`.
  ExportAudioDialog(int level, bool hasSelection, QWidget* parent);
  int Level() const;
  AudioRange Range() const;
  bool Normalise() const;
  // For tests and the screenshots: the widgets.
  QComboBox* LevelBox() const { return m_level; }
  QRadioButton* RangeButton(AudioRange range) const;
  QCheckBox* NormaliseBox() const { return m_normalise; }

 private:
  QComboBox* m_level;
  QButtonGroup* m_range;
  QCheckBox* m_normalise;
};

// The whole command: the dialog, the file, the render and the message. False when it was
// cancelled or failed (the prompter has said why).
bool ExportAudio(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter);
