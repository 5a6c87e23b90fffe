#pragma once
// The course report: one A4 page for a trainee with the sessions' table, the two charts
// of the course and the ratings, as PDF or PNG. Drawn without a window, by the course
// window and by velqor-tool alike.
#include <QByteArray>
#include <QPainter>

#include "course_window/course_progress.h"

namespace velqor {

// The page in tenths of a millimetre (the A4 page's units).
void DrawCourseReport(QPainter& p, const TraineeCourse& course);
// The page as the bytes of a PDF, or of a PNG; false when it cannot be made.
bool RenderCourseReport(bool pdf, const TraineeCourse& course, QByteArray& page);

}  // namespace velqor
