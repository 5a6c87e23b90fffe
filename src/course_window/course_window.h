#pragma once
// The trainees' course: the trainees of the record with a search box; for the one chosen,
// the sessions by date, the charts of the mean value and of the share rewarded across the
// sessions and of the ratings against the first session, and the ratings per session. A
// session opens in its own window; its ratings are entered from here; the course report
// is written from here.
#include <filesystem>
#include <memory>
#include <string>

#include "course_window/course_progress.h"
#include "ui/form_window.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace velqor {

class CourseChartView;
class CourseRecord;

class CourseWindow : public FormWindow {
  Q_OBJECT
 public:
  CourseWindow(Services& services, QWidget* owner = nullptr);
  ~CourseWindow() override;

  // Opens the record, fills the list and shows the window.
  void FormLoad();

  // The name the window is known by to the registry and to the outside checks.
  static constexpr const char* kName = "Percorso";

  QLineEdit* Cerca = nullptr;
  QListWidget* Allievi = nullptr;
  QTableWidget *Sedute = nullptr, *Valutazioni = nullptr;
  CourseChartView *GraficoAndamento = nullptr, *GraficoValutazioni = nullptr;
  QPushButton *ApriSeduta = nullptr, *Valuta = nullptr, *Rapporto = nullptr, *Uscita = nullptr;

  // The course shown: the trainee chosen in the list, with sessions and ratings.
  const TraineeCourse& Course() const { return course_; }
  // Where the report of the trainee shown is written (its PDF; the PNG beside it).
  std::filesystem::path ReportPath() const;

 public slots:
  void CercaChange();
  void AllieviChange();
  void ApriSedutaClick();
  void ValutaClick();
  void RapportoClick();
  void UscitaClick();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  // The record read again, the trainee and the session chosen kept when they still are.
  void Reload();
  void ShowTrainee(const std::string& trainee);
  void FillSessions();
  void FillRatings();
  // The session of the chosen row; null when none is chosen.
  const CourseRow* ChosenRow() const;
  void Warn(const QString& text);

  std::unique_ptr<CourseRecord> record_;
  std::vector<std::string> trainees_;
  TraineeCourse course_;
  bool quiet_ = false;  // reading again on activation: failures are not told
};

}  // namespace velqor
