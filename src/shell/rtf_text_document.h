#pragma once
// Puts a read rich text document into a Qt text document, formats included.
#include "shell/rtf_reader.h"

class QTextDocument;

namespace velqor {

void FillTextDocument(const RtfDocument& rtf, QTextDocument* document);

}  // namespace velqor
