/*
 * Runs the two-channel analysis window: it builds the controls, starts and ends runs, and shows
 * each block as it is analysed. Start links the instrument through session_, whose callbacks lead
 * to StartAcquisition and then to BlockAnswered for each block. An accepted block goes through
 * RunBlockPipeline, which fills stores_ and calls ShowBlockStage for the drawing, and then the
 * next one is requested. Stop mostly just sets flags_; the next outcome that reaches BlockAnswered
 * takes the run to EndRun, the recording and the results. Handlers share flags_, blockCount_ and
 * the interval limits, so the order in which these change matters.
 */
#include "eeg_window/form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <cmath>

#include "common/instrument.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "common/rounding.h"
#include "common/palette.h"
#include "analysis/artefacts.h"
#include "analysis/read_in.h"
#include "analysis/bands.h"
#include "analysis/background_curve.h"
#include "analysis/block_spectrum.h"
#include "analysis/mains_filter.h"
#include "analysis/synchrony.h"
#include "eeg_window/egs_recording.h"
#include "eeg_window/temp_recording_slot.h"
#include "analysis/block_outputs.h"
#include "platform/root_folder.h"
#include "platform/dialogs.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {
namespace {
const QColor kLightYellow(0xFF, 0xFF, 0xC0), kLightGreen(0xC0, 0xFF, 0xC0), kLightOrange(0xFF, 0xE0, 0xC0);
}  // namespace

Form2::~Form2() = default;

Form2::Form2(Services& services, QWidget* owner)
    : FormWindow(services, "Form2", owner), stores_(std::make_unique<AnalysisStores>()),
      core_(services, this),
      session_(services, this) {
  setWindowTitle(tr("Velquor - EEG Analysis 2 channels -  version Nov.2021"));
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  // Unit factors stand in until FormLoad replaces them with those of the setup.
  factors_ = UnitSpectralFactors();
  session_.onLinked = [this] { StartAcquisition(); };
  session_.onNotStarted = [this] { session_.ReleaseNames(); };
  session_.onBlock = [this](RunSession::BlockOutcome outcome) { BlockAnswered(outcome); };
  // A stop pressed while the link is set up or the instrument stays silent ends the run.
  session_.runEnding = [this] { return flags_.Stopped; };
}




// The slot's own file when one is held, otherwise the fixed temporary name in the data folder.
std::filesystem::path Form2::TempPath() const {
  return tempSlot_ ? tempSlot_->Path() : services_.root.DataFile(kTempRecordingName);
}

void Form2::CreateControls() {
  struct PictureSpec { int n; double l, t, w, h, sw, sh; };
  // The trace boxes: a unit a sample of the block, and a unit either side.
  constexpr double kTraceUnits = kBlockSamples + 2;
  // Each row gives the box number, then left, top, width and height in window units, then the
  // width and height of the box's own drawing scale. The drawing code works in that last scale, so
  // changing it moves what is drawn even if the box stays where it is.
  const PictureSpec pictures[] = {{1, 15, 2, 438, 80, kTraceUnits, 258},    {2, 494, 2, 438, 80, kTraceUnits, 258},
                                  {3, 15, 100, 438, 418, 256, 256}, {4, 494, 100, 438, 418, 256, 256},
                                  {7, 455, 100, 38, 418, 20, 60},   {8, 15, 520, 438, 26, 200, 30},
                                  {9, 495, 520, 438, 26, 200, 30},  {5, 955, 100, 232, 418, 200, 258},
                                  {6, 12, 552, 920, 175, 720, 200}};
  for (const PictureSpec& p : pictures) {
    const QRect r = UnitsRect(p.l, p.t, p.w, p.h);
    auto* box = new DrawingSurface(this, QString("Picture%1").arg(p.n));
    box->move(r.topLeft());
    box->SetBackground(p.n == 8 || p.n == 9 ? QColor(0xC0, 0xC0, 0xC0) : Qt::white);
    box->SetPixelSize(r.size());
    box->SetScale(p.sw, p.sh);
    box->SetTextFont("MS Sans Serif", 8.25, true);
    // Stored under the box number, 1 to 9, and not under the row's position: the table lists box 7
    // before boxes 5 and 6.
    pictures_[p.n] = box;
  }
  pictures_[1]->SetForeColor(Pal(12));
  pictures_[2]->SetForeColor(Pal(12));

  auto label = [&](const char* name, double l, double t, double w, double h) {
    auto* x = new QLabel(this);
    x->setObjectName(name);
    x->setGeometry(UnitsRect(l, t, w, h));
    return x;
  };
  auto edit = [&](const char* name, double l, double t, double w, double h, QLabel* buddy) {
    auto* x = new QLineEdit(this);
    x->setObjectName(name);
    x->setGeometry(UnitsRect(l, t, w, h));
    if (buddy) buddy->setBuddy(x);
    return x;
  };
  Label2 = label("Label2", 943, 2, 96, 26);
  Text2 = edit("Text2", 1040, 2, 146, 26, Label2);
  Label3 = label("Label3", 943, 50, 96, 26);
  Text3 = edit("Text3", 1040, 50, 146, 26, Label3);
  Label4 = label("Label4", 943, 540, 243, 26);
  Label5 = label("Label5", 943, 570, 243, 26);
  HScroll1 = new QScrollBar(Qt::Horizontal, this);
  HScroll1->setObjectName("HScroll1");
  HScroll1->setGeometry(UnitsRect(943, 600, 58, 26));
  HScroll1->setRange(10, 220);
  HScroll1->setSingleStep(5);
  HScroll1->setPageStep(5);
  // The signals are connected only at the end of this method, so setting values here runs no
  // handler. FormLoad therefore sets eegScale_ to 80 and displaySpeed_ to 6 itself, and the two
  // places must agree.
  HScroll1->setValue(80);
  Label6 = label("Label6", 1003, 600, 194, 26);
  HScroll2 = new QScrollBar(Qt::Horizontal, this);
  HScroll2->setObjectName("HScroll2");
  HScroll2->setGeometry(UnitsRect(943, 632, 58, 26));
  HScroll2->setRange(1, 12);
  HScroll2->setValue(6);
  Label7 = label("Label7", 1003, 632, 194, 26);
  Label8 = label("Label8", 943, 660, 110, 26);
  Label9 = label("Label9", 1063, 660, 38, 26);
  Endx1 = new QPushButton(tr("End"), this);
  Endx1->setObjectName("Endx1");
  Endx1->setGeometry(UnitsRect(1112, 660, 76, 28));
  SetButtonColor(Endx1, kLightOrange);
  Check3 = new QCheckBox(tr("Filtro 50 Hz"), this);
  Check3->setObjectName("Check3");
  Check3->setGeometry(UnitsRect(945, 695, 240, 20));
  Check2 = new QCheckBox(tr("Filtro  eliminazione  autom. artefatti"), this);
  Check2->setObjectName("Check2");
  Check2->setGeometry(UnitsRect(945, 715, 240, 20));
  Option1 = new QRadioButton(tr("Valori medi"), this);
  Option1->setObjectName("Option1");
  Option1->setGeometry(UnitsRect(943, 745, 110, 20));
  Option2 = new QRadioButton(tr("Valori max"), this);
  Option2->setObjectName("Option2");
  Option2->setGeometry(UnitsRect(1064, 745, 110, 20));
  Slider1 = new QSlider(Qt::Horizontal, this);
  Slider1->setObjectName("Slider1");
  Slider1->setGeometry(UnitsRect(1, 754, 944, 31));
  Slider1->setRange(0, 240);
  Label10 = label("Label10", 946, 775, 240, 39);
  Label1 = label("Label1", 12, 790, 485, 26);
  Text1 = edit("Text1", 507, 790, 424, 26, Label1);
  Text1->setEnabled(false);

  auto* bar = new QFrame(this);
  bar->setObjectName("ButtonBar");
  bar->setFrameShape(QFrame::Box);
  bar->setGeometry(UnitsRect(12, 815, 1174, 60));
  // `slot` holds the address of the member pointer, which lets the loop below store each new
  // button in its own member. QT_TR_NOOP only marks a caption for translation; the tr() in the
  // loop translates it.
  struct ButtonSpec { QPushButton** slot; const char* name; const char* caption; QColor color; };
  const ButtonSpec buttons[] = {
      {&Starts1, "Starts1", QT_TR_NOOP("Start"), kLightYellow},
      {&Registra, "Registra", QT_TR_NOOP("Registra"), kLightYellow},
      {&Artefact, "Artefact", QT_TR_NOOP("Artefatti"), kLightYellow},
      {&Annotax, "Annotax", QT_TR_NOOP("Annota"), kLightYellow},
      {&Stopd1, "Stopd1", QT_TR_NOOP("Stop"), kLightGreen},
      {&Command1, "Command1", QT_TR_NOOP("Commento"), kLightGreen},
      {&Openx, "Openx", QT_TR_NOOP("Apri File"), kLightGreen},
      {&Display, "Display", QT_TR_NOOP("Display"), kLightGreen},
      {&Stampa, "Stampa", QT_TR_NOOP("Stampa"), kLightGreen},
      {&Command2, "Command2", QT_TR_NOOP("Informaz."), kLightOrange}};
  const QRect barRect = bar->geometry();
  // For a bar 1174 pixels wide a slot is 96: the first button starts at 8 and is 96 - 9 = 87 wide.
  // After ten buttons x is 968, which leaves 1174 - 968 - 4 = 202 for Check1.
  const int slot = barRect.width() * 96 / 1174;  // 96 units a button, the rest for Check1
  int x = slot / 12;
  for (const ButtonSpec& b : buttons) {
    auto* button = new QPushButton(tr(b.caption), bar);
    button->setObjectName(b.name);
    button->setGeometry(x, barRect.height() / 5, slot - slot / 10, barRect.height() * 3 / 5);
    SetButtonColor(button, b.color);
    *b.slot = button;
    x += slot;
  }
  Check1 = new QCheckBox(tr("Mostra curva rumore di fondo"), bar);
  Check1->setObjectName("Check1");
  Check1->setGeometry(x, barRect.height() / 5, barRect.width() - x - 4, barRect.height() * 3 / 5);

  SetTabOrderFirst({Text2, Text3}, bar);

  connect(Starts1, &QPushButton::clicked, this, &Form2::Starts1Click);
  connect(Stopd1, &QPushButton::clicked, this, &Form2::Stopd1Click);
  connect(Endx1, &QPushButton::clicked, this, &Form2::Endx1Click);
  connect(Registra, &QPushButton::clicked, this, &Form2::RegistraClick);
  connect(Artefact, &QPushButton::clicked, this, &Form2::ArtefactClick);
  connect(Check1, &QCheckBox::clicked, this, &Form2::Check1Click);
  connect(Check2, &QCheckBox::clicked, this, &Form2::Check2Click);
  connect(Option1, &QRadioButton::clicked, this, &Form2::Option1Click);
  connect(Option2, &QRadioButton::clicked, this, &Form2::Option2Click);
  connect(HScroll1, &QScrollBar::valueChanged, this, &Form2::HScroll1Change);
  connect(HScroll2, &QScrollBar::valueChanged, this, &Form2::HScroll2Change);
  connect(Openx, &QPushButton::clicked, this, &Form2::OpenxClick);
  connect(Display, &QPushButton::clicked, this, &Form2::DisplayClick);
  connect(Slider1, &QSlider::valueChanged, this, &Form2::Slider1Change);
  connect(pictures_[6], &DrawingSurface::mousePressed, this, &Form2::Picture6MouseDown);
  connect(pictures_[6], &DrawingSurface::mouseMoved, this, &Form2::Picture6MouseMove);
  connect(pictures_[6], &DrawingSurface::mouseReleased, this, &Form2::Picture6MouseUp);
  connect(Annotax, &QPushButton::clicked, this, &Form2::AnnotaxClick);
  connect(Text1, &QLineEdit::returnPressed, this, &Form2::Text1Enter);
  connect(Stampa, &QPushButton::clicked, this, &Form2::StampaClick);
  connect(Command1, &QPushButton::clicked, this, &Form2::Command1Click);
  connect(Command2, &QPushButton::clicked, this, &Form2::Command2Click);
}

// Sets up in dependent order: the scale before the controls that are placed by it, and the boxes
// before session_ receives two of them.
void Form2::FormLoad() {
  SetWindowTwips(15360, 11200);
  Surface().SetScale(1200, 900);
  Surface().SetTextFont("MS Sans Serif", 8, true);
  setFont(SuiteFont("MS Sans Serif", 8.25, true));
  CreateControls();
  // setChecked does not emit clicked, so none of the click handlers run for these starting states.
  Check3->setChecked(true);
  Check2->setChecked(true);
  Option2->setChecked(true);
  decimalSeparator_ = SystemDecimalSeparator();

  savedColor_ = Starts1->property("backColor").value<QColor>();
  runDate_ = QString::fromStdString(TodayDate());
  eegScale_ = 80;
  displaySpeed_ = 6;
  artefactThreshold_ = 130;
  flags_ = Flags{};
  blockCount_ = 0;
  show();

  factors_ = core_.LoadSetup().factors;
  // The session gets the address of block_ and reads each block into it, which is why
  // BlockAnswered finds the samples there without being passed them.
  session_.Configure(LinkWindow::Analysis, {pictures_[1], pictures_[3]}, core_.PortNumber(), &block_);
  DrawLayout();
  DrawAmplitudeAxes();
  RaiseProcessPriority();
  Text2->setFocus();
  // Comes last, when the window is shown and the session is configured.
  OfferCutRuns();
}

// The tests go from the run's state to the names, and the link is requested only when all have
// passed. A finished run leaves both ResultsReady and Stopped set, so a new Start goes through
// without another Stop.
void Form2::Starts1Click() {
  if (flags_.Acquiring) return;
  if (RunEnding()) {
    // Stopped, but the block that ends the run (and writes its recording) is still to
    // come: the new run starts once it has, so neither is lost.
    session_.StartWhenEnded([this] { Starts1Click(); });
    return;
  }
  if (session_.Active()) return;  // the link is being set up
  if (flags_.ResultsReady && !flags_.Stopped) {
    services_.dialogs->Message(this, tr("Premere prima Stop!"));
    return;
  }
  if (!core_.Filled(Text2, tr("Scrivere nome del file!"))) return;
  Text1->clear();
  openedFile_.clear();
  openedTitle_.clear();
  flags_.ResultsReady = flags_.RestartPending = flags_.Replaying = flags_.Stopped = flags_.Acquiring =
      flags_.Recording = false;
  if (!core_.PlainName(Text2)) return;
  // Checked before the link, so a run does not begin under a name that already has a recording.
  if (RecordingExists(services_.root.DataFolder(), NameOnDisk(Text2->text()))) {
    services_.dialogs->Message(this, tr("Questo nome di file esiste gia'!Cambiare nome!"));
    return;
  }
  if (!core_.Filled(Text3, tr("Scrivere nome del soggetto!"))) return;
  // The run records under the names of its Start, whatever the boxes show later.
  session_.TakeRunNames(Text2, Text3);
  // Taken from the session and not from the boxes, so the shared names are those the run records
  // under.
  services_.recordingName = session_.RunName();
  services_.subjectName = session_.RunSubject();
  Label8->clear();
  DrawLayout();
  session_.requests() = {};
  session_.Link();
}

// Begins a run on a working link, either after Start or from EndRun when a restart is pending.
// Stores, flags, notes and counters are reset before the first block is requested, because
// BlockAnswered counts on from them.
void Form2::StartAcquisition() {
  if (!LinkOk()) return;
  ClearRunAccumulators(*stores_);
  DrawLayout();
  flags_.Acquiring = true;
  flags_.Replaying = flags_.Stopped = flags_.RestartPending = flags_.ResultsReady = false;
  notes_.clear();
  blockCount_ = 0;
  blockStart_ = 0;
  pacingDelay_ = 1;
  replayStart_ = blockTotal_ = intervalFirst_ = intervalLast_ = 0;
  session_.BeginRun();
  session_.RequestBlock(instrument::kAnalysisReadAfterRequestMs);
}

// Takes the outcome of one block request and decides what follows: analyse, reject, end or do
// nothing. Only a block that was read and passed the amplitude test raises blockCount_.
void Form2::BlockAnswered(RunSession::BlockOutcome outcome) {
  switch (outcome) {
    case RunSession::BlockOutcome::Read: break;
    case RunSession::BlockOutcome::Stopped:
      // Stopped while the instrument stayed silent: the run ends as a Stop ends it.
      EndRun();
      return;
    case RunSession::BlockOutcome::RequestedAgain:
    case RunSession::BlockOutcome::ProgramEnded: return;
  }
  // The amplitude test runs on every block as soon as it has been read.
  flags_.ArtefactFound = CheckArtefactThreshold(block_, artefactThreshold_);
  if (flags_.ArtefactFound) {
    // With Stop already pressed, a block with an artefact ends the run without being counted or
    // analysed. Otherwise it is shown and another is requested in its place.
    if (flags_.Stopped) EndRun();
    else RejectBlock();
    return;
  }
  // Raised before the pipeline, which files its results under this number: the first block is 1,
  // and SynchronyValues is read at the same index below.
  ++blockCount_;
  blockStart_ = services_.time->Now();
  RunBlockPipeline();
  services_.PutBlock(AnalysisBandsOutput(), AnalysisBandValues(stores_->BandValues));
  services_.PutBlock(AnalysisSynchronyOutput(), {stores_->SynchronyValues[blockCount_]});
  if (flags_.Stopped || flags_.RestartPending) {
    EndRun();
    return;
  }
  // Signals are blocked so that moving the slider to the new block does not run Slider1Change as
  // if the user had dragged it.
  Slider1->blockSignals(true);
  Slider1->setValue(blockCount_);
  Slider1->blockSignals(false);
  Label9->setText(QString::fromStdString(CaptionText(int64_t{blockCount_})));
  const double elapsedMs = (services_.time->Now() - blockStart_) * 1000.0;
  lastProcessingMs_ = elapsedMs * services_.time->Scale();
  // The time spent on this block is taken off the wait for the next: 12.7 ms of work shortens it
  // by 12. If the work took the whole interval or longer, the wait is 1 ms, never zero or
  // negative.
  pacingDelay_ = instrument::kAnalysisPacingMs - static_cast<int>(std::floor(elapsedMs));
  if (pacingDelay_ < 1) pacingDelay_ = 1;
  // The run holds 241 blocks: the request after the last one is never read.
  if (blockCount_ >= instrument::kAnalysisRunBlocks)
    session_.NextBlock(pacingDelay_, instrument::kAnalysisReadAfterRequestMs, [this] {
      flags_.Stopped = true;
      EndRun();
    });
  else
    session_.NextBlock(pacingDelay_, instrument::kAnalysisReadAfterRequestMs);
}

// Shows the refused block in the two trace boxes and asks for another. The samples are not
// analysed or appended, and blockCount_ stays as it was.
void Form2::RejectBlock() {
  for (int c = 1; c <= 2; ++c) {
    DrawingSurface* box = pictures_[c];
    box->Clear();
    // Starts at 2 because each line joins sample i to the one before it. The subtraction turns the
    // trace over: sample 0 is drawn at 255 and sample 255 at 0.
    for (int i = 2; i <= kBlockSamples; ++i)
      box->Line(i - 1, 255 - block_(i - 1, c), i, 255 - block_(i, c), Pal(1));
  }
  pictures_[1]->Point(1, 1, Pal(15));
  pictures_[1]->Print(tr("Artefatto!"));
  session_.NextBlock(instrument::kAnalysisArtefactPauseMs, instrument::kAnalysisReadAfterRequestMs);
}

// Ends the session's run first, then follows the flags. A stopped run that was recording writes
// its file before the pause and the results, so the file does not wait for the message in
// ShowRunResults to be answered. A restart without a stop goes straight to a new acquisition, with
// no results shown.
void Form2::EndRun() {
  session_.EndRun();
  if (flags_.Stopped) {
    if (flags_.Recording) {
      WriteRecording();
      // A short pause once the recording is written, before the run's results.
      session_.Pause(instrument::kAnalysisAfterRecordingPauseMs, [this] { ShowRunResults(); });
      return;
    }
    ShowRunResults();
  }
  if (flags_.RestartPending) StartAcquisition();
}

void Form2::ShowRunResults() {
  pictures_[1]->Clear();
  pictures_[1]->PrintAt(10, 1, tr("Fine della registrazione!"));
  Label1->setText(tr("Registrazione Disattiva"));
  Label1->setStyleSheet(QString("color: %1;").arg(Pal(1).name()));
  flags_.Acquiring = false;
  intervalDrag_ = false;
  flags_.ResultsReady = true;
  replayStart_ = 1;
  intervalFirst_ = 1;
  // The interval starts as the whole run: 120 accepted blocks give 1 to 120. With no block
  // accepted it is 1 to 0, which ShowIntervalResults guards against by testing blockTotal_.
  blockTotal_ = intervalLast_ = blockCount_;
  ShowIntervalResults();
  Label8->setText(tr("Totale=%1s").arg(QString::fromStdString(CaptionText(blockCount_ * instrument::kAnalysisLiveSecondsPerBlock))));
  services_.dialogs->Message(this, tr("Attenzione: per una Analisi affidabile \roccorrono almeno 7 minuti di dati eeg!\r"));
  // Told last, because a Start held back by StartWhenEnded would reset the flags and results set
  // above.
  session_.RunEnded();
}

// The statistics are computed before the synchrony box and the panels that present the interval.
// Without blocks that part is skipped, so the empty interval 1 to 0 never reaches the computation.
void Form2::ShowIntervalResults() {
  DrawCoherenceChart();
  if (blockTotal_ > 0) {
    DrawRecordSynchrony();
    ComputeIntervalStatistics(intervalFirst_, intervalLast_, *stores_);
    DrawIntervalSynchronyBox();
  }
  DrawIntervalPanels();
}

void Form2::Stopd1Click() {
  // A run in progress ends at its next block, which writes the recording.
  flags_.Stopped = true;
  flags_.Replaying = false;
  flags_.Acquiring = false;
  // Cuts short a wait in progress, so the stop is noticed without waiting for its full time.
  if (services_.time) services_.time->Wake();
}

// Only asks for the close; closeEvent makes the final decision and ends a run that is still open.
void Form2::Endx1Click() {
  if (flags_.Stopped || flags_.ResultsReady) {
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(1, 1, tr("Attendere.."));
    close();
  } else {
    services_.dialogs->Message(this, tr("Prima premere Stop.."));
  }
}

void Form2::FinishBeforeExit() {
  // The temporary recording stays as it is, whole blocks only, for the recovery at the
  // next start; the instrument is told to stop.
  if (session_.InRun() || session_.Active()) session_.EndRun();
}

// Refuses or delays the close while work is going on, and otherwise ends what is left before the
// link is closed. The order of the tests matters: a replay or read-in loop comes first, then a run
// nobody has stopped, then a stopped run that still waits for its last block.
void Form2::closeEvent(QCloseEvent* event) {
  if (inLoop_) {
    // A replay or a read-in runs: it stops at its next block, and the window closes then.
    flags_.Stopped = true;
    flags_.Replaying = false;
    closeAfterLoop_ = true;
    if (services_.time) services_.time->Wake();
    event->ignore();
    return;
  }
  // True only while acquiring without a stop; a window that is idle or already stopped goes on.
  if (!(flags_.Stopped || !flags_.Acquiring)) {
    services_.dialogs->Message(this, tr("Prima premere Stop.."));
    event->ignore();
    return;
  }
  if (RunEnding()) {
    // Stopped between two blocks: the run ends here, with its recording written.
    session_.StartWhenEnded(nullptr);
    session_.EndRun();
    WriteRecording();
    session_.RunEnded();
  }
  session_.CloseLink();
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

// Changes the amplitude limit that BlockAnswered applies, so a new value counts from the next
// block read. It is refused while automatic removal is ticked.
void Form2::ArtefactClick() {
  if (Check2->isChecked()) {
    services_.dialogs->Message(this, tr("Funzione attiva solo se si esclude\rla rimozione automatica artefatti"));
    return;
  }
  const QString prompt = tr("Modifica soglia degli artefatti: valore attuale=%1\r"
                            "Introdurre il nuovo valore (minimo=70 massimo=130)\r"
                            "Valore minimo= sono accettati solo dati buoni\r"
                            "ma molti dati possono essere scartati.\r"
                            "Valore max= sono accettati dati buoni e cattivi. Rischio!")
                             .arg(QString::fromStdString(CaptionText(int64_t{artefactThreshold_})));
  const QString answer = services_.dialogs->Input(this, prompt, tr("Artefacts"), QString(), QPoint(200, 400));
  const int64_t value = Rounded(LeadingNumber(answer.toStdString()));
  // Zero or less leaves the threshold as it is. Other answers are brought into 70 to 130: 50 gives
  // 70, 95 stays 95 and 200 gives 130, so the cast to 16 bits cannot overflow.
  if (value <= 0) return;
  artefactThreshold_ = static_cast<int16_t>(value < 70 ? 70 : value > 130 ? 130 : value);
}

// Runs on ticking and on unticking alike, so a threshold entered through ArtefactClick goes back
// to 130 with either click.
void Form2::Check2Click() { artefactThreshold_ = 130; }

// Redraws only when results are on show; during a run the click itself draws nothing.
void Form2::Option1Click() {
  if (flags_.ResultsReady) DrawIntervalPanels();
}

void Form2::Option2Click() {
  if (flags_.ResultsReady) DrawIntervalPanels();
}

// The curve is fitted again from stores_ before the panels are drawn, on ticking and unticking
// alike.
void Form2::Check1Click() {
  if (!FileOpen()) {
    services_.dialogs->Message(this, tr("Solo su lettura file!"));
    return;
  }
  FitBackgroundCurve(*stores_);
  DrawIntervalPanels();
}

// The axes follow the scale at once, even during a run. Statistics and panels are redone only for
// finished results with at least one block, since an empty interval has nothing to compute.
void Form2::HScroll1Change(int value) {
  eegScale_ = value;
  Label6->setText(tr("EEG microvolts%1").arg(QString::fromStdString(CaptionText(value))));
  DrawAmplitudeAxes();
  if (flags_.ResultsReady && blockTotal_ > 0) {
    ComputeIntervalStatistics(intervalFirst_, intervalLast_, *stores_);
    DrawIntervalPanels();
  }
}

// Only stores the value and shows it; nothing is redrawn here.
void Form2::HScroll2Change(int value) {
  displaySpeed_ = value;
  Label7->setText(tr(" Velocita' display=%1").arg(value));
}

}  // namespace velqor

namespace velqor {

// The two check boxes are read anew for each block, so a change made during a run takes effect
// from the next block. blockCount_ must already be the number of this block.
void Form2::RunBlockPipeline() {
  BlockSteps steps;
  steps.mainsFilter = Check3->isChecked();
  steps.repair = Check2->isChecked();
  core_.Reported([&] {
    AnalyseBlock(block_, factors_, blockCount_, steps, *stores_, [this](AnalysisStage stage) { ShowBlockStage(stage); });
  });
}

// Called back by AnalyseBlock as each stage is reached, so every drawing uses what has been
// computed up to that point. The stages before Synchrony deal with the block's traces, the later
// ones with the charts and panels.
void Form2::ShowBlockStage(AnalysisStage stage) {
  switch (stage) {
    case AnalysisStage::Received:
      // The order matters: the traces are drawn from the block as received, and while recording it
      // is conditioned before AppendBlock, so that the temporary file gets the conditioned
      // samples.
      DrawRawTraces();
      if (flags_.Recording) ConditionForRecording(block_);
      AppendBlock();
      break;
    case AnalysisStage::Spectrum: break;
    case AnalysisStage::Repaired: DrawProcessedTraces(); break;
    case AnalysisStage::Synchrony:
      // Skipped while a file is open; the note markers are drawn in both cases, after the chart.
      if (!FileOpen()) DrawSynchronyChart();
      DrawNoteMarkers();
      break;
    case AnalysisStage::Coherence:
      DrawCoherenceChart();
      DrawBlockPanels(true);
      break;
  }
}

}  // namespace velqor
