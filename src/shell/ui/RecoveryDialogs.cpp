/*
 * Both recovery dialogs are built on one helper that lists chart copies, one CopyLine per row.
 * ChooseRecovery collects the copies to discard as the user removes them. It ends on Restore, on
 * Later, or when no rows are left, and returns the restore choice together with the discards.
 * ChooseEarlierVersion returns the chosen copy's index, or nothing when the dialog is cancelled or
 * nothing is selected.
 */
#include "RecoveryDialogs.h"

#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "RecentFiles.h"
#include "Translation.h"

namespace {
// A dialog with a list of copies, one selected, and the buttons the caller adds.
struct CopyListDialog {
  QDialog dialog;
  // The list and button box are added to the dialog's layout, so the dialog owns them and they are
  // destroyed with it.
  QListWidget* list;
  QDialogButtonBox* buttons;

  CopyListDialog(QWidget* parent, const QString& title, const QString& text,
                 const std::vector<ChartCopyInfo>& copies, bool withPath)
      : dialog(parent) {
    dialog.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    layout->addWidget(label);
    list = new QListWidget;
    // Copies of charts with the same file name show their folders.
    QStringList paths;
    for (const ChartCopyInfo& copy : copies) paths << QString::fromStdString(copy.originalPath);
    // The folders are computed over all original paths at once, so two copies of charts named
    // alike both show their folders.
    const QStringList folders = SharedNameFolders(paths);
    for (size_t i = 0; i < copies.size(); ++i) {
      auto* item = new QListWidgetItem(CopyLine(copies[i], withPath, folders[static_cast<int>(i)]), list);
      // The row stores the copy's index in the vector, not its row number, because Discard deletes
      // rows and the later rows shift up.
      item->setData(Qt::UserRole, static_cast<qulonglong>(i));
    }
    // With an empty copies vector no row exists, so Selected returns nothing.
    list->setCurrentRow(0);
    list->setMinimumWidth(520);
    layout->addWidget(list);
    buttons = new QDialogButtonBox;
    layout->addWidget(buttons);
  }
  std::optional<size_t> Selected() const {
    const QListWidgetItem* item = list->currentItem();
    if (!item) return std::nullopt;
    return static_cast<size_t>(item->data(Qt::UserRole).toULongLong());
  }
};
}  // namespace

QString CopyLine(const ChartCopyInfo& copy, bool withPath, const QString& folder) {
  const QString when =
      QLocale().toString(QDateTime::fromMSecsSinceEpoch(copy.time), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // notes holds the note counts of three levels, shown in order.
  QString line = UiText("Dialog", "%1 — %2 — notes %3 / %4 / %5")
                     .arg(NameWithFolder(QString::fromStdString(copy.DisplayName()), folder), when)
                     .arg(copy.notes[0])
                     .arg(copy.notes[1])
                     .arg(copy.notes[2]);
  // The start-up list shows the original path, or "never saved" for a chart that has none; the
  // earlier-versions list shows the size in locale units instead.
  if (withPath)
    line += QStringLiteral(" — ") + (copy.originalPath.empty() ? UiText("Dialog", "never saved")
                                                               : QString::fromStdString(copy.originalPath));
  else
    line += QStringLiteral(" — %1").arg(QLocale().formattedDataSize(static_cast<qint64>(copy.size)));
  return line;
}

RecoveryChooser::Decision QtRecoveryChooser::ChooseRecovery(const std::vector<ChartCopyInfo>& copies) {
  Decision decision;
  CopyListDialog d(
      m_parent, UiText("Dialog", "Recover work"),
      UiText("Dialog", "BeatDesk did not close cleanly and kept these charts. Restore opens one as a "
                       "modified chart with its own path; Discard removes a copy; Later keeps them."),
      copies, true);
  QPushButton* restore = d.buttons->addButton(UiText("Dialog", "Restore"), QDialogButtonBox::AcceptRole);
  QPushButton* discard = d.buttons->addButton(UiText("Dialog", "Discard"), QDialogButtonBox::DestructiveRole);
  d.buttons->addButton(UiText("Dialog", "Later"), QDialogButtonBox::RejectRole);
  // Restore accepts only when a row is selected; otherwise decision.restore stays empty and the
  // dialog stays open.
  QObject::connect(restore, &QPushButton::clicked, &d.dialog, [&] {
    decision.restore = d.Selected();
    if (decision.restore) d.dialog.accept();
  });
  // Deleting the row means a copy can't be discarded twice. When the last row goes, the dialog
  // closes as Later would, and the discards so far are still returned.
  QObject::connect(discard, &QPushButton::clicked, &d.dialog, [&] {
    const auto selected = d.Selected();
    if (!selected) return;
    decision.discard.push_back(*selected);
    delete d.list->currentItem();
    if (d.list->count() == 0) d.dialog.reject();
  });
  QObject::connect(d.buttons, &QDialogButtonBox::rejected, &d.dialog, &QDialog::reject);
  d.dialog.exec();
  return decision;
}

std::optional<size_t> QtRecoveryChooser::ChooseEarlierVersion(const std::vector<ChartCopyInfo>& versions) {
  CopyListDialog d(
      m_parent, UiText("Dialog", "Earlier versions"),
      UiText("Dialog", "Versions this chart had before its last saves. The one opened is a modified "
                       "chart: nothing is overwritten until you save it."),
      versions, false);
  d.buttons->addButton(UiText("Dialog", "Open"), QDialogButtonBox::AcceptRole);
  d.buttons->addButton(QDialogButtonBox::Cancel);
  QObject::connect(d.buttons, &QDialogButtonBox::accepted, &d.dialog, &QDialog::accept);
  QObject::connect(d.buttons, &QDialogButtonBox::rejected, &d.dialog, &QDialog::reject);
  // A double click accepts with the clicked row current, so Selected returns that row's copy.
  QObject::connect(d.list, &QListWidget::itemDoubleClicked, &d.dialog, &QDialog::accept);
  // A cancelled dialog returns nothing, even when a row is selected.
  if (d.dialog.exec() != QDialog::Accepted) return std::nullopt;
  return d.Selected();
}
