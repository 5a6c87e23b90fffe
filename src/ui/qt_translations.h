#pragma once
// Qt's own texts in the suite's language: the standard buttons of the boxes ("Sì",
// "No", "Annulla"), the file dialog ("Apri", "Nome file"...). Texts the suite writes
// itself are not touched, nor are numbers or dates.
#include <QStringList>

class QTranslator;

namespace velqor {

QStringList QtTranslationFolders();

// Installs Qt's Italian catalogue (qtbase_it.qm) on the application, from the first
// of `folders` that holds it; by default Qt's own translations folder, then a
// "translations" folder beside the program. Without the catalogue nothing changes
// (Qt's English) and the answer is null; otherwise the translator, owned by the
// application.
QTranslator* InstallQtItalian(const QStringList& folders = QtTranslationFolders());

}  // namespace velqor
