/*
 * Scores each corner of the plot by the sample points of the curves that fall in the legend's box
 * there, and returns the box with the lowest score.
 */
#include "report_legend.h"

#include <QLineF>
#include <cmath>

namespace velqor::report {
namespace {

// Points every few page units along the curves that fall inside `box`.
int Hidden(const QRect& box, const std::vector<QPolygonF>& curves) {
  constexpr double kStep = 4;
  int hidden = 0;
  for (const QPolygonF& curve : curves)
    for (int i = 1; i < curve.size(); ++i) {
      const QLineF segment(curve[i - 1], curve[i]);
      // A zero-length segment still gets one step. A length of 10 gives 3 steps, at 0, 1/3 and
      // 2/3; the end point is left to the next segment.
      const int steps = std::max(1, static_cast<int>(std::ceil(segment.length() / kStep)));
      for (int s = 0; s < steps; ++s) hidden += box.contains(segment.pointAt(double(s) / steps).toPoint());
    }
  return hidden;
}

}  // namespace

QRect LegendPlace(const QRect& plot, QSize legend, const std::vector<QPolygonF>& curves, bool preferBelow,
                  int margin) {
  // QRect's right() is left + width - 1, hence the + 1: right 99, margin 12 and width 20 give 68
  // to 87.
  const int left = plot.left() + margin, right = plot.right() - margin - legend.width() + 1;
  const int top = plot.top() + margin, bottom = plot.bottom() - margin - legend.height() + 1;
  const int first = preferBelow ? bottom : top, second = preferBelow ? top : bottom;
  const QPoint corners[] = {{right, first}, {right, second}, {left, first}, {left, second}};
  QRect best;
  int fewest = -1;
  for (const QPoint& corner : corners) {
    const QRect box(corner, legend);
    const int hidden = Hidden(box, curves);
    // Strictly fewer, so a tie keeps the corner tried earlier.
    if (fewest < 0 || hidden < fewest) {
      fewest = hidden;
      best = box;
    }
  }
  return best;
}

}  // namespace velqor::report
