/*
 * Fits text to a drawing surface by measuring it in user units with the surface's current font
 * before printing. One routine lowers the font size until a block of lines fits and then restores
 * it, another breaks a text into lines greedily, and the last shifts a label inward. The two that
 * print start at the surface's print position and rely on each print moving it to the next line.
 */
#include "ui/fitted_print.h"

#include "ui/drawing_surface.h"

namespace velqor {
namespace {

constexpr double kSmallestPoints = 6;
constexpr double kStepPoints = 0.25;

// Trailing blanks are not measured, since they leave no mark when cut off.
bool Fits(const DrawingSurface& s, const QStringList& lines, double startX, double startY) {
  if (startY + lines.size() * s.TextHeight() > s.ScaleHeight()) return false;
  double x = startX;
  for (const QString& line : lines) {
    int shown = line.size();
    while (shown > 0 && line[shown - 1].isSpace()) --shown;
    if (x + s.TextWidth(line.left(shown)) > s.ScaleWidth()) return false;
    x = 0;  // each print after the first starts at the left edge
  }
  return true;
}

}  // namespace

void PrintLinesFitted(DrawingSurface& surface, const QStringList& lines) {
  const double own = surface.FontSize();
  const double x = surface.CurrentX(), y = surface.CurrentY();
  double points = own;
  // From 9.75 points this tries 9.5, 9.25 and so on down to 6; lines still too large there are
  // printed anyway.
  while (points - kStepPoints >= kSmallestPoints && !Fits(surface, lines, x, y)) {
    points -= kStepPoints;
    surface.SetFontSize(points);
  }
  for (const QString& line : lines) surface.Print(line);
  surface.SetFontSize(own);
}

void PrintWrapped(DrawingSurface& surface, const QString& text) {
  const auto fits = [&](const QString& line) { return surface.CurrentX() + surface.TextWidth(line) <= surface.ScaleWidth(); };
  QString line;
  for (const QString& word : text.split(' ')) {
    const QString longer = line.isEmpty() ? word : line + ' ' + word;
    if (fits(longer)) {
      line = longer;
      continue;
    }
    if (!line.isEmpty()) surface.Print(line);
    line = word;
    // A word wider than the whole line: as many characters as fit, line by line.
    while (!line.isEmpty() && !fits(line)) {
      // At least one character goes out per pass, so the loop ends even on a surface narrower than
      // a character.
      int n = 1;
      while (n < line.size() && fits(line.left(n + 1))) ++n;
      surface.Print(line.left(n));
      line = line.mid(n);
    }
  }
  // An empty text still takes up one line.
  if (!line.isEmpty() || text.isEmpty()) surface.Print(line);
}

double LabelX(const DrawingSurface& surface, double x, const QString& text) {
  const QString shown = text.trimmed();
  const double left = x + surface.TextWidth(text.left(text.indexOf(shown)));
  const double right = left + surface.TextWidth(shown);
  if (right <= 0 || left >= surface.ScaleWidth()) return x;
  return surface.InsideX(x, text);
}

}  // namespace velqor
