#pragma once
// One trainee's course as the window and the report show it: the sessions by date with
// their figures, the concerns and each session's ratings, and the points the two charts
// draw. Read from the course record; no drawing here.
#include <QDateTime>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "course/course_session.h"

namespace velqor {

class CourseRecord;

// A session's figures over all its pages: each page weighs as many blocks as it has.
struct SessionFigures {
  std::optional<double> mean;      // the mean value of its blocks
  std::optional<double> rewarded;  // the share of its blocks rewarded, 0..1
  std::optional<double> firstThreshold, lastThreshold;
  int blocks = 0;
};
SessionFigures FiguresOf(const CourseSession& session);

struct CourseRow {
  CourseSession session;
  QDateTime start;  // local time
  SessionFigures figures;
  std::map<std::string, int> ratings;  // concern -> 0..10
};

struct TraineeCourse {
  std::string trainee;  // as first typed
  std::vector<CourseRow> rows;  // by start
  std::vector<std::string> concerns;  // in the trainee's order
};

// The trainees of the record, each once, by name as first typed (in the collation the user reads).
std::vector<std::string> TraineeNames(const std::vector<CourseSession>& sessions);
// The trainee's sessions, concerns and ratings. False with the record's error.
bool ReadTraineeCourse(CourseRecord& record, const std::string& trainee, TraineeCourse& course, std::string& error);

// The charts' points: x the session's start in days since 1970 (local time), y the value.
struct ChartPoint {
  double day, value;
  bool operator==(const ChartPoint& o) const { return day == o.day && value == o.value; }
};
struct ChartLine {
  QString name;
  std::vector<ChartPoint> points;
};
double DayOf(const QDateTime& start);
// The feedback sessions' mean value and their share rewarded in percent: the only sessions
// whose value is the trained one.
ChartLine MeanValueLine(const TraineeCourse& course);
ChartLine RewardedLine(const TraineeCourse& course);
// Each concern's rating at each rated session less its rating at the first session that
// rated it: 0 is where the trainee started, below it is better.
std::vector<ChartLine> RatingChangeLines(const TraineeCourse& course);

// Texts of the sessions' table, as both the window and the report show them. The kind of
// a session in words: as the report writes it (the suite's Italian, whatever the windows
// speak), and as the window shows it (through the catalogue).
QString KindText(SessionKind kind);
QString ShownKindText(SessionKind kind);
QString DurationText(double seconds);
QString ShareText(const std::optional<double>& share);
QString ValueText(const std::optional<double>& value);
QString ThresholdText(const SessionFigures& f);
QString DateText(const QDateTime& start);

}  // namespace velqor
