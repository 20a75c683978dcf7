/*
 * Runs the import and the BMS export of OpenFormatCommands and reports their outcome through the
 * prompter and the status bar. Each command returns false with no message when cancelled, and
 * shows an error message when it failed. After a success it reports what it did. The constructor
 * gives the commands the owned progress window and the check list before any command runs.
 */
#include "ImportDialogs.h"

#include <QFileInfo>
#include <QStatusBar>

#include "ChartTools.h"
#include "EditorSession.h"
#include "MainFrame.h"
#include "ProgressWindow.h"
#include "Prompter.h"
#include "Translation.h"

namespace {
QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// A loss of the export as the interface says it: its code's wording, or its own English text.
QString LossText(const BmsChange& c) {
  // When the lookup gives back the code unchanged, the change's own message is used instead; a
  // count of 3 adds " (3 notes)".
  QString text = UiText("Finding", c.code);
  if (text == Text(c.code)) text = Text(c.message);
  if (c.count > 1) text += UiText("Message", " (%1 notes)").arg(c.count);
  return text;
}
}  // namespace

// m_commands is declared after m_progress, so it is built after it and destroyed before it, and
// never keeps a pointer to a progress window that is gone.
ImportDialogs::ImportDialogs(CMainFrame& frame, FileDialogPort& dialogs, Prompter& prompter, ChartTools& tools)
    : m_frame(frame),
      m_prompter(prompter),
      m_tools(tools),
      m_progress(std::make_unique<ProgressWindow>(&frame)),
      m_commands(frame.Session(), dialogs) {
  m_commands.SetProgress(m_progress.get());
  m_commands.SetCheckList(&tools);
}

ImportDialogs::~ImportDialogs() = default;

bool ImportDialogs::Import() {
  const ImportOutcome outcome = m_commands.Import();
  // A cancel is silent: only a real failure reaches the error message below.
  if (outcome.cancelled) return false;
  if (!outcome.imported) {
    m_prompter.ShowMessage(UiText("Message", "Cannot import the charts: %1.").arg(Text(outcome.error)).toStdString(),
                           "Import", MessageIcon::Error);
    return false;
  }
  SayImported(outcome);
  return true;
}

void ImportDialogs::SayImported(const ImportOutcome& outcome) {
  // The new chart's own findings above the import's changes.
  m_tools.CheckChart();
  QStringList sources;
  // Only the file names of the sources are listed, not their folders.
  for (const std::string& s : outcome.sources) sources << QFileInfo(Text(s)).fileName();
  m_frame.statusBar()->showMessage(
      UiText("Message", "Imported %1 notes from %2: %3 changes are listed in the check list.")
          .arg(outcome.notes)
          .arg(sources.join(QStringLiteral(", ")))
          .arg(outcome.changes.size()));
  // The two warnings are collected so that they share one message, separated by a blank line; when
  // both lists are empty no message appears.
  QStringList warnings;
  if (!outcome.samplesNotTaken.empty()) {
    QStringList names;
    for (const std::string& s : outcome.samplesNotTaken) names << Text(s);
    warnings << UiText("Message", "%1 samples could not be loaded; their notes stay and play nothing:\n%2")
                    .arg(outcome.samplesNotTaken.size())
                    .arg(names.join('\n'));
  }
  if (!outcome.silenceNotWritten.empty())
    warnings << UiText("Message",
                       "The silent sample could not be written beside the chart (%1); the sound library keeps it.")
                    .arg(Text(outcome.silenceNotWritten));
  if (!warnings.isEmpty())
    m_prompter.ShowMessage(warnings.join(QStringLiteral("\n\n")).toStdString(), "Import", MessageIcon::Warning);
}

bool ImportDialogs::ExportBms() {
  const ExportOutcome outcome = m_commands.ExportBms();
  if (outcome.cancelled) return false;
  if (!outcome.exported) {
    m_prompter.ShowMessage(
        UiText("Message", "Cannot export the chart as BMS: %1.").arg(Text(outcome.error)).toStdString(),
        "Export BMS", MessageIcon::Error);
    return false;
  }
  QString text = UiText("Message", "Wrote %1 files into %2.").arg(outcome.written.size()).arg(Text(outcome.folder));
  // The losses follow the count of written files, one line each, e.g. "Wrote 4 files into …" and
  // then "- " plus each loss's text.
  if (!outcome.losses.empty()) {
    text += QStringLiteral("\n\n") + UiText("Message", "BMS cannot hold:");
    for (const BmsChange& c : outcome.losses) text += QStringLiteral("\n- ") + LossText(c);
  }
  m_prompter.ShowMessage(text.toStdString(), "Export BMS", MessageIcon::Information);
  return true;
}
