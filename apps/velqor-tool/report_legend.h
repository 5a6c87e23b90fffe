#pragma once
// Where a chart's legend goes: the corner of the plot where it hides least of the curves.
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <vector>

namespace velqor::report {

// The legend's box in the plot, `margin` from its edges. The corners are tried right
// before left, top before bottom (bottom first when `preferBelow`); the first that hides
// the fewest stretches of the curves (in page units) is taken.
QRect LegendPlace(const QRect& plot, QSize legend, const std::vector<QPolygonF>& curves, bool preferBelow,
                  int margin = 12);

}  // namespace velqor::report
