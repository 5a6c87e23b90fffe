// The long recording window: load, Start, the page restart, the two-second tick and
// the end of a run, Stop and Exit, and the link to the instrument.
#include "longrec/form9.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "common/instrument.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "analysis/guarded_step.h"
#include "analysis/long_recording_tick.h"
#include "analysis/block_outputs.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {

Form9::~Form9() = default;

Form9::Form9(Services& services, QWidget* owner)
    : FormWindow(services, "Form9", owner),
      stores_(std::make_unique<LongRecordingStores>()),
      page_(std::make_unique<CybPage>()),
      core_(services, this),
      session_(services, this),
      raw_(services, this) {
  setWindowTitle(tr("Quarvane Software - Velquor Long Recording"));
  heading_ = tr("Valori media");
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  factors_ = UnitSpectralFactors();
  session_.onLinked = [this] { LinkReady(); };
  session_.onNotStarted = [this] { NotStarted(); };
  session_.onBlock = [this](RunSession::BlockOutcome outcome) { BlockAnswered(outcome); };
}

void Form9::FormLoad() {
  SetWindowTwips(15360, 11200);
  Surface().SetScale(1200, 900);
  Surface().SetTextFont("MS Sans Serif", 8.25, true);
  setFont(SuiteFont("MS Sans Serif", 8.25, true));
  CreateControls();
  decimalSeparator_ = SystemDecimalSeparator();

  scale_ = 100;
  numbersToggle_ = 1;
  flags_ = Flags{};
  run_.Begin();
  run_.ResetMinutes();
  Text1->clear();
  Text2->clear();
  date_ = QString::fromStdString(TodayDate());

  show();
  startColor_ = Startx1->property("backColor").value<QColor>();

  factors_ = core_.LoadSetup().factors;
  session_.Configure(LinkWindow::LongRecording, {pictures_[1], nullptr}, core_.PortNumber(), &block_);
  DrawWindowAxes();
  DrawAmplitudeScales();
  RaiseProcessPriority();
  // The raw EEG of long recordings cut short (a crash, a kill) becomes readable.
  RawEegRun::RecoverLeftovers(services_.root.DataFolder(), ".CYB");
  PrintHelpText();
  Text1->setFocus();
}

void Form9::Startx1Click() {
  if (session_.InRun()) {
    // Stopped, but the tick in progress has not ended yet: the new run starts once it
    // has, so that this Start is not lost.
    if (session_.requests().stop) session_.StartWhenEnded([this] { Startx1Click(); });
    return;
  }
  if (session_.Active()) return;  // the link is being set up
  if (!core_.Filled(Text1, tr("Scrivere nome file!"), false) || !core_.Filled(Text2, tr("Scrivere nome soggetto!"), false))
    return;
  const QString typed = Text1->text();
  if (typed.size() > 4 && typed.endsWith(".CYB", Qt::CaseSensitive)) Text1->setText(typed.left(typed.size() - 4));
  if (!core_.PlainName(Text1, false)) return;
  if (LongRecordingNameExists(services_.root.DataFolder(), NameOnDisk(Text1->text()))) {
    services_.dialogs->Message(this, tr("Questo file esiste gia', cambiare nome del file."));
    return;
  }
  // The run records under the names checked here, whatever the boxes show later.
  session_.TakeRunNames(Text1, Text2);
  openedPath_.clear();
  openedTitle_.clear();
  run_.ResetMinutes();
  pageLoaded_ = false;
  Label3->setText(tr("Data: %1").arg(date_));

  DrawWindowAxes();
  // The link test ends early on a Stop pressed meanwhile, which then ends the start: the
  // stop of the last run must not count, and stays as it was when nothing starts.
  stoppedBefore_ = session_.requests().stop;
  session_.requests().stop = false;
  session_.Link();
}

void Form9::NotStarted() {
  session_.requests().stop = session_.requests().stop || stoppedBefore_;
  session_.ReleaseNames();
}

void Form9::LinkReady() {
  for (CybNote& n : notes_) n = CybNote{};
  session_.BeginRun();
  session_.requests() = {};
  flags_.Reading = flags_.Recording = flags_.ReadError = false;
  run_.Begin();
  noteCount_ = 0;
  RestartPage();
}

void Form9::RestartPage() {
  for (CybNote& n : notes_) n = CybNote{};
  noteCount_ = 0;
  flags_.Reading = false;
  run_.RestartPage();
  pageLoaded_ = false;
  session_.requests().restart = false;
  flags_.ReadError = false;
  session_.Pause(instrument::kLongRecordingRequestPauseMs, [this] {
    DrawWindowAxes();
    ClearPageData(*stores_);
    Label5->setText(tr("Tempo "));
    session_.RequestBlock(instrument::kLongRecordingTickMs);
  });
}

void Form9::ShowTime() {
  Label5->setText(tr("Tempo=%1min.%2s")
                      .arg(QString::fromStdString(CaptionText(int{run_.Minutes()})),
                           QString::fromStdString(CaptionText(run_.Seconds()))));
}

void Form9::BlockAnswered(RunSession::BlockOutcome outcome) {
  if (!session_.InRun()) return;
  RunSession::Requests& asked = session_.requests();
  if (run_.Tick()) asked.restart = true;
  Guarded([&] { ShowTime(); });
  if (outcome == RunSession::BlockOutcome::ProgramEnded) return;
  if (outcome == RunSession::BlockOutcome::Stopped) {
    // Stopped while the instrument stayed silent: this tick has no record.
    StopAcquisition();
    return;
  }
  const double start = services_.time->Now();
  // The tick's record takes the note typed before it.
  const std::string note = run_.Note();
  const bool recorded = flags_.Recording;
  core_.Reported([&] {
    RunLongRecordingTick(block_, Check7->isChecked(), factors_, run_.PageTick(), goodSamples_, *stores_,
                         [this](LongRecordingStage stage, const LongRecordingTickResult& r) { ShowTickStage(stage, r); });
    Guarded([&] { AppendTrendRecord(); });
  });
  if (recorded) RawRecordedTick(note);
  services_.PutBlock(TrendOutput(), TrendValues(stores_->TrendTable[run_.PageTick()]));
  lastProcessingMs_ = (services_.time->Now() - start) * 1000.0 * services_.time->Scale();
  emit TickProcessed();

  if (asked.restart || asked.stop) {
    StopAcquisition();
    return;
  }
  if (asked.print) PrintWindow();
  if (!session_.InRun()) return;  // closed or stopped while the print box was open
  session_.NextBlock(instrument::kLongRecordingRequestPauseMs, instrument::kLongRecordingTickMs);
}

void Form9::ShowTickStage(LongRecordingStage stage, const LongRecordingTickResult& result) {
  switch (stage) {
    case LongRecordingStage::Cleaned: DrawTraces(); break;
    case LongRecordingStage::Spectra: DrawBlockSpectra(result); break;
    case LongRecordingStage::Bands:
      ComputeDisplayedValues();
      PrintBandNumbers();
      DrawTrendPage();
      break;
  }
}

void Form9::StopAcquisition() {
  session_.EndRun();
  if (session_.requests().stop) {
    WriteUnwrittenRecords(RecordWrite::AskToRetry);
    SetButtonColor(PRecON, startColor_);
    pictures_[1]->Clear();
    Label6->setText(tr("Stopped.."));
    flags_.Recording = flags_.Reading = false;
    RawRunEnded(false);
    session_.RunEnded();
  }
  RegisterSession();  // a page ended, or the run
  if (session_.requests().restart) RestartPage();
}

void Form9::Azzera1Click() {
  if (session_.InRun()) session_.requests().restart = true;
}

void Form9::Stopx1Click() { session_.Ask(&RunSession::Requests::stop); }

void Form9::UscitaClick() {
  if (session_.InRun() && !session_.requests().stop) return;
  close();
}

void Form9::closeEvent(QCloseEvent* event) {
  if (!WriteUnwrittenRecords(RecordWrite::AskToRetry) &&
      services_.dialogs->Message(this,
                                 tr("Ci sono dati non registrati (disco pieno?).\r"
                                    "Chiudendo la finestra andranno persi. Chiudere comunque?"),
                                 MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes) {
    event->ignore();
    return;
  }
  // A run closed between two ticks ends as a Stop ends it: every record is on disk.
  if (session_.InRun()) {
    session_.StartWhenEnded(nullptr);
    session_.EndRun();
    session_.requests().stop = true;
    RawRunEnded(false);
    session_.RunEnded();
    RegisterSession();
  }
  session_.CloseLink();
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

void Form9::FinishBeforeExit() {
  // The run ends first, so that no tick goes on behind a box. Records are appended
  // whole at the end of each tick: only those a full disk refused are pending, and get
  // one more try, asked about as Stop asks unless nobody may answer (a signal).
  if (session_.InRun()) {
    session_.StartWhenEnded(nullptr);
    session_.EndRun();
    RawRunEnded(true);
    session_.RunEnded();
  }
  flags_.Recording = false;
  session_.requests().stop = true;
  WriteUnwrittenRecords(services_.endingUnattended ? RecordWrite::Quiet : RecordWrite::AskAtEnd);
  RegisterSession();
}

}  // namespace velqor
