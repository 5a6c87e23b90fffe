/*
 * Works out what the course window and its charts show of one trainee. ReadTraineeCourse picks the
 * trainee's sessions from the record and makes a row of each, with its start, its figures and its
 * ratings. The line functions walk those rows in their stored order, so the rows must stay sorted
 * by start for the lines to run forward and for changes to count from the earliest rating. The
 * text functions turn single figures into what is displayed, with "-" for a missing one.
 */
#include "course_window/course_progress.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <set>

#include "common/subject_name.h"
#include "course/course_record.h"

namespace velqor {

SessionFigures FiguresOf(const CourseSession& session) {
  SessionFigures f;
  double meanSum = 0, rewardedSum = 0;
  // Counted apart, because a page can have a mean and no share, as those of a long recording do.
  int meanBlocks = 0, rewardedBlocks = 0;
  for (const CoursePage& p : session.pages) {
    f.blocks += p.blocks;
    if (p.blocks <= 0) continue;
    if (p.mean) {
      // Pages weigh by their blocks: 100 blocks at 4 and 300 at 8 give 2800 / 400 = 7, where a
      // plain average would say 6.
      meanSum += *p.mean * p.blocks;
      meanBlocks += p.blocks;
    }
    if (p.rewarded) {
      rewardedSum += *p.rewarded * p.blocks;
      rewardedBlocks += p.blocks;
    }
    if (p.threshold) {
      // A session with a single threshold gets it as both first and last, so whenever the first is
      // set the last is too. ThresholdText relies on this.
      if (!f.firstThreshold) f.firstThreshold = p.threshold;
      f.lastThreshold = p.threshold;
    }
  }
  if (meanBlocks > 0) f.mean = meanSum / meanBlocks;
  if (rewardedBlocks > 0) f.rewarded = rewardedSum / rewardedBlocks;
  return f;
}

std::vector<std::string> TraineeNames(const std::vector<CourseSession>& sessions) {
  std::vector<std::pair<std::string, std::string>> byKey;  // (key, name)
  std::set<std::string> seen;
  for (const CourseSession& s : sessions)
    if (seen.insert(s.trainee).second) byKey.emplace_back(SubjectKey(s.trainee), s.trainee);
  std::sort(byKey.begin(), byKey.end());
  std::vector<std::string> names;
  for (auto& [key, name] : byKey) names.push_back(std::move(name));
  return names;
}

bool ReadTraineeCourse(CourseRecord& record, const std::string& trainee, TraineeCourse& course, std::string& error) {
  // Cleared at once and filled as the reading goes on, so after a false return the course may be
  // empty or partial.
  course = TraineeCourse{};
  course.trainee = trainee;
  std::vector<CourseSession> sessions = record.Sessions(error);
  if (!error.empty()) return false;
  course.concerns = record.Concerns(trainee, error);
  if (!error.empty()) return false;
  for (CourseSession& s : sessions) {
    if (s.trainee != trainee) continue;
    CourseRow row;
    row.start = QDateTime::fromString(QString::fromStdString(s.start), Qt::ISODate);
    row.figures = FiguresOf(s);
    for (const auto& [concern, value] : record.Ratings(s.file, error)) row.ratings[concern] = value;
    if (!error.empty()) return false;
    // The session is moved last, since its start, figures and file name are read above.
    row.session = std::move(s);
    course.rows.push_back(std::move(row));
  }
  // The record gives them by start already; a start it could not date goes first, as there.
  return true;
}

double DayOf(const QDateTime& start) {
  // A start that could not be parsed counts as day 0, the same as 1 January 1970.
  if (!start.isValid()) return 0;
  const QDate epoch(1970, 1, 1);
  // Noon on 2 January 1970 gives 1.5. Whole days come from the calendar dates, so a change to
  // summer time does not shift them.
  return static_cast<double>(epoch.daysTo(start.date())) + start.time().msecsSinceStartOfDay() / 86400000.0;
}

namespace {

bool IsFeedback(const CourseRow& row) { return row.session.kind == SessionKind::Feedback; }

// Must equal the context written in the macros below, or the translation would not be found.
constexpr const char* kKindContext = "velqor::CourseProgress";

const char* KindWords(SessionKind kind) {
  switch (kind) {
    case SessionKind::Analysis: return QT_TRANSLATE_NOOP("velqor::CourseProgress", "Analisi EEG");
    case SessionKind::Feedback: return QT_TRANSLATE_NOOP("velqor::CourseProgress", "Neuro Feedback");
    case SessionKind::LongRecording: return QT_TRANSLATE_NOOP("velqor::CourseProgress", "Lunga registrazione");
  }
  return "";
}

}  // namespace

ChartLine MeanValueLine(const TraineeCourse& course) {
  ChartLine line{"Valore medio", {}};
  // A session without a mean adds no point, so the line runs straight from the one before it to
  // the one after.
  for (const CourseRow& row : course.rows)
    if (IsFeedback(row) && row.figures.mean) line.points.push_back({DayOf(row.start), *row.figures.mean});
  return line;
}

ChartLine RewardedLine(const TraineeCourse& course) {
  ChartLine line{"Premiato %", {}};
  for (const CourseRow& row : course.rows)
    if (IsFeedback(row) && row.figures.rewarded) line.points.push_back({DayOf(row.start), *row.figures.rewarded * 100});
  return line;
}

std::vector<ChartLine> RatingChangeLines(const TraineeCourse& course) {
  std::vector<ChartLine> lines;
  for (const std::string& concern : course.concerns) {
    ChartLine line{QString::fromStdString(concern), {}};
    // The base is the concern's own first rating, even if it was named some sessions into the
    // course. Ratings of 7, 5 and 8 give 0, -2 and 1.
    std::optional<int> first;
    for (const CourseRow& row : course.rows) {
      const auto it = row.ratings.find(concern);
      if (it == row.ratings.end()) continue;
      if (!first) first = it->second;
      line.points.push_back({DayOf(row.start), static_cast<double>(it->second - *first)});
    }
    // Added even without points, so that the lines match the concerns one for one.
    lines.push_back(std::move(line));
  }
  return lines;
}

QString KindText(SessionKind kind) { return QString::fromUtf8(KindWords(kind)); }

QString ShownKindText(SessionKind kind) { return QCoreApplication::translate(kKindContext, KindWords(kind)); }

QString DurationText(double seconds) {
  // Rounded to whole seconds, and never below 0: 3725.4 becomes 1:02:05, and 65 becomes 1:05 with
  // no hours.
  const long total = std::max(0L, std::lround(seconds));
  const long h = total / 3600, m = total / 60 % 60, s = total % 60;
  return h > 0 ? QString("%1:%2:%3").arg(h).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'))
               : QString("%1:%2").arg(m).arg(s, 2, 10, QChar('0'));
}

QString ShareText(const std::optional<double>& share) {
  return share ? QString::number(*share * 100, 'f', 0) + " %" : QString("-");
}

QString ValueText(const std::optional<double>& value) { return value ? QString::number(*value, 'f', 2) : QString("-"); }

QString ThresholdText(const SessionFigures& f) {
  if (!f.firstThreshold) return "-";
  if (*f.firstThreshold == *f.lastThreshold) return ValueText(f.firstThreshold);
  // The sign stands for a passage from first to last, not a comparison: "4.00 > 5.50" is a
  // threshold that rose.
  return ValueText(f.firstThreshold) + " > " + ValueText(f.lastThreshold);
}

QString DateText(const QDateTime& start) {
  return start.isValid() ? start.toString("dd/MM/yyyy HH:mm") : QString("-");
}

}  // namespace velqor
