#include "Translation.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

QString UiText(const char* context, const char* utf8) {
  if (!utf8 || !*utf8) return QString();
  return QCoreApplication::translate(context, utf8);
}

QString UiText(const char* context, const std::string& utf8) { return UiText(context, utf8.c_str()); }

QString InterfaceLanguage(const QString& setting) {
  if (!setting.isEmpty()) return setting;
  const QStringList preferred = QLocale::system().uiLanguages();
  const QString first = preferred.isEmpty() ? QString() : preferred.first();
  return first.startsWith(QStringLiteral("ko")) ? QStringLiteral("ko") : QStringLiteral("en");
}

bool ApplyInterfaceLanguage(QTranslator& translator, const QString& language) {
  QCoreApplication::removeTranslator(&translator);
  if (language != QStringLiteral("en")) return true;  // the source texts
  if (!translator.load(QString::fromUtf8(ENGLISH_TRANSLATION))) return false;
  QCoreApplication::installTranslator(&translator);
  return true;
}
