#pragma once
// The language the windows speak: Italian (the texts as written in the code) or English
// (the catalogue velqor_en). Chosen by --lang it|en, else by the installation record's
// "Language" item, else by the system's locale; Qt's own texts follow the same choice.
#include <QLocale>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"

class QTranslator;

namespace velqor {

enum class Language { Italian, English };

// "it" or "en"; anything else is no choice.
std::optional<Language> LanguageFromCode(const QString& code);
// The value of "--lang CODE" among the program's arguments; none when not given.
std::optional<Language> LanguageFromArguments(int argc, char** argv);
// The record's item as the port finder writes it, "Language = italian" or
// "Language = english" (the word in any case); none for anything else.
std::optional<Language> LanguageFromRecordItem(const std::string& item);
// The "Language" item of the installation record at `record`; none when the record is
// missing, shorter, or names another language.
std::optional<Language> RecordedLanguage(const std::filesystem::path& record);
// The record's item for `language`, as the port finder writes it: "Language = italian".
std::string LanguageRecordItem(Language language);
// The menu's choice, kept for the next start: the record's "Language" item becomes the
// one of `language`, its other items as they were (a missing or short record is written
// whole, with the port test still to run).
FileResult RecordLanguage(const std::filesystem::path& record, Language language);
// English for an English locale; Italian, the suite's own language, for any other.
Language LanguageFromLocale(const QLocale& locale);

// The first choice that says something, in that order.
Language ChooseLanguage(std::optional<Language> asked, std::optional<Language> recorded,
                        const QLocale& system = QLocale::system());

// Installs the suite's catalogue and Qt's own for `language` on the application; the
// translators installed, owned by the application (none for Italian without Qt's
// Italian catalogue). Texts made before the call keep their language.
std::vector<QTranslator*> InstallLanguage(Language language);
// The language the last InstallLanguage gave the windows; Italian before any.
Language InstalledLanguage();

}  // namespace velqor
