/*
 * Draws the report's headings, charts and text blocks with a QPainter, in the page's own units of
 * a tenth of a millimetre. A chart settles its axis limits first, since its grid, curves and
 * legend all go through one mapping from values to page points. The legend comes last, because its
 * place depends on where the curves ended up. Each piece sets the pen and font it needs, so pieces
 * can be called in any order.
 */
#include "report_drawing.h"

#include "report_legend.h"
#include "report/axis_step.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>

namespace velqor::report {
namespace {

QRect ToRect(const Box& b) { return QRect(b.x, b.y, b.w, b.h); }

// Six significant digits without trailing zeros: 20 gives "20" and 2.5 gives "2.5".
QString Number(double v) { return QString::number(v, 'g', 6); }

constexpr int kStrokePiece = 256;  // segments of a long solid line drawn at once

}  // namespace

QColor ToColor(const Rgb& c) { return QColor(c.r, c.g, c.b); }

// The size is in pixels, not points, so that text keeps its proportion to the boxes in page units.
QFont ReportFont(int size, bool bold) {
  QFont f("DejaVu Sans");
  f.setPixelSize(size);
  f.setBold(bold);
  return f;
}

void DrawHeading(QPainter& p, const QString& title, const QString& subtitle) {
  p.setPen(Qt::black);
  p.setFont(ReportFont(70, true));
  p.drawText(QRect(120, 90, 1860, 100), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setFont(ReportFont(36));
  p.drawText(QRect(120, 190, 1860, 60), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  p.drawLine(120, 265, 1980, 265);
}

// The axes come by value, because missing limits are filled in here without touching the caller's.
void DrawChart(QPainter& p, const Box& box, const QString& title, Axes axes, const std::vector<Series>& series) {
  const QRect outer = ToRect(box);
  p.setPen(Qt::black);
  p.setFont(ReportFont(38, true));
  p.drawText(QRect(outer.left(), outer.top(), outer.width(), 50), Qt::AlignLeft | Qt::AlignVCenter, title);
  // The plot area leaves room for the title, the y numbers, the x numbers and captions.
  const QRect plot(outer.left() + 120, outer.top() + 70, outer.width() - 140, outer.height() - 170);

  // With yMin 0 and a largest value of 40 the top becomes 42; with no point above yMin it becomes
  // yMin + 1. Either way the mapping below never divides by zero.
  if (axes.yMax <= axes.yMin) {
    double top = axes.yMin;
    for (const Series& s : series)
      for (const QPointF& pt : s.points) top = std::max(top, pt.y());
    axes.yMax = top > axes.yMin ? top * 1.05 : axes.yMin + 1;
  }
  if (axes.xMax <= axes.xMin) axes.xMax = axes.xMin + 1;
  // Page y grows downwards, so heights are taken from the plot's bottom. A y outside the limits is
  // drawn along the edge; x is not held and is left to the clip.
  auto at = [&](double x, double y) {
    const double fx = (x - axes.xMin) / (axes.xMax - axes.xMin);
    const double fy = (std::clamp(y, axes.yMin, axes.yMax) - axes.yMin) / (axes.yMax - axes.yMin);
    return QPointF(plot.left() + fx * plot.width(), plot.bottom() - fy * plot.height());
  };

  p.setFont(ReportFont(28));
  QPen grid(QColor(215, 215, 215));
  grid.setWidth(2);
  const double yStep = AxisStep(axes.yMax - axes.yMin, 5);
  // Starts at the first multiple of the step inside the axis: from -30 with step 20, at -20. The
  // small margin keeps the top tick when repeated adding has rounded it slightly over the limit.
  for (double y = std::ceil(axes.yMin / yStep) * yStep; y <= axes.yMax + 1e-9; y += yStep) {
    const QPointF a = at(axes.xMin, y);
    p.setPen(grid);
    p.drawLine(a, at(axes.xMax, y));
    p.setPen(Qt::black);
    p.drawText(QRectF(outer.left(), a.y() - 20, 110, 40), Qt::AlignRight | Qt::AlignVCenter, Number(y));
  }
  const double xStep = AxisStep(axes.xMax - axes.xMin, 8);
  for (double x = std::ceil(axes.xMin / xStep) * xStep; x <= axes.xMax + 1e-9; x += xStep) {
    const QPointF a = at(x, axes.yMin);
    p.setPen(grid);
    p.drawLine(a, at(x, axes.yMax));
    p.setPen(Qt::black);
    p.drawText(QRectF(a.x() - 80, plot.bottom() + 5, 160, 40), Qt::AlignCenter, Number(x));
  }
  p.setPen(QPen(Qt::black, 3));
  p.drawRect(plot);
  p.setFont(ReportFont(30));
  p.drawText(QRect(plot.left(), plot.bottom() + 45, plot.width(), 45), Qt::AlignCenter, axes.x);
  // The origin moves to the middle of the left side before turning, so a rectangle centred on it
  // runs upwards along the plot.
  p.save();
  p.translate(outer.left() + 5, plot.center().y());
  p.rotate(-90);
  p.drawText(QRect(-plot.height() / 2, -5, plot.height(), 40), Qt::AlignCenter, axes.y);
  p.restore();

  // Clipping keeps the wide strokes inside the frame; the restore lifts it before the legend.
  p.save();
  p.setClipRect(plot);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (const Series& s : series) {
    QPen pen(ToColor(s.colour));
    pen.setWidth(6);
    if (s.dashed) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    QPolygonF line;
    for (const QPointF& pt : s.points) line << at(pt.x(), pt.y());
    // Dashed lines are drawn whole, as each piece would start the dash pattern anew. A solid line
    // of 600 points goes as points 0 to 256, 256 to 512 and 512 to 599.
    if (s.dashed || line.size() <= kStrokePiece + 1) {
      p.drawPolyline(line);
      continue;
    }
    // The painter's time for one wide polyline grows with the square of its points (a
    // day's trend has 43,200); pieces that share their end points draw the same line
    // in time that grows with its length.
    for (int first = 0; first + 1 < line.size(); first += kStrokePiece)
      p.drawPolyline(line.constData() + first, std::min<int>(kStrokePiece + 1, static_cast<int>(line.size()) - first));
  }
  p.restore();

  // The legend in the corner of the plot where it hides least of the curves.
  p.setFont(ReportFont(28));
  int named = 0, widest = 0;
  std::vector<QPolygonF> curves;
  for (const Series& s : series) {
    QPolygonF line;
    for (const QPointF& pt : s.points) line << at(pt.x(), pt.y());
    // Kept before the name is tested, so that the legend avoids unnamed curves as well.
    curves.push_back(line);
    if (s.name.isEmpty()) continue;
    ++named;
    widest = std::max(widest, QFontMetrics(p.font()).horizontalAdvance(s.name));
  }
  if (named == 0) return;
  const QRect legend = LegendPlace(plot, QSize(widest + 95, named * 42), curves, axes.legendBelow);
  int y = legend.top() + 4;
  for (const Series& s : series) {
    if (s.name.isEmpty()) continue;
    const int width = QFontMetrics(p.font()).horizontalAdvance(s.name);
    // Entries are aligned to the right edge: the white patch starts at right - width - 94 and is
    // width + 95 wide, so the widest name fills the legend exactly.
    const int x = legend.right() - width - 84;
    p.fillRect(QRect(x - 10, y - 4, width + 95, 40), Qt::white);
    QPen pen(ToColor(s.colour), 6);
    if (s.dashed) pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.drawLine(x, y + 16, x + 60, y + 16);
    p.setPen(Qt::black);
    p.drawText(QRect(x + 70, y - 4, width + 10, 40), Qt::AlignLeft | Qt::AlignVCenter, s.name);
    y += 42;
  }
}

// Lines are neither wrapped nor counted against the box's height, so the caller must limit them.
void DrawTextLines(QPainter& p, const Box& box, const QString& title, const QStringList& lines) {
  p.setPen(Qt::black);
  p.setFont(ReportFont(38, true));
  p.drawText(QRect(box.x, box.y, box.w, 50), Qt::AlignLeft | Qt::AlignVCenter, title);
  p.setFont(ReportFont(32));
  int y = box.y + 65;
  for (const QString& line : lines) {
    p.drawText(QRect(box.x, y, box.w, 44), Qt::AlignLeft | Qt::AlignVCenter, line);
    y += 44;
  }
}

}  // namespace velqor::report
