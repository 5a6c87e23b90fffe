#pragma once
// A chart of the course on the window: drawn by the same code as the report's page,
// over the widget's whole area.
#include <QWidget>
#include <functional>

#include "course_window/course_progress.h"

namespace velqor {

class CourseChartView : public QWidget {
  Q_OBJECT
 public:
  using Draw = std::function<void(QPainter&, const QRectF&, double, const TraineeCourse&)>;
  // `course` must outlive the view (it is the window's).
  CourseChartView(QWidget* parent, const QString& name, const TraineeCourse& course, Draw draw);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const TraineeCourse& course_;
  Draw draw_;
};

}  // namespace velqor
