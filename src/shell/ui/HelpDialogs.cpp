/*
 * Finds the manual page under the data folder and opens it with the desktop's handler for local
 * files, or warns when it cannot. It also builds the About box in rich text with the version, the
 * licence and a link to the project address.
 */
#include "HelpDialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "ImageSetCache.h"
#include "ToolIcons.h"
#include "Translation.h"

// Empty when the data folder is unknown or the page is not a regular file, so callers only test
// isEmpty. A data folder "/opt/x" gives "/opt/x/help/manual.html".
QString UserManualPath() {
  const std::string data = DataFolder();
  if (data.empty()) return {};
  const QString page = QString::fromStdString(data) + QStringLiteral("/help/manual.html");
  return QFileInfo(page).isFile() ? page : QString();
}

void OpenUserManual(QWidget* parent) {
  const QString page = UserManualPath();
  // Returns early only when the page exists and the desktop opened it; the warning's text tells a
  // missing page from a page nothing could show.
  if (!page.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(page))) return;
  QMessageBox::warning(parent, UiText("Dialog", "User manual"),
                       page.isEmpty() ? UiText("Message", "The user manual is not installed with this copy of BeatDesk.")
                                      : UiText("Message", "No program to show %1 was found.").arg(page));
}

QMessageBox* MakeAboutBox(QWidget* parent) {
  auto* box = new QMessageBox(parent);
  box->setWindowTitle(UiText("Dialog", "BeatDesk 정보"));
  box->setIconPixmap(AppIcon().pixmap(48, 48));
  box->setTextFormat(Qt::RichText);
  box->setText(QStringLiteral("<b>BeatDesk %1</b>").arg(QString::fromUtf8(BEATDESK_VERSION_TEXT)));
  const QString address = QString::fromUtf8(BEATDESK_ADDRESS);
  // The address is HTML-escaped for both the link target and its text, because the box shows rich
  // text.
  box->setInformativeText(UiText("Dialog", "Note chart editor for the Tarvo rhythm game.") + QStringLiteral("<br><br>") +
                          UiText("Dialog", "Released under the %1 licence.").arg(QString::fromUtf8(BEATDESK_LICENCE)) +
                          QStringLiteral("<br><a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()));
  box->setStandardButtons(QMessageBox::Ok);
  return box;
}
