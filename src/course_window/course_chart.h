#pragma once
// The two charts of a trainee's course, drawn the same on the window and on the report's
// page: the mean value and the share rewarded across the sessions, and each concern's
// rating against the first session, with the sessions' dates along the bottom.
#include <QPainter>
#include <QRectF>

#include "course_window/course_progress.h"

namespace velqor {

// The charts' titles, legends and empty-chart notes: as the report writes them (the
// suite's Italian, whatever the windows speak), or as the window shows them.
struct ChartWords {
  QString progressTitle, meanLegend, rewardedLegend, noFeedback;
  QString ratingsTitle, noRatings;
  static ChartWords Written();
  static ChartWords Shown();
};

// `area` in the painter's units; `text`: the height of the captions' letters in them.
void DrawProgressChart(QPainter& p, const QRectF& area, double text, const TraineeCourse& course,
                       const ChartWords& words);
void DrawRatingsChart(QPainter& p, const QRectF& area, double text, const TraineeCourse& course,
                      const ChartWords& words);

// The colour of the n-th concern's line, and of the two progress lines.
QColor ConcernColour(size_t n);
QColor MeanValueColour();
QColor RewardedColour();

}  // namespace velqor
