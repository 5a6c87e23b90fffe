#pragma once
// Lines of text printed whole inside a drawing surface: in a smaller size of the
// surface's font when the lines, at its own size, would run past its edges.
#include <QStringList>

namespace velqor {

class DrawingSurface;

// Prints `lines` one per line from the print position, each from the left edge after
// the first, in the largest size up to the surface's own (and not below a smallest
// readable one) at which every line's characters fit the width and all lines the
// height; the surface's font size is the same afterwards.
void PrintLinesFitted(DrawingSurface& surface, const QStringList& lines);

}  // namespace velqor
