#pragma once
// Texts between the windows (Unicode) and the suite's files (Windows-1252 bytes), and
// typed file names as the file system spells them.
#include <QFile>
#include <QString>
#include <string>

#include "common/one_line_text.h"
#include "common/text_encoding.h"

namespace velqor {

// A text typed in a window, as the files store it.
inline std::string FileText(const QString& text) { return Cp1252FromUtf8(text.toStdString()); }

// A text read from a file, as a window shows it.
inline QString ShownText(const std::string& fileText) { return QString::fromStdString(Utf8FromCp1252(fileText)); }

// A typed file name as the file system spells it (UTF-8 here, the system's code page on
// Windows), so "Citta'" with its accent is the name the file dialog and other programs
// show, never narrowed to one byte a character.
inline std::string NameOnDisk(const QString& name) { return QFile::encodeName(name).toStdString(); }

// A file name (or a text read from a file) as a message names it: on one line, its
// control characters escaped (see OneLineText).
inline QString OneLineName(const QString& name) { return QString::fromStdString(OneLineText(name.toStdString())); }

}  // namespace velqor
