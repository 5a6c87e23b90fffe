#include "course_window/course_chart_view.h"

#include <QFontInfo>
#include <QPainter>

namespace velqor {

CourseChartView::CourseChartView(QWidget* parent, const QString& name, const TraineeCourse& course, Draw draw)
    : QWidget(parent), course_(course), draw_(std::move(draw)) {
  setObjectName(name);
  setAccessibleName(name);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

void CourseChartView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The captions as large as the window's own text: they grow and shrink with the window.
  const double text = QFontInfo(font()).pixelSize() * 0.9;
  draw_(p, QRectF(rect()).adjusted(text * 0.5, text * 0.2, -text * 0.5, -text * 0.2), text, course_);
}

}  // namespace velqor
