#pragma once
// A file reading's failure (common/item_file.h) in the user's language, for the boxes
// that tell why a file cannot be read or where it is damaged.
#include <QString>

#include "common/item_file.h"

namespace velqor {

QString ReadErrorWords(const ReadError& error);

}  // namespace velqor
