#pragma once
// The interface language. The editor's own texts (the command table's menus, the messages of
// the command layer) are its source language; an English translation is built into the program
// as a resource. Texts that come from the toolkit-free layers as UTF-8 are translated where they
// become Qt strings, under fixed contexts: "Menu" for menu titles, menu items, status prompts and
// tool tips, "Message" for message texts and captions and the progress window, "Dialog" for the
// captions and labels of the editor's dialogs.

#include <QString>
#include <string>

class QTranslator;

// The translation of a UTF-8 text in a context, or the text itself when there is none.
QString UiText(const char* context, const char* utf8);
QString UiText(const char* context, const std::string& utf8);

// The language a setting stands for: "" follows the system (Korean systems get the source
// texts, every other system English), otherwise the setting itself ("en", "ko").
QString InterfaceLanguage(const QString& setting);

// Loads the translation of `language` into `translator` and installs it on the application,
// or removes it for the source language. False when the translation is not built in.
bool ApplyInterfaceLanguage(QTranslator& translator, const QString& language);

// The resource holding the English translation.
inline constexpr const char* ENGLISH_TRANSLATION = ":/i18n/beatdesk_en.qm";
