/*
 * Tries the folders in order with a single translator object and installs the first qtbase_it
 * catalogue that loads.
 */
#include "ui/qt_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace velqor {

QStringList QtTranslationFolders() {
  return {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QDir(QCoreApplication::applicationDirPath()).filePath("translations")};
}

QTranslator* InstallQtItalian(const QStringList& folders) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  auto* translator = new QTranslator(app);
  for (const QString& folder : folders) {
    if (translator->load("qtbase_it", folder) && QCoreApplication::installTranslator(translator)) return translator;
  }
  // No folder gave a catalogue, so the translator goes now instead of staying with the application
  // until it ends.
  delete translator;
  return nullptr;
}

}  // namespace velqor
