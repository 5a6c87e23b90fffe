/*
 * Lets the user pick a trainee, look over the sessions, charts and ratings, and open a session,
 * rate it or write the report. FormLoad builds the controls before the first Reload, because the
 * refill writes straight into them. Reload takes the names from the record into trainees_,
 * CercaChange filters them into the list, AllieviChange takes the chosen one, and ShowTrainee
 * reads it into course_ and refills both tables. One index ties these together: a session's place
 * in course_.rows is its row in Sedute and its column in Valutazioni. Coming back to the window
 * runs Reload again with quiet_ set, which silences Warn.
 */
#include "course_window/course_window.h"

#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSaveFile>
#include <QTableWidget>
#include <cctype>

#include "common/subject_name.h"
#include "course/course_record.h"
#include "course/ratings_dialog.h"
#include "course_window/course_chart.h"
#include "course_window/course_chart_view.h"
#include "course_window/course_report.h"
#include "platform/dialogs.h"
#include "ui/button_keys.h"
#include "ui/geometry.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The window that shows a session of the kind, as its "Apri File" would.
const char* WindowOfKind(SessionKind kind) {
  // The names are the keys the window registry is asked for in ApriSedutaClick, so they must match
  // it exactly.
  switch (kind) {
    case SessionKind::Analysis: return "Form2";
    case SessionKind::Feedback: return "Form4";
    case SessionKind::LongRecording: return "Form9";
  }
  return "";
}

QTableWidgetItem* Cell(const QString& text) {
  // Made without a parent: the table takes ownership when setItem is called and frees the item
  // when it is replaced or cleared.
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  return item;
}

// Starts with no rows; the Fill methods set the count for each trainee. The name also serves as
// the accessible name and is not translated, unlike the column labels.
QTableWidget* Table(QWidget* parent, const char* name, const QStringList& columns) {
  auto* table = new QTableWidget(0, columns.size(), parent);
  table->setObjectName(name);
  table->setAccessibleName(name);
  table->setHorizontalHeaderLabels(columns);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setTabKeyNavigation(false);  // Tab goes on to the next control
  table->verticalHeader()->setVisible(false);
  // Rows as high as their text, at whatever size the window draws it.
  table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

}  // namespace

CourseWindow::CourseWindow(Services& services, QWidget* owner) : FormWindow(services, kName, owner) {
  setWindowTitle(tr("Velquor - Percorso allievo"));
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
}

// The members, record_ among them, are destroyed before the QWidget base deletes its children, so
// a dialog left to the base would outlive the record it refers to.
CourseWindow::~CourseWindow() {
  // A ratings window still open goes before the record it writes to.
  qDeleteAll(findChildren<RatingsDialog*>(Qt::FindDirectChildrenOnly));
}

// Positions are in twips within the form width of 15360 set by FormLoad. The right edge is shared:
// 3960 + 11160 for the sessions and 7740 + 7380 for the second chart both end at 15120.
void CourseWindow::CreateControls() {
  QLabel* cercaLabel = AddLabel("Label1", tr("Cerca allievo"), 120, 120, 3600, 255);
  Cerca = new QLineEdit(this);
  Cerca->setObjectName("Cerca");
  Cerca->setAccessibleName("Cerca allievo");
  Cerca->setGeometry(TwipsRect(120, 390, 3600, 360));
  cercaLabel->setBuddy(Cerca);
  connect(Cerca, &QLineEdit::textChanged, this, &CourseWindow::CercaChange);
  // Enter in the search box goes on to the trainee found.
  connect(Cerca, &QLineEdit::returnPressed, this, [this] {
    if (Allievi->count() > 0) Allievi->setFocus();
  });

  Allievi = new QListWidget(this);
  Allievi->setObjectName("Allievi");
  Allievi->setAccessibleName("Allievi");
  Allievi->setGeometry(TwipsRect(120, 840, 3600, 4200));
  connect(Allievi, &QListWidget::currentRowChanged, this, &CourseWindow::AllieviChange);

  AddLabel("Label2", tr("Sedute"), 3960, 120, 11160, 255);
  Sedute = Table(this, "Sedute",
                 {tr("Data"), tr("Tipo"), tr("Protocollo"), tr("Durata"), tr("Premiato"), tr("Media"), tr("Soglia"),
                  tr("File")});
  Sedute->setSelectionBehavior(QAbstractItemView::SelectRows);
  Sedute->setGeometry(TwipsRect(3960, 390, 11160, 4650));
  Sedute->horizontalHeader()->setStretchLastSection(true);
  // Enter or a double click on a session opens it.
  connect(Sedute, &QTableWidget::activated, this, [this] { ApriSedutaClick(); });
  // A session's row here is its column in Valutazioni. The bounds matter during a refill: row is
  // -1 when the table is emptied, and Valutazioni may still have the previous trainee's columns.
  connect(Sedute, &QTableWidget::currentCellChanged, this, [this](int row) {
    if (row >= 0 && row < Valutazioni->columnCount()) Valutazioni->selectColumn(row);
  });

  // The charts in the window's language (the report keeps the suite's Italian).
  GraficoAndamento = new CourseChartView(this, "GraficoAndamento", course_,
                                         [](QPainter& p, const QRectF& area, double text, const TraineeCourse& c) {
                                           DrawProgressChart(p, area, text, c, ChartWords::Shown());
                                         });
  GraficoAndamento->setGeometry(TwipsRect(120, 5160, 7500, 3300));
  GraficoValutazioni = new CourseChartView(this, "GraficoValutazioni", course_,
                                           [](QPainter& p, const QRectF& area, double text, const TraineeCourse& c) {
                                             DrawRatingsChart(p, area, text, c, ChartWords::Shown());
                                           });
  GraficoValutazioni->setGeometry(TwipsRect(7740, 5160, 7380, 3300));

  AddLabel("Label3", tr("Valutazioni per seduta (0-10)"), 120, 8580, 11160, 255);
  Valutazioni = Table(this, "Valutazioni", {});
  Valutazioni->setSelectionBehavior(QAbstractItemView::SelectColumns);
  // Table hides this header; here it is needed, as it carries the names of the concerns.
  Valutazioni->verticalHeader()->setVisible(true);
  Valutazioni->setGeometry(TwipsRect(120, 8850, 11160, 1770));

  // QT_TR_NOOP only marks a caption for the catalogue; the translation is done by tr in the loop
  // below.
  struct ButtonSpec {
    const char* name;
    const char* caption;
    int left, top;
    void (CourseWindow::*handler)();
  };
  const ButtonSpec buttons[] = {
      {"ApriSeduta", QT_TR_NOOP("Apri seduta"), 11520, 8850, &CourseWindow::ApriSedutaClick},
      {"Valuta", QT_TR_NOOP("Valutazioni"), 13380, 8850, &CourseWindow::ValutaClick},
      {"Rapporto", QT_TR_NOOP("Rapporto PDF"), 11520, 9600, &CourseWindow::RapportoClick},
      {"Uscita", QT_TR_NOOP("Uscita"), 13380, 9600, &CourseWindow::UscitaClick},
  };
  for (const ButtonSpec& b : buttons) {
    QPushButton* button = AddButton(b.name, tr(b.caption), b.left, b.top, 1740, 495, QColor(0xFF, 0xFF, 0xC0));
    connect(button, &QPushButton::clicked, this, b.handler);
    if (QString(b.name) == "ApriSeduta") ApriSeduta = button;
    if (QString(b.name) == "Valuta") Valuta = button;
    if (QString(b.name) == "Rapporto") Rapporto = button;
    if (QString(b.name) == "Uscita") Uscita = button;
  }
  // Needs Uscita, which the loop above sets.
  CloseOnEscape(this, Uscita);
  SetTabOrderFirst({Cerca, Allievi, Sedute}, nullptr);
}

void CourseWindow::FormLoad() {
  SetWindowTwips(15360, 11200);
  CreateControls();
  record_ = std::make_unique<CourseRecord>(services_.root.Root());
  std::string error;
  if (!record_->Open(error)) {
    // A null record_ means there is nothing to read: Reload, ShowTrainee and ValutaClick test for
    // it, so the window still opens, with an empty list.
    record_.reset();
    Warn(tr("Il percorso degli allievi non si puo' leggere:\r") + Text(error));
  } else if (!record_->SetAsideMessage().empty()) {
    Warn(Text(record_->SetAsideMessage()));
  }
  Reload();
  show();
  Cerca->setFocus();
}

void CourseWindow::Reload() {
  // Both choices are noted first because the refill replaces course_ and ShowTrainee selects the
  // latest session; the row is put back at the end if the table still has it.
  const std::string trainee = course_.trainee;
  const int row = Sedute ? Sedute->currentRow() : -1;
  trainees_.clear();
  if (record_) {
    std::string error;
    const std::vector<CourseSession> sessions = record_->Sessions(error);
    if (!error.empty()) Warn(tr("Il percorso degli allievi non si puo' leggere:\r") + Text(error));
    trainees_ = TraineeNames(sessions);
  }
  course_.trainee = trainee;
  CercaChange();
  if (row >= 0 && row < Sedute->rowCount()) Sedute->setCurrentCell(row, 0);
}

void CourseWindow::CercaChange() {
  // The same trainee whatever the letter case, accents or '_' for a blank.
  const std::string wanted = SubjectKey(Cerca->text().toStdString());
  const std::string shown = course_.trainee;
  // Without this, clearing the list could report a changed row and make ShowTrainee read the
  // record for a list only half built.
  Allievi->blockSignals(true);
  Allievi->clear();
  int keep = -1;
  for (const std::string& name : trainees_) {
    // The key is looked for anywhere in the name's key, not just at its start; an empty one is
    // found in every name, so the whole list shows.
    if (SubjectKey(name).find(wanted) == std::string::npos) continue;
    // The count before the item is added is the row it is about to get.
    if (name == shown) keep = Allievi->count();
    Allievi->addItem(Text(name));
  }
  Allievi->blockSignals(false);
  if (Allievi->count() > 0) Allievi->setCurrentRow(keep >= 0 ? keep : 0);
  // Called outright because an empty list changes no row and gives no signal; row -1 then clears
  // the course shown.
  AllieviChange();
}

void CourseWindow::AllieviChange() {
  const int row = Allievi->currentRow();
  ShowTrainee(row >= 0 ? Allievi->item(row)->text().toStdString() : std::string());
}

void CourseWindow::ShowTrainee(const std::string& trainee) {
  // Emptied first, so that nothing of the previous trainee stays if the read fails or no trainee
  // is chosen. The name is set before reading because Reload and the list use it to find the
  // trainee again.
  course_ = TraineeCourse{};
  course_.trainee = trainee;
  if (record_ && !trainee.empty()) {
    std::string error;
    if (!ReadTraineeCourse(*record_, trainee, course_, error))
      Warn(tr("Il percorso dell'allievo non si puo' leggere:\r") + Text(error));
  }
  // Sessions go first: FillRatings ends by marking the column of the row selected there.
  FillSessions();
  FillRatings();
  GraficoAndamento->update();
  GraficoValutazioni->update();
}

void CourseWindow::FillSessions() {
  // Going through zero drops the old items and the current cell with them.
  Sedute->setRowCount(0);
  Sedute->setRowCount(static_cast<int>(course_.rows.size()));
  for (int r = 0; r < Sedute->rowCount(); ++r) {
    const CourseRow& row = course_.rows[r];
    // The order must follow the column labels given in CreateControls, and the 8 below their
    // number. Rows must also stay in the order of course_.rows, since ChosenRow uses the row as an
    // index, so this table cannot be sorted on its own.
    const QString cells[] = {DateText(row.start),
                             ShownKindText(row.session.kind),
                             Text(row.session.protocol.value_or("-")),
                             DurationText(row.session.durationSeconds),
                             ShareText(row.figures.rewarded),
                             ValueText(row.figures.mean),
                             ThresholdText(row.figures),
                             Text(row.session.file)};
    for (int c = 0; c < 8; ++c) Sedute->setItem(r, c, Cell(cells[c]));
  }
  Sedute->resizeColumnsToContents();
  if (Sedute->rowCount() > 0) Sedute->setCurrentCell(Sedute->rowCount() - 1, 0);  // the latest
}

void CourseWindow::FillRatings() {
  // Clears items and header labels but not the table's size. The counts come before the labels
  // because labels past the current count are dropped.
  Valutazioni->clear();
  Valutazioni->setRowCount(static_cast<int>(course_.concerns.size()));
  Valutazioni->setColumnCount(static_cast<int>(course_.rows.size()));
  QStringList dates, concerns;
  for (const CourseRow& row : course_.rows) dates << row.start.toString("dd/MM");
  for (const std::string& c : course_.concerns) concerns << Text(c);
  Valutazioni->setHorizontalHeaderLabels(dates);
  Valutazioni->setVerticalHeaderLabels(concerns);
  // The table lies across the data: c is a session, r a concern. A 7 given to the third concern in
  // the first session goes to row 2, column 0; a concern not rated there gets a blank cell.
  for (int c = 0; c < Valutazioni->columnCount(); ++c)
    for (int r = 0; r < Valutazioni->rowCount(); ++r) {
      const auto& ratings = course_.rows[c].ratings;
      const auto it = ratings.find(course_.concerns[r]);
      Valutazioni->setItem(r, c, Cell(it == ratings.end() ? QString() : QString::number(it->second)));
    }
  Valutazioni->resizeColumnsToContents();
  // Selected again here, as the selection made during FillSessions met the old columns.
  if (const int row = Sedute->currentRow(); row >= 0 && row < Valutazioni->columnCount()) Valutazioni->selectColumn(row);
}

// The pointer leads into course_.rows and is good only until ShowTrainee next replaces course_; do
// not keep it across a Reload.
const CourseRow* CourseWindow::ChosenRow() const {
  const int row = Sedute->currentRow();
  return row >= 0 && row < static_cast<int>(course_.rows.size()) ? &course_.rows[row] : nullptr;
}

void CourseWindow::ApriSedutaClick() {
  const CourseRow* row = ChosenRow();
  if (!row) {
    Warn(tr("Scegliere prima una seduta."));
    return;
  }
  // A path of its own, so the last step does not need the row once another window has been shown.
  const std::filesystem::path file = services_.root.DataFolder() / row->session.file;
  if (!std::filesystem::exists(file)) {
    Warn(tr("Il file della seduta non c'e' piu':\r") + Text(file.string()));
    return;
  }
  if (!services_.windows) return;
  // The window may not open while another one's run is to be stopped first; it says why.
  auto* window = qobject_cast<FormWindow*>(services_.windows->Show(WindowOfKind(row->session.kind)));
  if (window) window->OpenSessionFile(QString::fromStdString(file.string()));
}

void CourseWindow::ValutaClick() {
  const CourseRow* row = ChosenRow();
  if (!row || !record_) {
    Warn(tr("Scegliere prima una seduta."));
    return;
  }
  RatingsDialog* dialog = ShowRatingsDialog(services_, this, *record_, row->session.file);
  // The new ratings are in the record, not in course_, so the whole course is read again.
  if (dialog) connect(dialog, &RatingsDialog::Saved, this, [this] { Reload(); });
}

std::filesystem::path CourseWindow::ReportPath() const {
  // The trainee's name in the form that is the same for every spelling, letters and digits only.
  std::string name;
  // Works byte by byte; the cast is needed because isalnum is undefined for negative values. A key
  // "anna rossi" gives Percorso_anna_rossi.pdf.
  for (char c : SubjectKey(course_.trainee)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return services_.root.File("RAPPORTI") / ("Percorso_" + name + ".pdf");
}

void CourseWindow::RapportoClick() {
  if (course_.trainee.empty()) {
    Warn(tr("Scegliere prima un allievo."));
    return;
  }
  const std::filesystem::path pdf = ReportPath();
  std::filesystem::path png = pdf;
  png.replace_extension(".png");
  QDir().mkpath(QString::fromStdString(pdf.parent_path().string()));
  // The PDF is done first; if the PNG then fails, the new PDF stays.
  for (const auto& [path, asPdf] : {std::pair{pdf, true}, std::pair{png, false}}) {
    QByteArray page;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a return
    // before that leaves an earlier report as it was.
    QSaveFile file(QString::fromStdString(path.string()));
    // The order counts: the page is rendered before the file is opened, and a short write stops
    // the commit.
    if (!RenderCourseReport(asPdf, course_, page) || !file.open(QIODevice::WriteOnly) ||
        file.write(page) != page.size() || !file.commit()) {
      Warn(tr("Il rapporto non si puo' scrivere:\r") + Text(path.string()) + "\r" + file.errorString());
      return;
    }
  }
  if (services_.dialogs)
    services_.dialogs->Message(this, tr("Rapporto del percorso scritto:\r") + Text(pdf.string()) + "\r" + Text(png.string()),
                               MsgButtons::Ok, MsgIcon::Information);
}

void CourseWindow::UscitaClick() { close(); }

void CourseWindow::closeEvent(QCloseEvent* event) {
  event->accept();
  // Closing leads back to Form1, by the Uscita button as by the window's own close control.
  if (services_.windows) services_.windows->Show("Form1");
}

void CourseWindow::changeEvent(QEvent* event) {
  FormWindow::changeEvent(event);
  // Back from a session's window: what it has written since is in the list. A record
  // that cannot be read then says nothing: its box, once closed, would bring us back here.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && Sedute && !quiet_) {
    quiet_ = true;
    Reload();
    quiet_ = false;
  }
}

void CourseWindow::Warn(const QString& text) {
  if (services_.dialogs && !quiet_) services_.dialogs->Message(this, text, MsgButtons::Ok, MsgIcon::Exclamation);
}

}  // namespace velqor
