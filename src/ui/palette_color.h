#pragma once
// Palette colour n as a Qt colour, for everything the windows draw.
#include <QColor>

#include "common/palette.h"

namespace velqor {

inline QColor PaletteQColor(int n) {
  const Rgb c = PaletteColor(n);
  return QColor(c.r, c.g, c.b);
}

}  // namespace velqor
