/*
 * Shows up to eight concerns of one session's trainee with a vote beside each, and writes them to
 * the course record. The constructor builds the controls before it loads, because loading fills or
 * disables them. Loading finds the trainee from the session's file name, then the trainee's stored
 * concerns and the votes already given for this session. Saving checks the rows from the top and
 * stops at the first wrong one with the window still open; otherwise it hands all the rows over in
 * one call, emits the signal and closes.
 */
#include "course/ratings_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <optional>
#include <set>

#include "common/subject_name.h"
#include "course/course_record.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"

namespace velqor {
namespace {

constexpr int kRowTop = 1260, kRowStep = 420;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

RatingsDialog::RatingsDialog(Services& services, CourseRecord& record, std::string file, QWidget* owner)
    : FormWindow(services, "RatingsDialog", owner), record_(record), file_(std::move(file)) {
  setWindowTitle("Velquor - Valutazione della seduta");
  // Closing frees the window, so the pointer that ShowRatingsDialog returns must not be used after
  // that.
  setAttribute(Qt::WA_DeleteOnClose);
  CreateControls();
  Load();
}

void RatingsDialog::CreateControls() {
  SetWindowTwips(7440, 6240);
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  Heading = AddLabel("Heading", "", 120, 120, 7080, 300);
  AddLabel("Explanation", "Quanto pesa oggi ciascun aspetto: da 0 (per niente) a 10 (moltissimo).", 120, 480,
           7080, 300);
  AddLabel("ConcernCaption", "Aspetto", 120, 900, 4800, 300);
  AddLabel("RatingCaption", "Voto", 5160, 900, 1200, 300);
  for (int i = 0; i < kRows; ++i) {
    const int top = kRowTop + i * kRowStep;
    Concern[i] = new QLineEdit(this);
    Concern[i]->setObjectName(QString("Concern%1").arg(i + 1));
    Concern[i]->setGeometry(TwipsRect(120, top, 4800, 360));
    Rating[i] = new QSpinBox(this);
    Rating[i]->setObjectName(QString("Rating%1").arg(i + 1));
    Rating[i]->setGeometry(TwipsRect(5160, top, 1200, 360));
    // The range begins one below the lowest vote because Qt shows the special text at the minimum:
    // -1 reads "-", while 0 stays a real vote.
    Rating[i]->setRange(-1, 10);
    Rating[i]->setSpecialValueText("-");
    Rating[i]->setValue(-1);
  }
  // With 8 rows the message starts at 1260 + 8 * 420 + 60 = 4680 and ends at 4980, just clear of
  // the buttons at 5220. More rows, or a larger step, would need the buttons and the window's
  // height changed too.
  Message = AddLabel("Message", "", 120, kRowTop + kRows * kRowStep + 60, 7080, 300);
  QPalette warning = Message->palette();
  warning.setColor(QPalette::WindowText, QColor(0x80, 0, 0));
  Message->setPalette(warning);
  Save = AddButton("Save", "Salva", 3960, 5220, 1560, 495);
  Skip = AddButton("Skip", "Salta", 5640, 5220, 1560, 495);
  connect(Save, &QPushButton::clicked, this, &RatingsDialog::SaveClick);
  connect(Skip, &QPushButton::clicked, this, &QWidget::close);
  CloseOnEscape(this, Skip);
  // Tab goes across a row, from the name to its vote, before it goes down to the next.
  std::vector<QWidget*> first;
  for (int i = 0; i < kRows; ++i) {
    first.push_back(Concern[i]);
    first.push_back(Rating[i]);
  }
  SetTabOrderFirst(first, nullptr);
}

void RatingsDialog::Load() {
  std::string error;
  trainee_ = record_.TraineeOf(file_, error);
  // An empty name covers two cases, told apart by `error`: the session is not in the record, or
  // the record could not be read. Either way nothing can be entered.
  if (trainee_.empty()) {
    Heading->setText("Seduta " + Q(file_));
    Message->setText(error.empty() ? "La seduta non e' ancora nel registro del percorso: non si puo' valutare."
                                   : "Il registro del percorso non si legge: " + Q(error));
    Save->setEnabled(false);
    for (int i = 0; i < kRows; ++i) Concern[i]->setEnabled(false), Rating[i]->setEnabled(false);
    Skip->setFocus();
    return;
  }
  Heading->setText("Allievo: " + Q(trainee_) + "    Seduta: " + Q(file_));
  // The trainee's concerns come back with their names fixed: renaming one would part it
  // from its earlier ratings. Rows beyond them take new ones.
  const std::vector<std::string> concerns = record_.Concerns(trainee_, error);
  const std::vector<std::pair<std::string, int>> ratings = record_.Ratings(file_, error);
  // Stops at whichever ends first, rows or concerns: with five concerns, rows 6 to 8 stay blank
  // and open to new names.
  for (int i = 0; i < kRows && i < static_cast<int>(concerns.size()); ++i) {
    Concern[i]->setText(Q(concerns[i]));
    Concern[i]->setReadOnly(true);
    for (const auto& [name, value] : ratings)
      if (name == concerns[i]) Rating[i]->setValue(value);
  }
  if (!error.empty()) Message->setText("Il registro del percorso non si legge: " + Q(error));
  (concerns.empty() ? static_cast<QWidget*>(Concern[0]) : Rating[0])->setFocus();
}

void RatingsDialog::SaveClick() {
  std::vector<std::pair<std::string, std::optional<int>>> ratings;
  std::set<std::string> seen;
  for (int i = 0; i < kRows; ++i) {
    // Outer spaces go and inner runs shrink to one, so a row holding only spaces counts as empty.
    const std::string name = Concern[i]->text().simplified().toStdString();
    const int value = Rating[i]->value();
    if (name.empty()) {
      if (value >= 0) {
        Message->setText(QString("Scrivere l'aspetto che ha il voto della riga %1.").arg(i + 1));
        Concern[i]->setFocus();
        return;
      }
      continue;
    }
    // Rows are compared by their SubjectKey, not by the text as typed.
    if (!seen.insert(SubjectKey(name)).second) {
      Message->setText(QString("L'aspetto della riga %1 e' gia' in un'altra riga.").arg(i + 1));
      Concern[i]->setFocus();
      return;
    }
    // A named row without a vote is still passed on, with no value, so the record can tell it from
    // a row that was left blank.
    ratings.emplace_back(name, value >= 0 ? std::optional<int>(value) : std::nullopt);
  }
  std::string error;
  if (!record_.SaveRatings(file_, ratings, error)) {
    Message->setText("Le valutazioni non si possono salvare: " + Q(error));
    return;
  }
  // Emitted before closing, so a directly connected listener still finds the window open.
  emit Saved();
  close();
}

void RatingsDialog::keyPressEvent(QKeyEvent* event) {
  // Enter in a name or a vote confirms, as the dialogs' default button does.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Save->isEnabled()) {
    SaveClick();
    return;
  }
  // Enter also comes here while Save is disabled, so the keyboard cannot save a session that has
  // no known trainee.
  FormWindow::keyPressEvent(event);
}

RatingsDialog* ShowRatingsDialog(Services& services, QWidget* parent, CourseRecord& record, const std::string& file) {
  auto* dialog = new RatingsDialog(services, record, file, parent);
  dialog->show();
  dialog->raise();
  dialog->activateWindow();
  return dialog;
}

}  // namespace velqor
