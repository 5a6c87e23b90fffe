/*
 * Draws the progress chart and the ratings chart with one set of helpers. DrawFrame comes first:
 * it fixes the plot's rectangle and its range of days, and the scales, lines and legend take their
 * positions from the Frame it returns. A chart without points stops after the frame and a note in
 * its middle. Margins, pens and dots are multiples of the caption size, so a chart keeps its
 * proportions on the window and on the page.
 */
#include "course_window/course_chart.h"
#include "report/axis_step.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace velqor {
namespace {

QFont ChartFont(double size, bool bold = false) {
  QFont f("DejaVu Sans");
  // Sized in pixels, so the letters follow the painter's units. Qt refuses a pixel size of 0 or
  // less, hence the floor of 1.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setBold(bold);
  return f;
}

// Days between the date captions: whole days, weeks or months as the course is long.
double DayStep(double span, int room) {
  // Takes the smallest step whose captions fit. For 100 days with room for 8 captions, 7 gives
  // 14.3 and is too many, while 14 gives 7.1 and is chosen.
  for (double step : {1.0, 2.0, 7.0, 14.0, 28.0, 56.0, 91.0, 182.0, 364.0})
    if (span / step <= room) return step;
  return 728;
}

using Legend = std::vector<std::pair<QString, QColor>>;

// Where each legend entry goes, in rows from `left` to `right`: (x, row).
std::vector<std::pair<double, int>> LegendPlaces(const Legend& entries, double text, double left, double right) {
  // Must be the font DrawLegend writes with, or the measured widths would not match the drawn
  // names.
  const QFontMetricsF metrics(ChartFont(text));
  std::vector<std::pair<double, int>> places;
  double x = left;
  int row = 0;
  for (const auto& entry : entries) {
    // Two letter heights for the colour stroke and its gap, then the name, then 1.2 before the
    // next entry.
    const double width = text * 2 + metrics.horizontalAdvance(entry.first) + text * 1.2;
    // An entry wider than the whole row stays where it is when it is first in its row; without the
    // second test it would leave an empty row above it.
    if (x + width > right && x > left) {
      x = left;
      ++row;
    }
    places.emplace_back(x, row);
    x += width;
  }
  return places;
}

struct Frame {
  QRectF plot;
  double x0, x1;  // days
  double text;
  // Relies on DrawFrame keeping x1 at least 2 days past x0, so the division is never by zero.
  double X(double day) const { return plot.left() + (day - x0) / (x1 - x0) * plot.width(); }
};

// The frame, the date captions along the bottom and the vertical grid; the course's days
// span the plot with half a day to spare on either side.
Frame DrawFrame(QPainter& p, const QRectF& area, double text, const QString& title, const std::vector<ChartLine>& lines,
                const Legend& legend, double leftRoom, double rightRoom) {
  p.setPen(Qt::black);
  p.setFont(ChartFont(text * 1.15, true));
  p.drawText(QRectF(area.left(), area.top(), area.width(), text * 1.8), Qt::AlignLeft | Qt::AlignVCenter, title);
  Frame f;
  f.text = text;
  const double left = area.left() + leftRoom, right = area.right() - rightRoom;
  // Laid out here only to learn how many rows to leave free. DrawLegend repeats the layout with
  // the same entries, size and edges, and the two must stay alike or the legend would run past the
  // area.
  const auto places = LegendPlaces(legend, text, left, right);
  const int rows = places.empty() ? 0 : places.back().second + 1;
  // The plot gets what remains after 2.2 letter heights for the title, 2.1 for the dates and 1.3
  // for each legend row. With text 10, height 300 and two rows it is 300 - 69 = 231.
  f.plot = QRectF(left, area.top() + text * 2.2, right - left, area.height() - text * (2.2 + 2.1 + 1.3 * rows));
  // The limits start crossed, so the first point sets both, and they stay crossed when there is no
  // point.
  double lo = 1e300, hi = -1e300;
  for (const ChartLine& l : lines)
    for (const ChartPoint& pt : l.points) {
      lo = std::min(lo, pt.day);
      hi = std::max(hi, pt.day);
    }
  const bool dated = lo <= hi;  // no dates to caption without a point
  if (!dated) lo = hi = 0;
  // Points from day 100.4 to 107.6 give a plot from 99.5 to 108.5.
  f.x0 = std::floor(lo) - 0.5;
  f.x1 = std::ceil(hi) + 0.5;
  // A single session at midnight would give a plot one day wide; it is widened to two by moving
  // the right edge only.
  if (f.x1 - f.x0 < 2) f.x1 = f.x0 + 2;
  p.setPen(QPen(Qt::black, std::max(1.0, text / 10)));
  p.setBrush(Qt::NoBrush);
  p.drawRect(f.plot);

  p.setFont(ChartFont(text));
  const QFontMetricsF metrics(p.font());
  // The extra 30% keeps neighbouring dates from touching.
  const double captionWidth = metrics.horizontalAdvance("00/00/00") * 1.3;
  const double step = DayStep(f.x1 - f.x0, std::max(1, static_cast<int>(f.plot.width() / captionWidth)));
  const QDate epoch(1970, 1, 1);
  QPen grid(QColor(215, 215, 215));
  grid.setWidthF(std::max(1.0, text / 14));
  // As x0 ends in a half, the first grid line falls on the midnight that begins the first
  // session's day, and a session held in the morning is drawn a little to its right.
  for (double day = std::ceil(f.x0); dated && day <= f.x1; day += step) {
    const double x = f.X(day);
    p.setPen(grid);
    p.drawLine(QPointF(x, f.plot.top()), QPointF(x, f.plot.bottom()));
    p.setPen(Qt::black);
    const QString caption = epoch.addDays(static_cast<qint64>(day)).toString("dd/MM/yy");
    p.drawText(QRectF(x - captionWidth / 2, f.plot.bottom() + text * 0.3, captionWidth, text * 1.4), Qt::AlignCenter,
               caption);
  }
  return f;
}

// The y grid and captions of a scale from `lo` to `hi`, on the left or the right.
void DrawScale(QPainter& p, const Frame& f, double lo, double hi, bool right, const QString& unit, bool grid) {
  const double step = AxisStep(hi - lo, 5);
  QPen gridPen(QColor(215, 215, 215));
  gridPen.setWidthF(std::max(1.0, f.text / 14));
  p.setFont(ChartFont(f.text));
  const double room = f.text * 4;
  // Starts at the first multiple of the step inside the scale: from -10 with step 5 that is -2 * 5
  // = -10. The tiny margins stop rounding from losing the caption at either end.
  for (double v = std::ceil(lo / step - 1e-9) * step; v <= hi + 1e-9; v += step) {
    const double y = f.plot.bottom() - (v - lo) / (hi - lo) * f.plot.height();
    if (grid) {
      p.setPen(gridPen);
      p.drawLine(QPointF(f.plot.left(), y), QPointF(f.plot.right(), y));
    }
    p.setPen(Qt::black);
    // Adding steps up can miss zero by a hair, which would be written as a long exponent instead
    // of 0.
    const QString caption = QString::number(std::abs(v) < 1e-12 ? 0 : v, 'g', 4) + unit;
    if (right)
      p.drawText(QRectF(f.plot.right() + f.text * 0.3, y - f.text, room, f.text * 2), Qt::AlignLeft | Qt::AlignVCenter,
                 caption);
    else
      p.drawText(QRectF(f.plot.left() - room - f.text * 0.3, y - f.text, room, f.text * 2),
                 Qt::AlignRight | Qt::AlignVCenter, caption);
  }
}

void DrawLine(QPainter& p, const Frame& f, const ChartLine& line, double lo, double hi, const QColor& colour) {
  if (line.points.empty()) return;
  auto at = [&](const ChartPoint& pt) {
    // A value outside the scale is drawn on the plot's edge, not beyond the frame.
    const double v = std::clamp(pt.value, lo, hi);
    return QPointF(f.X(pt.day), f.plot.bottom() - (v - lo) / (hi - lo) * f.plot.height());
  };
  QPen pen(colour);
  pen.setWidthF(std::max(1.0, f.text / 6));
  p.setPen(pen);
  // The strokes go first so that the dots cover their joints. A single point has no stroke and
  // shows as a dot alone.
  for (size_t i = 1; i < line.points.size(); ++i) p.drawLine(at(line.points[i - 1]), at(line.points[i]));
  p.setBrush(colour);
  const double r = std::max(2.0, f.text / 3.5);
  for (const ChartPoint& pt : line.points) p.drawEllipse(at(pt), r, r);
  // The painter is shared, and a brush left set would fill shapes drawn after this.
  p.setBrush(Qt::NoBrush);
}

// The lines' names in rows under the date captions.
void DrawLegend(QPainter& p, const Frame& f, const Legend& entries) {
  p.setFont(ChartFont(f.text));
  const auto places = LegendPlaces(entries, f.text, f.plot.left(), f.plot.right());
  for (size_t i = 0; i < entries.size(); ++i) {
    // The date captions end 0.3 + 1.4 = 1.7 letter heights below the plot, so the first legend row
    // starts at 1.9.
    const double x = places[i].first, y = f.plot.bottom() + f.text * (1.9 + 1.3 * places[i].second);
    QPen pen(entries[i].second);
    pen.setWidthF(std::max(1.0, f.text / 5));
    p.setPen(pen);
    p.drawLine(QPointF(x, y + f.text * 0.6), QPointF(x + f.text * 1.6, y + f.text * 0.6));
    p.setPen(Qt::black);
    p.drawText(QRectF(x + f.text * 2, y, f.plot.right() - x, f.text * 1.2), Qt::AlignLeft | Qt::AlignVCenter,
               entries[i].first);
  }
}

void DrawNothing(QPainter& p, const Frame& f, const QString& text) {
  p.setPen(QColor(110, 110, 110));
  p.setFont(ChartFont(f.text));
  p.drawText(f.plot, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// One list of the words for both forms.
ChartWords Words(QString (*word)(const char*)) {
  // The order must follow the fields of ChartWords, as they are filled by position. The macro only
  // marks each text for translation; `word` decides whether it is translated.
  return {word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Valore medio e premiato per seduta di feedback")),
          word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Valore medio (scala a sinistra)")),
          word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Premiato (scala a destra)")),
          word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Nessuna seduta di feedback")),
          word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Valutazioni rispetto alla prima seduta")),
          word(QT_TRANSLATE_NOOP("velqor::CourseChart", "Nessuna valutazione"))};
}

QString AsWritten(const char* text) { return QString::fromUtf8(text); }
QString AsShown(const char* text) { return QCoreApplication::translate("velqor::CourseChart", text); }

}  // namespace

ChartWords ChartWords::Written() { return Words(AsWritten); }
ChartWords ChartWords::Shown() { return Words(AsShown); }

QColor ConcernColour(size_t n) {
  static const QColor colours[] = {{200, 0, 0},   {0, 0, 200},   {0, 150, 0},   {200, 120, 0},
                                   {140, 0, 160}, {0, 140, 150}, {120, 80, 40}, {90, 90, 90}};
  // The colours repeat after eight, so the ninth concern is drawn like the first.
  return colours[n % (sizeof colours / sizeof colours[0])];
}
QColor MeanValueColour() { return QColor(0, 0, 200); }
QColor RewardedColour() { return QColor(0, 150, 0); }

void DrawProgressChart(QPainter& p, const QRectF& area, double text, const TraineeCourse& course,
                       const ChartWords& words) {
  const ChartLine mean = MeanValueLine(course), rewarded = RewardedLine(course);
  const Legend legend = {{words.meanLegend, MeanValueColour()}, {words.rewardedLegend, RewardedColour()}};
  // Both sides get 4.6 letter heights, because a scale's captions take 4 plus a gap of 0.3.
  const Frame f = DrawFrame(p, area, text, words.progressTitle, {mean, rewarded}, legend, text * 4.6, text * 4.6);
  if (mean.points.empty() && rewarded.points.empty()) {
    DrawNothing(p, f, words.noFeedback);
    return;
  }
  double top = 0;
  for (const ChartPoint& pt : mean.points) top = std::max(top, pt.value);
  // A tenth is left above the highest mean: 20 gives a scale up to 22. Without a positive mean the
  // scale runs to 1, since a height of 0 would divide by zero.
  top = top > 0 ? top * 1.1 : 1;
  DrawScale(p, f, 0, top, false, QString(), true);
  // No grid for the percentages: their steps need not meet those of the mean, and two grids would
  // be hard to tell apart.
  DrawScale(p, f, 0, 100, true, "%", false);
  DrawLine(p, f, rewarded, 0, 100, RewardedColour());
  DrawLine(p, f, mean, 0, top, MeanValueColour());
  DrawLegend(p, f, legend);
}

void DrawRatingsChart(QPainter& p, const QRectF& area, double text, const TraineeCourse& course,
                      const ChartWords& words) {
  const std::vector<ChartLine> lines = RatingChangeLines(course);
  Legend legend;
  // Colours go by position in `lines`, here and in the drawing loop below, so a concern without
  // points must keep its place.
  for (size_t i = 0; i < lines.size(); ++i) legend.emplace_back(lines[i].name, ConcernColour(i));
  const Frame f =
      DrawFrame(p, area, text, words.ratingsTitle, lines, legend, text * 4.6, text * 1.5);
  // Each concern has a line even if it was never rated, so the list can hold entries and still
  // have nothing to draw.
  bool any = false;
  for (const ChartLine& l : lines) any = any || !l.points.empty();
  if (!any) {
    DrawNothing(p, f, words.noRatings);
    return;
  }
  // Votes run from 0 to 10, so a change lies between -10 (from 10 to 0) and 10 (from 0 to 10).
  DrawScale(p, f, -10, 10, false, QString(), true);
  QPen zero(Qt::black);
  zero.setWidthF(std::max(1.0, text / 8));
  p.setPen(zero);
  // Zero is at half height only because the scale is symmetric; other limits would need it
  // computed.
  const double y0 = f.plot.center().y();
  p.drawLine(QPointF(f.plot.left(), y0), QPointF(f.plot.right(), y0));
  for (size_t i = 0; i < lines.size(); ++i) DrawLine(p, f, lines[i], -10, 10, ConcernColour(i));
  DrawLegend(p, f, legend);
}

}  // namespace velqor
