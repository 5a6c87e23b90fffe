#pragma once
// Texts between the windows (Unicode) and the suite's files (Windows-1252 bytes).
#include <QString>
#include <string>

#include "common/text_encoding.h"

namespace velqor {

// A text typed in a window, as the files store it.
inline std::string FileText(const QString& text) { return Cp1252FromUtf8(text.toStdString()); }

// A text read from a file, as a window shows it.
inline QString ShownText(const std::string& fileText) { return QString::fromStdString(Utf8FromCp1252(fileText)); }

}  // namespace velqor
