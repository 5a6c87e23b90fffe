#pragma once
// Texts printed whole inside a drawing surface: lines in a smaller size of the
// surface's font when, at its own size, they would run past its edges; a long text
// over several lines; a scale's label moved just inside the edge it would be cut at.
#include <QString>
#include <QStringList>

namespace velqor {

class DrawingSurface;

// Prints `lines` one per line from the print position, each from the left edge after
// the first, in the largest size up to the surface's own (and not below a smallest
// readable one) at which every line's characters fit the width and all lines the
// height; the surface's font size is the same afterwards.
void PrintLinesFitted(DrawingSurface& surface, const QStringList& lines);

// Prints `text` from the print position over as many lines as it takes to stay inside
// the surface's width, broken at blanks (a word wider than the surface where it must).
void PrintWrapped(DrawingSurface& surface, const QString& text);

// Where to print a scale's label meant for `x`: there, unless its characters would be
// cut at the left or right edge; then just inside it. A label wholly past an edge (the
// first of a scale that another text replaces) stays where it is, unseen.
double LabelX(const DrawingSurface& surface, double x, const QString& text);

}  // namespace velqor
