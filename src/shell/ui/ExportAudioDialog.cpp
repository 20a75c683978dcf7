/*
 * Carries out the audio export command from start to finish. ExportAudioDialog collects the level,
 * the range and the normalise choice. ExportAudio then asks for a path, turns the range into a
 * span of cells, and runs ExportLevelAudio on a copy of the chart. The render's progress callback
 * pumps events and reports a cancel. Outcome builds the closing message. Every early exit returns
 * false: the dialog is dismissed, no path is chosen, the render is cancelled, or it fails.
 */
#include "ExportAudioDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "AudioExport.h"
#include "CBeatDeskView.h"
#include "ChartWidget.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "PassageRange.h"
#include "Prompter.h"
#include "SampleView.h"
#include "ShellPorts.h"
#include "Translation.h"

ExportAudioDialog::ExportAudioDialog(int level, bool hasSelection, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("exportAudioDialog"));
  setWindowTitle(UiText("Dialog", "Export audio"));
  auto* form = new QFormLayout;
  m_level = new QComboBox;
  for (const char* name : LEVEL_NAMES) m_level->addItem(UiText("Dialog", name));
  // A level outside the valid range selects the first or last entry instead.
  m_level->setCurrentIndex(std::clamp(level, 0, LEVEL_COUNT - 1));
  form->addRow(UiText("Dialog", "Level"), m_level);
  auto* ranges = new QVBoxLayout;
  m_range = new QButtonGroup(this);
  const std::pair<AudioRange, const char*> choices[] = {{AudioRange::WHOLE_LEVEL, "Whole level"},
                                                        {AudioRange::SELECTION, "Selected cells"},
                                                        {AudioRange::CELLS_IN_VIEW, "Cells in view"}};
  for (const auto& [range, text] : choices) {
    auto* button = new QRadioButton(UiText("Dialog", text));
    // Each button's id is the enum's value, so Range() can cast checkedId() straight back.
    m_range->addButton(button, static_cast<int>(range));
    ranges->addWidget(button);
  }
  RangeButton(AudioRange::SELECTION)->setEnabled(hasSelection);
  // Exactly one button starts checked: the selection when there is one, otherwise the whole level.
  RangeButton(hasSelection ? AudioRange::SELECTION : AudioRange::WHOLE_LEVEL)->setChecked(true);
  form->addRow(UiText("Dialog", "Range"), ranges);
  m_normalise = new QCheckBox(UiText("Dialog", "Normalise to -1 dBFS"));
  // The empty label keeps the check box in the form's field column.
  form->addRow(QString(), m_normalise);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(UiText("Dialog", "Export…"));
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
}

int ExportAudioDialog::Level() const { return m_level->currentIndex(); }
AudioRange ExportAudioDialog::Range() const { return static_cast<AudioRange>(m_range->checkedId()); }
bool ExportAudioDialog::Normalise() const { return m_normalise->isChecked(); }
QRadioButton* ExportAudioDialog::RangeButton(AudioRange range) const {
  return qobject_cast<QRadioButton*>(m_range->button(static_cast<int>(range)));
}

namespace {
// What the message says of a mix written: where, how long, and how often it clipped.
QString Outcome(const std::string& path, const AudioExport& e, bool normalised) {
  QString text = UiText("Dialog", "The audio was written to %1 (%2 s).")
                     .arg(QString::fromStdString(path))
                     .arg(QLocale().toString(e.result.Seconds(), 'f', 1));
  // The gain line appears only when the mix was normalised and the gain is not 1. The value is
  // 20·log10(gain); for example, a gain of 0.5 reads -6.0 dB.
  if (normalised && e.gain != 1.0)
    text += QStringLiteral("\n") + UiText("Dialog", "Normalised to -1 dBFS (gain %1 dB).")
                                       .arg(QLocale().toString(20.0 * std::log10(e.gain), 'f', 1));
  // The percentage is clipped over frames: 441 of 44100 gives 1.00. max(frames, 1) keeps the
  // division defined for an empty mix.
  if (e.result.clipped > 0)
    text += QStringLiteral("\n\n") +
            UiText("Dialog", "The mix clips in %1 of %2 frames (%3 %), first in cell %4. Lower the volumes, or "
                             "export it normalised.")
                .arg(QLocale().toString(static_cast<qlonglong>(e.result.clipped)))
                .arg(QLocale().toString(static_cast<qlonglong>(e.result.frames)))
                .arg(QLocale().toString(100.0 * static_cast<double>(e.result.clipped) /
                                            static_cast<double>(std::max<int64_t>(e.result.frames, 1)),
                                        'f', 2))
                .arg(e.firstClipCell);
  return text;
}
}  // namespace

bool ExportAudio(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter) {
  const CBeatDeskView& view = frame.Chart().View();
  // The selection is read before the dialog, so the dialog offers that choice only when a
  // selection exists.
  const std::optional<CellRange> selected = SelectedCells(view);
  ExportAudioDialog dialog(frame.Doc().m_nLevel, selected.has_value(), &frame);
  if (dialog.exec() != QDialog::Accepted) return false;

  FileDialogRequest request;
  request.filter = "WAV files (*.wav)|*.wav|";
  request.defaultExtension = "wav";
  request.initialName = "*.wav";
  request.promptOverwrite = true;
  request.title = "Export audio";
  const std::optional<std::string> path = dialogs.AskSaveFile(request);
  if (!path) return false;

  RenderRequest render;
  render.level = dialog.Level();
  // For the whole level, fromCell and toCell keep RenderRequest's defaults.
  if (dialog.Range() != AudioRange::WHOLE_LEVEL) {
    // The selection is used only when it was chosen and exists; the cells-in-view choice takes the
    // span CellsInView reports.
    const CellRange cells = dialog.Range() == AudioRange::SELECTION && selected ? *selected : CellsInView(view);
    render.fromCell = cells.first;
    render.toCell = cells.last;
  }
  // Progress is set to done*999, which stays below the maximum of 1000, so the dialog's reset at
  // its maximum never fires during the render; reset() closes it afterwards.
  QProgressDialog progress(UiText("Dialog", "Mixing the level…"), UiText("Message", "Cancel"), 0, 1000, &frame);
  progress.setWindowTitle(UiText("Dialog", "Export audio"));
  progress.setWindowModality(Qt::WindowModal);
  // The window appears only if the render is expected to last longer than 300 ms.
  progress.setMinimumDuration(300);
  const Chart chart = frame.Doc().GetChart();  // a copy (records shared): the render reads it alone
  AudioExport exported;
  std::string error;
  const bool written = ExportLevelAudio(chart, CatalogueSampleView(frame.Session().Samples()), render,
                                        dialog.Normalise(), *path, exported, error, [&progress](double done) {
                                          progress.setValue(static_cast<int>(done * 999));
                                          // Pumping events here is what lets the Cancel button be
                                          // pressed while the render runs; returning false asks
                                          // the render to stop.
                                          QApplication::processEvents();
                                          return !progress.wasCanceled();
                                        });
  progress.reset();
  // A cancel is recognised by its error text and ends silently, with no message.
  if (!written && error == RENDER_CANCELLED) return false;  // nothing was written
  if (!written) {
    const QString text = UiText("Message", "Cannot export the audio to %1: %2.")
                             .arg(QString::fromStdString(*path), QString::fromStdString(error));
    prompter.ShowMessage(text.toStdString(), "Error", MessageIcon::Error);
    return false;
  }
  // The icon becomes a warning whenever any frame clipped.
  prompter.ShowMessage(Outcome(*path, exported, dialog.Normalise()).toStdString(), "Export audio",
                       exported.result.clipped > 0 ? MessageIcon::Warning : MessageIcon::Information);
  return true;
}
