#pragma once
// The ratings of one session: the trainee's concerns (five to eight, named the first time
// and offered again after) and how much each weighs today, 0 to 10. Skipping saves
// nothing. Opened after a feedback session and from the course window.
#include <string>
#include <vector>

#include "ui/form_window.h"

class QLabel;
class QLineEdit;
class QSpinBox;

namespace velqor {

class CourseRecord;

class RatingsDialog : public FormWindow {
  Q_OBJECT
 public:
  static constexpr int kRows = 8;

  // The record must outlive the window (it is its owner's, or the program's).
  RatingsDialog(Services& services, CourseRecord& record, std::string file, QWidget* owner = nullptr);

  const std::string& File() const { return file_; }

  // Controls by their names: Concern1..8 with Rating1..8 (the value -1 shows "-": not
  // rated this time), Heading, Message, Save ("Salva") and Skip ("Salta").
  QLabel *Heading = nullptr, *Message = nullptr;
  QLineEdit* Concern[kRows] = {};
  QSpinBox* Rating[kRows] = {};
  QPushButton *Save = nullptr, *Skip = nullptr;

 signals:
  // The ratings are in the record.
  void Saved();

 public slots:
  void SaveClick();

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void CreateControls();
  void Load();

  CourseRecord& record_;
  std::string file_;
  std::string trainee_;
};

// Opens the ratings window of the session in `file` over `parent` and returns at once;
// the window goes when it is closed.
RatingsDialog* ShowRatingsDialog(Services& services, QWidget* parent, CourseRecord& record, const std::string& file);

}  // namespace velqor
