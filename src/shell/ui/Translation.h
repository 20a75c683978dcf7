#pragma once
// The interface language. The editor's texts come in two kinds: the system's own (Korean menus
// and dialogs, the English status prompts and messages it has always shown) and the texts added
// since (in plain English). Each mode shows one language:
// - English: beatdesk_en.qm gives the system's Korean texts and odd English prompts their English
//   wording; the added texts are English already.
// - Korean: beatdesk_ko.qm gives every added text its Korean wording and lists the system's own
//   Latin texts as kept; the toolkit's own buttons and dialogs use Qt's Korean translation.
// Both files are built into the program as resources, so the language never depends on what
// else is installed.
//
// Texts that come from the toolkit-free layers as UTF-8 are translated where they become Qt
// strings, under fixed contexts: "Menu" for menu titles, menu items, status prompts and tool
// tips, "Message" for message texts and captions and the progress window, "Dialog" for the
// captions and labels of the editor's dialogs and panes, "Finding" for the chart check's codes.

#include <QString>
#include <QTranslator>
#include <string>

// The translation of a UTF-8 text in a context, or the text itself when there is none.
QString UiText(const char* context, const char* utf8);
QString UiText(const char* context, const std::string& utf8);
// A menu text with its accelerator hint after a tab: the text translated, the hint kept.
QString UiMenuText(const std::string& textWithHint);

// The language a setting stands for: "" follows the system (Korean systems get the source
// texts, every other system English), otherwise the setting itself ("en", "ko").
QString InterfaceLanguage(const QString& setting);

// The translations installed on the application for one language at a time.
class InterfaceTranslation {
 public:
  InterfaceTranslation() = default;
  ~InterfaceTranslation();
  InterfaceTranslation(const InterfaceTranslation&) = delete;
  InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;
  // Installs the translations of `language` ("en" or "ko") in place of the ones before. False
  // when one of them is not built in (the other language's texts would show).
  bool Apply(const QString& language);

 private:
  void Remove();
  QTranslator m_own;
  QTranslator m_toolkit;
};

// The resources holding the translations.
inline constexpr const char* ENGLISH_TRANSLATION = ":/i18n/beatdesk_en.qm";
inline constexpr const char* KOREAN_TRANSLATION = ":/i18n/beatdesk_ko.qm";
inline constexpr const char* TOOLKIT_KOREAN_TRANSLATION = ":/i18n/qtbase_ko.qm";
