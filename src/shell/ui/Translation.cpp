/*
 * Wraps Qt's translation. UiText looks up UTF-8 texts in a context, and UiMenuText translates only
 * the part of a menu text before its tab. InterfaceTranslation installs one language's
 * translators, removing the earlier ones first so each Apply replaces the last.
 */
#include "Translation.h"

#include <QCoreApplication>
#include <QLocale>

QString UiText(const char* context, const char* utf8) {
  // A null or empty text gives an empty string without a lookup.
  if (!utf8 || !*utf8) return QString();
  return QCoreApplication::translate(context, utf8);
}

QString UiText(const char* context, const std::string& utf8) { return UiText(context, utf8.c_str()); }

QString UiMenuText(const std::string& textWithHint) {
  const size_t tab = textWithHint.find('\t');
  if (tab == std::string::npos) return UiText("Menu", textWithHint);
  // The hint keeps its leading tab, so "Open\tCtrl+O" becomes the translation of "Open" followed
  // by "\tCtrl+O".
  return UiText("Menu", textWithHint.substr(0, tab)) + QString::fromStdString(textWithHint.substr(tab));
}

QString InterfaceLanguage(const QString& setting) {
  if (!setting.isEmpty()) return setting;
  const QStringList preferred = QLocale::system().uiLanguages();
  const QString first = preferred.isEmpty() ? QString() : preferred.first();
  // Only the first preferred language counts, and any language tag starting with "ko" gives
  // Korean.
  return first.startsWith(QStringLiteral("ko")) ? QStringLiteral("ko") : QStringLiteral("en");
}

InterfaceTranslation::~InterfaceTranslation() { Remove(); }

void InterfaceTranslation::Remove() {
  QCoreApplication::removeTranslator(&m_own);
  QCoreApplication::removeTranslator(&m_toolkit);
}

bool InterfaceTranslation::Apply(const QString& language) {
  Remove();
  const bool korean = language == QStringLiteral("ko");
  // The old translators are already removed, so a failed load leaves none of this object's
  // translators installed.
  if (!m_own.load(QString::fromUtf8(korean ? KOREAN_TRANSLATION : ENGLISH_TRANSLATION))) return false;
  QCoreApplication::installTranslator(&m_own);
  if (!korean) return true;  // the toolkit's own texts are English
  if (!m_toolkit.load(QString::fromUtf8(TOOLKIT_KOREAN_TRANSLATION))) return false;
  QCoreApplication::installTranslator(&m_toolkit);
  return true;
}
