/*
 * Works out which language the windows speak and puts it in force. The arguments, the installation
 * record and the locale are each read on their own, the first two giving nothing when they name no
 * known language, and ChooseLanguage takes the first answer in that order. InstallLanguage then
 * loads the catalogues and keeps the outcome in `installed`, which can differ from the language
 * asked for.
 */
#include "ui/suite_language.h"

#include <QCoreApplication>
#include <QTranslator>
#include <cstring>

#include "device/installation_record.h"
#include "ui/qt_translations.h"

namespace velqor {
namespace {
Language installed = Language::Italian;  // what the windows made from now on speak
}  // namespace

std::optional<Language> LanguageFromCode(const QString& code) {
  if (code == "it") return Language::Italian;
  if (code == "en") return Language::English;
  return std::nullopt;
}

std::optional<Language> LanguageFromArguments(int argc, char** argv) {
  // Stopping one short of argc keeps argv[i + 1] a real argument, so a closing --lang without a
  // code is ignored. The first --lang followed by a word decides alone: if its code is unknown the
  // answer is none, even with another --lang later.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--lang") == 0) return LanguageFromCode(QString::fromLocal8Bit(argv[i + 1]));
  return std::nullopt;
}

std::optional<Language> LanguageFromRecordItem(const std::string& item) {
  const QString text = QString::fromStdString(item);
  // For example " LANGUAGE = English " is split at the sign and trimmed into "LANGUAGE" and
  // "english".
  const int equals = text.indexOf('=');
  if (equals < 0 || text.left(equals).trimmed().compare("Language", Qt::CaseInsensitive) != 0) return std::nullopt;
  const QString word = text.mid(equals + 1).trimmed().toLower();
  if (word == "italian") return Language::Italian;
  if (word == "english") return Language::English;
  return std::nullopt;
}

std::optional<Language> RecordedLanguage(const std::filesystem::path& record) {
  const RecordReading reading = ReadInstallationRecord(record, 5);
  if (reading.itemsRead < 5) return std::nullopt;
  return LanguageFromRecordItem(reading.record.language);
}

std::string LanguageRecordItem(Language language) {
  return language == Language::English ? "Language = english" : "Language = italian";
}

FileResult RecordLanguage(const std::filesystem::path& record, Language language) {
  RecordReading reading = ReadInstallationRecord(record, 5);
  reading.record.language = LanguageRecordItem(language);
  return WriteInstallationRecord(record, reading.record);
}

Language LanguageFromLocale(const QLocale& locale) {
  return locale.language() == QLocale::English ? Language::English : Language::Italian;
}

Language ChooseLanguage(std::optional<Language> asked, std::optional<Language> recorded, const QLocale& system) {
  if (asked) return *asked;
  if (recorded) return *recorded;
  return LanguageFromLocale(system);
}

Language InstalledLanguage() { return installed; }

std::vector<QTranslator*> InstallLanguage(Language language) {
  // Set back first, so that each way out without an installed English catalogue leaves Italian as
  // the answer.
  installed = Language::Italian;
  std::vector<QTranslator*> translators;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return translators;
  if (language == Language::Italian) {
    if (QTranslator* qt = InstallQtItalian()) translators.push_back(qt);
    return translators;
  }
  // Qt's own texts are written in English: only the suite's catalogue is needed.
  auto* suite = new QTranslator(app);
  if (suite->load(":/i18n/velqor_en.qm") && QCoreApplication::installTranslator(suite)) {
    translators.push_back(suite);
    installed = Language::English;
  } else {
    qWarning("velqor: the English catalogue is missing; the windows stay in Italian");
    delete suite;
  }
  return translators;
}

}  // namespace velqor
