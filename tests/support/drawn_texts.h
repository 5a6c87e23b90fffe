#pragma once
// What a surface's drawing list says about its printed texts as a user reads them:
// texts printed over one another, and texts that run past the surface's edges.
#include <QRectF>
#include <QStringList>
#include <algorithm>

#include "ui/drawing_surface.h"

namespace velqor::testing {

// The printed characters of a print item, its leading and trailing blanks aside.
inline QRectF PrintedBox(const DrawingSurface& surface, const DrawItem& item) {
  int blanks = 0;
  while (blanks < item.text.size() && item.text[blanks].isSpace()) ++blanks;
  const double left = item.a.x() + surface.TextWidth(item.text.left(blanks));
  return QRectF(QPointF(left, item.a.y()), item.b).normalized();
}

// "A / B" for every two texts whose printed characters overlap since the last clear,
// unless a filled box drawn between the two covers the place where they meet.
inline QStringList OverprintedTexts(const DrawingSurface& surface) {
  const std::vector<DrawItem>& items = surface.Items();
  auto printed = [](const DrawItem& item) { return item.op == DrawItem::Op::Print && !item.text.trimmed().isEmpty(); };
  QStringList found;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!printed(items[i])) continue;
    for (size_t j = i + 1; j < items.size(); ++j) {
      if (!printed(items[j])) continue;
      const QRectF first = PrintedBox(surface, items[i]), second = PrintedBox(surface, items[j]);
      const QRectF both = first.intersected(second);
      // A line's box holds the font's descent and leading as well: lines set closer than
      // a line's height meet only there, their letters apart.
      if (both.width() <= 1e-6 || both.height() <= std::min(first.height(), second.height()) / 4) continue;
      bool erased = false;
      for (size_t k = i + 1; k < j && !erased; ++k)
        erased = items[k].op == DrawItem::Op::FilledBox &&
                 QRectF(items[k].a, items[k].b).normalized().adjusted(-1e-6, -1e-6, 1e-6, 1e-6).contains(both);
      if (!erased) found << items[i].text + " / " + items[j].text;
    }
  }
  return found;
}

// The texts cut at the surface's edges: partly inside, partly past its width or height
// (a text wholly outside is not seen at all).
inline QStringList TextsPastTheEdge(const DrawingSurface& surface) {
  const QRectF inside = QRectF(0, 0, surface.ScaleWidth(), surface.ScaleHeight()).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
  QStringList found;
  for (const DrawItem& item : surface.Items()) {
    if (item.op != DrawItem::Op::Print || item.text.trimmed().isEmpty()) continue;
    const QRectF box = PrintedBox(surface, item);
    if (inside.intersects(box) && !inside.contains(box)) found << item.text;
  }
  return found;
}

}  // namespace velqor::testing
