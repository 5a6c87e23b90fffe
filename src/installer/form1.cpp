/*
 * Runs the installer's window: Start1 copies the software, then five buttons that were hidden
 * until then each register one control. installation_ does the copying and registering and is
 * handed this window, whose Showing, FileDone and Pause display the current name, report a file's
 * outcome and wait between steps. variant_ decides the texts, the widths, whether errors are
 * counted and whether the package is removed at the end. started_ lets the copy run once after
 * FormLoad, and a refusal leaves it unset so that the user can try again.
 */
#include "installer/form1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/number_text.h"
#include "platform/dialogs.h"
#include "platform/time_scale.h"
#include "ui/geometry.h"
#include "ui/palette_color.h"
#include "ui/services.h"

namespace velqor::installer {

namespace {

// The user files kept that the box names one by one.
constexpr int kKeptNamesShown = 15;

}  // namespace

// The platform parameter is moved from, so installation_ is given the members variant_ and
// platform_. Both have to be declared before it in the class, since members are initialised in
// order of declaration.
Form1::Form1(Services& services, const InstallerVariant& variant, InstallerPlatform platform)
    : FormWindow(services, "Form1"),
      variant_(variant),
      platform_(std::move(platform)),
      installation_(variant_, platform_, services.launcher, *this) {
  setWindowTitle(tr(variant_.caption));
  setFont(SuiteFont("MS Sans Serif", 8.25, true));
  SetBackgroundColor(QColor(0xE0, 0xE0, 0xE0));

  start1_ = AddButton("Start1", tr("Installa Software"), 120, 2280, 1695, 360, QColor(0x80, 0xFF, 0x80));
  connect(start1_, &QPushButton::clicked, this, &Form1::Start1Click);

  text1_ = new QLineEdit(this);
  text1_->setObjectName("Text1");
  text1_->setAccessibleName("Text1");
  text1_->setGeometry(TwipsRect(2040, 2280, 1692, 360));
  text1_->setEnabled(false);

  // label2_ exists in variants that count errors; code that uses it depends on this flag or tests
  // the pointer.
  if (variant_.countsErrors) {
    label2_ = AddLabel("Label2", QString(), 3840, 2280, 1935, 375);
    label2_->setStyleSheet("background-color: #C0C0C0;");
  }

  endex_ = AddButton("Endex", tr("End"), variant_.endexLeft, 2280, 735, 372, QColor(0xFF, 0xFF, 0x80));
  connect(endex_, &QPushButton::clicked, this, &Form1::EndexClick);

  picture1_ = AddPicture("Picture1", 120, 2760, variant_.picture1Width, 372, Qt::white);
  picture1_->SetScale(picture1_->width(), picture1_->height());
  picture1_->SetTextFont("MS Sans Serif", 9.75, true);
  picture1_->SetForeColor(PaletteQColor(1));

  // Entry i handles button i + 1, so the table's order has to follow the buttons' numbers.
  void (Form1::*const handlers[5])() = {&Form1::Command1Click, &Form1::Command2Click, &Form1::Command3Click,
                                        &Form1::Command4Click, &Form1::Command5Click};
  // The buttons are 855 twips wide and start 960 apart, at 240, 1200, 2160, 3120 and 4080. They
  // stay hidden until Start1Click has finished the copy.
  for (int i = 0; i < 5; ++i) {
    commands_[i] = AddButton(QString("Command%1").arg(i + 1), tr("Start%1").arg(i + 1), 240 + 960 * i, 1080,
                             855, 375);
    commands_[i]->hide();
    connect(commands_[i], &QPushButton::clicked, this, handlers[i]);
  }

  label1_ = AddLabel("Label1", QString(), 240, 1680, 4695, 375);
  label1_->setStyleSheet("background-color: #C0C0C0;");
  label1_->hide();

  timer1_ = new QTimer(this);
  timer1_->setObjectName("Timer1");
  connect(timer1_, &QTimer::timeout, this, &Form1::Timer1Tick);
}

void Form1::FormLoad() {
  SetWindowTwips(variant_.widthTwips, 3240);
  Surface().SetScale(9.8, 9.3);
  Surface().SetTextFont("MS Sans Serif", 8.25, true);
  show();
  timer1_->stop();
  started_ = false;
  text1_->setText(FolderText(platform_.root));
  PrintIntroduction();
  start1_->setText(tr("Installa software"));
}

void Form1::PrintIntroduction() {
  DrawingSurface& s = Surface();
  s.Clear();
  for (std::size_t i = 0; i < variant_.introLines.size(); ++i) {
    s.SetForeColor(PaletteQColor(i == 0 ? 12 : 1));
    QString line = tr(variant_.introLines[i]);
    // Lines without a %1 skip arg, which would have no marker to replace and would log a warning.
    if (line.contains("%1")) line = line.arg(FolderText(platform_.root));
    s.Print(line);
  }
}

void Form1::Start1Click() {
  if (started_) return;
  if (label2_) label2_->setText(FolderText(platform_.source));
  const QString refusal = installation_.Refusal();
  if (!refusal.isEmpty()) {
    // Nothing was written: the user may put things right and press again.
    QApplication::beep();
    if (services_.dialogs) services_.dialogs->Message(this, refusal, MsgButtons::Ok, MsgIcon::None, tr("Errore!"));
    return;
  }
  // Set before Run, so another press during the copy or after it returns at once.
  started_ = true;
  installation_.Run();
  ShowKeptUserFiles();

  QApplication::beep();
  Surface().Clear();
  QStringList lines;
  for (const char* line : variant_.copiedLines) lines << tr(line);
  // Files that were not copied are never reported as all copied.
  const int failures = installation_.Failures();
  // The first of copiedLines is the one replaced, so a variant needs at least one such line. One
  // failure uses the singular text; three give " 3 files ...".
  if (failures == 1) lines[0] = tr(" Un file non e' stato ricopiato sul computer.");
  if (failures > 1) lines[0] = tr(" %1 files non sono stati ricopiati sul computer.").arg(failures);
  for (const QString& line : lines) Surface().Print(line);
  for (QPushButton* button : commands_) button->show();
  label1_->show();
}

// With 18 kept files the box lists 15 names and then says 3 more; with exactly 15 the closing line
// is left out.
void Form1::ShowKeptUserFiles() {
  const QStringList& kept = installation_.KeptUserFiles();
  if (kept.isEmpty() || !services_.dialogs) return;
  QStringList lines{tr("I seguenti files esistevano gia' e sono stati conservati:")};
  lines << kept.mid(0, kKeptNamesShown);
  if (kept.size() > kKeptNamesShown) lines << tr("... e altri %1 files.").arg(kept.size() - kKeptNamesShown);
  services_.dialogs->Message(this, lines.join('\r'), MsgButtons::Ok);
}

void Form1::Showing(const QString& name) {
  picture1_->Clear();
  picture1_->Print(name);
}

// The other outcomes pass without a message.
void Form1::FileDone(const FileReport& report) {
  if (report.outcome == FileOutcome::Failed)
    ShowCopyError(tr("Si e' verificato un errore non identificato!\rE' tuttavia possibile continuare premendo OK"));
  else if (report.outcome == FileOutcome::LinkSkipped)
    ShowCopyError(tr("%1 e' un collegamento e non viene copiato.\rE' tuttavia possibile continuare premendo OK")
                      .arg(report.file));
}

// A variant that counts errors gets no beep; its total in label2_ goes up once Message has
// returned. The label was created under the same flag, so it exists here.
void Form1::ShowCopyError(const QString& text) {
  if (!variant_.countsErrors) QApplication::beep();
  if (services_.dialogs) services_.dialogs->Message(this, text, MsgButtons::Ok, MsgIcon::None, tr("Errore!"));
  if (variant_.countsErrors) {
    ++errors_;
    label2_->setText(tr("Er=%1").arg(QString::fromStdString(CaptionText(errors_))));
  }
}

// n runs from 1 to 5, while kControlFiles counts from 0. A button is disabled once its control is
// registered or needs no registration; after a failure it stays enabled and can be pressed again.
void Form1::RegisterControl(int n) {
  QPushButton* button = Command(n);
  label1_->clear();
  // Lets the cleared label be painted before the registration takes over the thread.
  QApplication::processEvents();

  switch (installation_.RegisterControl(n)) {
    case Registration::Done:
    case Registration::NotNeeded:
      button->setEnabled(false);
      if (n == 5) {
        // Reached when the fifth control succeeds or needs nothing, so the package files remain
        // while that step is still to be repeated.
        if (variant_.removesPackage) installation_.RemovePackageFiles();
        label1_->setText(tr("Installazione completata, premere END."));
      }
      break;
    case Registration::NoSystemFolder:
      // The last button says what failed; the package stays where it is.
      if (n == 5 && services_.dialogs)
        services_.dialogs->Message(
            this,
            tr("Il componente %1 non e' stato registrato: la cartella di sistema (%2 o %3) non e' stata "
               "trovata.\rI files del pacchetto non sono stati rimossi.")
                .arg(QString(kControlFiles[n - 1]), FolderText(platform_.sysWow64), FolderText(platform_.system32)),
            MsgButtons::Ok, MsgIcon::None, tr("Errore"));
      break;
    case Registration::Failed:
      if (services_.dialogs) services_.dialogs->Message(this, tr("Errore"), MsgButtons::Ok);
      break;
  }
}

// The installer's pauses between its steps wait in a nested loop: the installation is a
// fixed sequence of copies and registrations, and the window takes no input meanwhile.
void Form1::Pause() {
  // Set before the timer starts, so the wait cannot find it already false. Timer1Tick clears it,
  // which ends the wait.
  pausing_ = true;
  services_.time->StartTimer(*timer1_, 600);
  services_.time->WaitUntil([this] { return !pausing_; }, -1, timer1_, &QTimer::timeout);
}

void Form1::Timer1Tick() {
  // A QTimer repeats by default; stopping it makes each pause a single tick.
  timer1_->stop();
  pausing_ = false;
}

void Form1::EndexClick() { services_.EndProgram(); }

// Closing the window ends the program just as the End button does.
void Form1::closeEvent(QCloseEvent* event) {
  event->accept();
  services_.EndProgram();
}

}  // namespace velqor::installer
