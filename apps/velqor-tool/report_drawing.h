#pragma once
// The report's drawing pieces on the page of report_layout.h: headings, line charts
// with axes, text blocks; and the page written as PDF or PNG.
#include <QByteArray>
#include <QPainter>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "report/a4_page.h"
#include "report_layout.h"

namespace velqor::report {

struct Series {
  QString name;
  std::vector<QPointF> points;
  Rgb colour;
  bool dashed = false;
};

struct Axes {
  QString x, y;              // axis captions
  double xMin = 0, xMax = 1;
  double yMin = 0, yMax = 0;  // yMax 0: up to the largest value
  bool legendBelow = false;   // the bottom corners tried first, where the curves usually run high
};

void DrawHeading(QPainter& p, const QString& title, const QString& subtitle);
// A framed chart with its title above, ticks, captions, the series and their legend.
void DrawChart(QPainter& p, const Box& box, const QString& title, Axes axes, const std::vector<Series>& series);
void DrawTextLines(QPainter& p, const Box& box, const QString& title, const QStringList& lines);
QColor ToColor(const Rgb& c);
QFont ReportFont(int size, bool bold = false);

// Draws the page as the bytes of a PDF (A4) or a PNG (A4 at 150 dpi), in memory: the
// file is written by whoever checks its writes. False when the page cannot be made.
inline bool RenderPage(bool pdf, const std::function<void(QPainter&)>& draw, QByteArray& page) {
  static_assert(kPageWidth == kA4Width && kPageHeight == kA4Height);
  return RenderA4Page(pdf, draw, page);
}

}  // namespace velqor::report
