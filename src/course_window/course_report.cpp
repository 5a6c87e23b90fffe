#include "course_window/course_report.h"

#include <QFont>
#include <algorithm>
#include <cmath>

#include "course_window/course_chart.h"
#include "report/a4_page.h"

namespace velqor {
namespace {

constexpr double kLeft = 120, kWidth = 1860;
// The sessions' table takes what its rows need, at most kTable; the two charts share what
// the table and the ratings leave, down to the page's foot at kFoot.
constexpr QRectF kTable{kLeft, 300, kWidth, 1060};
constexpr double kFoot = 2900, kGap = 40;
constexpr double kChartText = 28;
constexpr double kRatingsRow = 40;

QFont PageFont(double size, bool bold = false) {
  QFont f("DejaVu Sans");
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
  f.setBold(bold);
  return f;
}

void Heading(QPainter& p, const TraineeCourse& c) {
  p.setPen(Qt::black);
  p.setFont(PageFont(70, true));
  p.drawText(QRectF(kLeft, 90, kWidth, 100), Qt::AlignLeft | Qt::AlignVCenter, "Percorso allievo");
  QString subtitle = "Allievo: " + QString::fromStdString(c.trainee) + QString("    Sedute: %1").arg(c.rows.size());
  if (!c.rows.empty())
    subtitle += "    dal " + c.rows.front().start.toString("dd/MM/yyyy") + " al " + c.rows.back().start.toString("dd/MM/yyyy");
  p.setFont(PageFont(36));
  p.drawText(QRectF(kLeft, 190, kWidth, 60), Qt::AlignLeft | Qt::AlignVCenter, subtitle);
  p.drawLine(QPointF(kLeft, 265), QPointF(kLeft + kWidth, 265));
}

// A row of cells at the given widths (shares of the box's width).
void Cells(QPainter& p, double y, double height, const std::vector<double>& widths, const QStringList& texts) {
  double x = kLeft;
  for (size_t i = 0; i < widths.size() && i < static_cast<size_t>(texts.size()); ++i) {
    const double w = widths[i] * kWidth;
    p.drawText(QRectF(x + 6, y, w - 12, height), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(texts[i], Qt::ElideRight, static_cast<int>(w - 12)));
    x += w;
  }
}

// Returns where the table ends.
double SessionsTable(QPainter& p, const TraineeCourse& c) {
  p.setPen(Qt::black);
  p.setFont(PageFont(38, true));
  p.drawText(QRectF(kTable.left(), kTable.top(), kWidth, 50), Qt::AlignLeft | Qt::AlignVCenter, "Sedute");
  const std::vector<double> widths = {0.04, 0.15, 0.15, 0.13, 0.08, 0.09, 0.08, 0.12, 0.16};
  const double room = kTable.height() - 60;
  // Every session on the page: the rows grow thinner as there are more, down to a size
  // still read; past it the latest sessions are shown and the earlier ones counted.
  const double rowHeight = std::clamp(room / (c.rows.size() + 1.0), 28.0, 44.0);
  const size_t fits = static_cast<size_t>(room / rowHeight) - 1;
  const size_t shown = std::min(c.rows.size(), fits);
  const size_t skipped = c.rows.size() - shown;
  const double text = rowHeight * 0.62;
  double y = kTable.top() + 60;
  p.setFont(PageFont(text, true));
  Cells(p, y, rowHeight, widths,
        {"N.", "Data", "Tipo", "Protocollo", "Durata", "Premiato", "Media", "Soglia", "File"});
  p.setFont(PageFont(text));
  for (size_t i = skipped; i < c.rows.size(); ++i) {
    y += rowHeight;
    if ((i - skipped) % 2 == 0) p.fillRect(QRectF(kLeft, y, kWidth, rowHeight), QColor(238, 238, 238));
    const CourseRow& r = c.rows[i];
    Cells(p, y, rowHeight, widths,
          {QString::number(i + 1), DateText(r.start), KindText(r.session.kind),
           QString::fromStdString(r.session.protocol.value_or("-")), DurationText(r.session.durationSeconds),
           ShareText(r.figures.rewarded), ValueText(r.figures.mean), ThresholdText(r.figures),
           QString::fromStdString(r.session.file)});
  }
  if (skipped > 0) {
    p.setPen(QColor(90, 90, 90));
    p.setFont(PageFont(30));
    p.drawText(QRectF(kLeft, kTable.top(), kWidth, 50), Qt::AlignRight | Qt::AlignVCenter,
               QString("le prime %1 sedute non sono mostrate").arg(skipped));
  }
  return y + rowHeight;
}

// The ratings: a concern a row, a rated session a column (the first and the latest ones
// when there are more than the page holds), and the change since the first.
void RatingsTable(QPainter& p, const QRectF& box, const TraineeCourse& c) {
  p.setPen(Qt::black);
  p.setFont(PageFont(38, true));
  p.drawText(QRectF(box.left(), box.top(), kWidth, 50), Qt::AlignLeft | Qt::AlignVCenter, "Valutazioni (0-10)");
  std::vector<const CourseRow*> rated;
  for (const CourseRow& r : c.rows)
    if (!r.ratings.empty()) rated.push_back(&r);
  p.setFont(PageFont(30));
  if (rated.empty() || c.concerns.empty()) {
    p.drawText(QRectF(kLeft, box.top() + 60, kWidth, 44), Qt::AlignLeft | Qt::AlignVCenter,
               "Nessuna valutazione inserita.");
    return;
  }
  constexpr size_t kColumns = 10;
  if (rated.size() > kColumns) rated.erase(rated.begin() + 1, rated.end() - (kColumns - 1));
  std::vector<double> widths = {0.26};
  for (size_t i = 0; i < rated.size(); ++i) widths.push_back(0.64 / kColumns);
  widths.push_back(0.10);
  const double rowHeight = std::min(kRatingsRow, (box.height() - 60) / (c.concerns.size() + 1.0));
  double y = box.top() + 60;
  p.setFont(PageFont(rowHeight * 0.6, true));
  QStringList header{"Preoccupazione"};
  for (const CourseRow* r : rated) header << r->start.toString("dd/MM");
  header << "Variazione";
  Cells(p, y, rowHeight, widths, header);
  p.setFont(PageFont(rowHeight * 0.6));
  for (const std::string& concern : c.concerns) {
    y += rowHeight;
    QStringList cells{QString::fromStdString(concern)};
    std::optional<int> first, last;
    for (const CourseRow* r : rated) {
      const auto it = r->ratings.find(concern);
      if (it == r->ratings.end()) {
        cells << "-";
        continue;
      }
      if (!first) first = it->second;
      last = it->second;
      cells << QString::number(it->second);
    }
    cells << (first ? QString("%1%2").arg(*last - *first > 0 ? "+" : "").arg(*last - *first) : QString("-"));
    Cells(p, y, rowHeight, widths, cells);
  }
}

}  // namespace

void DrawCourseReport(QPainter& p, const TraineeCourse& course) {
  Heading(p, course);
  const double tableEnd = SessionsTable(p, course) + kGap;
  const double ratingsHeight = 60 + kRatingsRow * std::max<size_t>(2, course.concerns.size() + 1);
  const QRectF ratings(kLeft, kFoot - ratingsHeight, kWidth, ratingsHeight);
  const double charts = ratings.top() - kGap - tableEnd - kGap;
  const QRectF progress(kLeft, tableEnd, kWidth, charts * 0.55);
  const QRectF ratingsChart(kLeft, progress.bottom() + kGap, kWidth, charts * 0.45);
  // The report is written in the suite's Italian whatever the windows speak.
  DrawProgressChart(p, progress, kChartText, course, ChartWords::Written());
  DrawRatingsChart(p, ratingsChart, kChartText, course, ChartWords::Written());
  RatingsTable(p, ratings, course);
}

bool RenderCourseReport(bool pdf, const TraineeCourse& course, QByteArray& page) {
  return RenderA4Page(pdf, [&](QPainter& p) { DrawCourseReport(p, course); }, page);
}

}  // namespace velqor
