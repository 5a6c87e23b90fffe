// The feedback window: load, Start, the page start, the block tick, the end of an
// acquisition, Stop, Uscita and the close, the sound and the link to the instrument.
#include "feedback/form4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "common/file_io.h"
#include "common/instrument.h"
#include "common/dates.h"
#include "common/number_text.h"
#include "feedback/feedback_sound.h"
#include "feedback/form5.h"
#include "feedback/protocol_options.h"
#include "analysis/feedback_step.h"
#include "analysis/block_outputs.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/sound_device.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/file_text.h"
#include "ui/palette_color.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {

Form4::~Form4() {
  CloseSettingsDialog();
  if (sound_) sound_->onDone = nullptr;
  if (sound_) sound_->onError = nullptr;
  if (sound_) sound_->onNotice = nullptr;
}

Form4::Form4(Services& services, FeedbackSettings& settings, SoundDevice* sound, QWidget* owner)
    : FormWindow(services, "Form4", owner),
      settings_(settings),
      sound_(sound),
      page_(std::make_unique<FedPage>()),
      core_(services, this),
      session_(services, this),
      raw_(services, this) {
  setWindowTitle(tr("Velquor  - EEG Biofeedback"));
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  if (!sound_) {
    ownSound_ = std::make_unique<MediaSoundDevice>();
    sound_ = ownSound_.get();
  }
  random_ = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); };
  session_.onLinked = [this] { LinkReady(); };
  session_.onNotStarted = [this] { NotStarted(); };
  session_.onBlock = [this](RunSession::BlockOutcome outcome) { BlockAnswered(outcome); };
}

bool Form4::FormLoad() {
  // Only one working window at a time; one whose run is to be stopped first stays, and
  // this one does not open.
  if (services_.windows)
    for (const char* other : {"Form2", "Form3", "Form8", "Form9"})
      if (!services_.windows->Unload(other)) return false;
  SetWindowTwips(15360, 11200);
  Surface().SetScale(1200, 900);
  Surface().SetTextFont("MS Sans Serif", 8.25, true);
  setFont(SuiteFont("MS Sans Serif", 8.25, true));
  CreateControls();
  flags_ = Flags{};
  run_.Protocol().ThresholdSum = FixedDecimal();
  sessionDate_ = QString::fromStdString(TodayDate());
  soundPlaying_ = 0;
  settings_.SoundLoaded = 0;
  show();
  registxColor_ = PaletteQColor(7);
  sound_->onDone = [this](int code) { MMControl1Done(code); };
  ConnectSoundDevice();
  Option5->setChecked(false);
  Option6->setChecked(true);
  run_.Protocol().ManualThreshold = 1;

  factors_ = DeriveFeedbackFactors(core_.LoadSetup().factors);
  session_.Configure(LinkWindow::Feedback, {pictures_[3], nullptr}, core_.PortNumber(), &block_);

  DrawFeedbackLayout();
  DrawAmplitudeScales();
  protocolOptions_.front()->setChecked(true);
  ApplyDefaults();
  RaiseProcessPriority();
  // The raw EEG of feedback runs cut short (a crash, a kill) becomes readable, and what
  // of it never reached the .FED is told.
  TellPagesKeptOnlyRaw(RawEegRun::RecoverLeftovers(services_.root.DataFolder(), ".FED"));
  Text2->setFocus();
  return true;
}

void Form4::TellPagesKeptOnlyRaw(const std::vector<RawEegRun::RecoveredRun>& runs) {
  for (const RawEegRun::RecoveredRun& run : runs) {
    // A run's pages are numbered after those its .FED held: a page beyond the file's
    // count never reached it (a signal while the disk refused it, a power cut).
    std::string content;
    const std::filesystem::path fed = services_.root.DataFolder() / run.sessionFile;
    const int onDisk = ReadWholeFile(fed, content, file_bound::kFeedbackFile) ? CountFedPages(content).pages : 0;
    QString lost;
    for (const auto& [page, blocks] : run.pages)
      if (page > onDisk && blocks > 0)
        lost += (blocks == 1 ? tr("\rpagina %1: %2 blocco") : tr("\rpagina %1: %2 blocchi")).arg(page).arg(blocks);
    if (lost.isEmpty()) continue;
    services_.dialogs->Message(
        this,
        tr("Una seduta interrotta non ha registrato nel file %1:%2\rL'EEG grezzo %3 li conserva, con i valori di "
           "feedback e la soglia di ogni blocco.")
            .arg(QString::fromStdString(run.sessionFile), lost, QString::fromStdString(run.edf.filename().string())),
        MsgButtons::Ok, MsgIcon::Exclamation);
  }
}

void Form4::ApplyDefaults() {
  const FeedbackProtocol chosen = ChosenProtocol();
  ApplyProtocolDefaults(chosen, settings_, run_.Protocol());
  ShowThresholdLine(nullptr);
  ShowBandLabel();
  DrawingSurface& box = *pictures_[9];
  box.Clear();
  box.SetForeColor(PaletteQColor(1));
  box.SetPrintPosition(2, 2);
  for (const char* line : RowOf(chosen).lines) box.Print(ProtocolText(line));
}

void Form4::Startp1Click() {
  if (flags_.Running) return;
  if (session_.InRun()) {
    // Stopped, but the block in progress has not ended yet: the new session starts
    // once it has, so that this Start neither is lost nor cancels the Stop.
    session_.StartWhenEnded([this] { Startp1Click(); });
    return;
  }
  run_.BeginSession();
  shownPath_.clear();
  // Either ends the link test at once: a close refused earlier must not end this start.
  session_.requests() = {};
  if (!core_.Filled(Text2, tr("Scrivere il nome del file!")) || !core_.PlainName(Text2)) return;
  if (CheckRecordingFileExists() && !AppendingAgreed()) return;
  if (!core_.Filled(Text3, tr("Scrivere nome del soggetto!"))) return;
  // The run records under the names of its Start, whatever the boxes show later.
  session_.TakeRunNames(Text2, Text3);
  services_.recordingName = session_.RunName();
  services_.subjectName = session_.RunSubject();
  EnableProtocolOptions(false);
  ApplyDefaults();
  OfferTraineeSettings();
  runWritten_.clear();
  flags_.Running = 1;
  NewSoundSession();
  session_.Link();
}

void Form4::LinkReady() {
  session_.BeginRun();
  run_.BeginRun();
  StartFeedbackPage();
}

void Form4::NotStarted() {
  // No link, or Stop pressed while the link was being set up: nothing runs.
  flags_.Running = 0;
  EnableProtocolOptions(true);
  session_.ReleaseNames();
}

bool Form4::AppendingAgreed() {
  const std::filesystem::path data = services_.root.DataFolder();
  const std::filesystem::path file = FeedbackRecordingPath(data, NameOnDisk(Text2->text()));
  std::string content;
  const FedPageCount count =
      ReadWholeFile(file, content, file_bound::kFeedbackFile) ? CountFedPages(content) : FedPageCount{};
  if (!count.damaged)
    return services_.dialogs->Message(this,
                                      tr("Questo nome di file esiste gia'. Se non viene cambiato \ri nuovi dati "
                                         "saranno aggiunti in questo file."),
                                      MsgButtons::OkCancel) != MsgResult::Cancel;
  // A page torn by a power cut (or otherwise damaged): the new pages may go to a new
  // file, or after the damage, where the readers step over it.
  std::string typed = NameOnDisk(Text2->text());
  if (typed.size() > 4 && typed.compare(typed.size() - 4, 4, ".FED") == 0) typed.resize(typed.size() - 4);
  std::string fresh;
  for (int k = 1; fresh.empty() || FeedbackRecordingNameExists(data, fresh); ++k) fresh = typed + "-" + std::to_string(k);
  const QString freshFile = QString::fromStdString(FeedbackRecordingFileName(fresh));
  const MsgResult r = services_.dialogs->Message(
      this,
      tr("Il file %1 e' danneggiato alla riga %2 (pagine intere: %3).\rSi: i nuovi dati vanno nel nuovo file %4."
         "\rNo: i nuovi dati sono aggiunti in questo file, dopo il danno.\rAnnulla: non si comincia.")
          .arg(QString::fromStdString(file.filename().string()), QString::number(count.errorLine),
               QString::number(count.pages), freshFile),
      MsgButtons::YesNoCancel, MsgIcon::Exclamation);
  if (r == MsgResult::Cancel) return false;
  if (r == MsgResult::Yes) {
    Text2->setText(QFile::decodeName(QByteArray::fromStdString(fresh)));
    return core_.PlainName(Text2);
  }
  return true;
}

bool Form4::CheckRecordingFileExists() {
  return FeedbackRecordingNameExists(services_.root.DataFolder(), NameOnDisk(Text2->text()));
}

void Form4::StartFeedbackPage() {
  run_.StartPage();
  session_.requests() = {};
  session_.Pause(instrument::kFeedbackPageStartPauseMs, [this] {
    DrawFeedbackLayout();
    session_.RequestBlock(instrument::kFeedbackTickMs);
  });
}

void Form4::BlockAnswered(RunSession::BlockOutcome outcome) {
  const int t = run_.CountBlock();
  if (outcome == RunSession::BlockOutcome::ProgramEnded) return;
  if (outcome == RunSession::BlockOutcome::Stopped) {
    // Stopped while the instrument stayed silent: the page ends with the blocks done.
    run_.KeepBlocksDone();
    StopFeedbackAcquisition();
    return;
  }
  // A time-out answered with OK reads nothing: the previous working block is analysed again.
  const bool read = outcome == RunSession::BlockOutcome::Read;
  // "Feedback immediato" as it stands now: a change in the settings acts on this block.
  const FeedbackTiming timing =
      settings_.ImmediateFeedback != 0 ? FeedbackTiming::Immediate : FeedbackTiming::OneBlockLate;
  run_.Prepare(read ? &block_ : nullptr, t, timing);
  // The next request goes out after a short pause, and the next block is due 990 ms
  // after it; the page's last block is followed by the page's end instead of a read.
  if (!FeedbackRun::EndsPage(t))
    session_.NextBlock(instrument::kFeedbackRequestPauseMs, instrument::kFeedbackTickMs);
  else
    session_.NextBlock(instrument::kFeedbackRequestPauseMs, instrument::kFeedbackTickMs, [this] { EndFeedbackPage(); });
  judgedThreshold_ = settings_.Threshold;
  core_.Reported([&] {
    const FeedbackBlockResult result =
        run_.Analyse(t, Check1->isChecked(), factors_, settings_, [this](FeedbackStage stage, const FeedbackBlockResult& r) {
          // The dialog shows the value and the band it was measured in as soon as they are known.
          if (stage == FeedbackStage::Valued) {
            settings_.CurrentValue = r.value;
            settings_.LowerFrequency = r.lowerFrequency;
            settings_.UpperFrequency = r.upperFrequency;
          }
          ShowBlockStage(stage);
        });
    settings_.Threshold = result.threshold;
  });
  // The blocks of a recorded page (Registra on, its restart done) go to the raw EEG; a
  // time-out answered with OK brought no samples and adds none.
  if (read && PageRecorded()) RawRecordedBlock(t, timing);
  run_.BlockDone(t);
  ShowTimeLine();
  emit BlockProcessed();
  const RunSession::Requests& asked = session_.requests();
  if (asked.restart || asked.stop || asked.close) {
    StopFeedbackAcquisition();
  } else if (asked.print) {
    PrintWindow();
  }
}

bool Form4::PageRecorded() const {
  // Registra restarts the page: the page measured before it is not recorded, even when
  // it ends before the restart.
  return flags_.RecordingOn && !session_.requests().restart;
}

void Form4::EndFeedbackPage() {
  const bool sessionComplete = run_.EndPage();
  const RunSession::Requests& asked = session_.requests();
  const bool pageRecorded = PageRecorded();
  const bool sessionEnds = sessionComplete || asked.stop || asked.close;
  // While the session goes on, a page the disk refuses is told without holding the run.
  if (pageRecorded) WriteFeedbackPage(sessionEnds ? PageWrite::AskToRetry : PageWrite::Tell);
  // A Stop (or Uscita) pressed after the page's last block ends the session here; the
  // page just written is not written again.
  if (sessionEnds) {
    StopFeedbackAcquisition(pageRecorded);
    return;
  }
  if (asked.print) PrintWindow();
  StartFeedbackPage();
}

void Form4::ShowBlockStage(FeedbackStage stage) {
  switch (stage) {
    case FeedbackStage::Received: DrawSignalTraces(PaletteQColor(10), true); break;
    case FeedbackStage::Cleaned: DrawSignalTraces(PaletteQColor(1), false); break;
    case FeedbackStage::Correlated:
      DrawCorrelationChart();
      DrawSpectrumPanels();
      break;
    case FeedbackStage::Maxima: ShowBandMaxima(run_.Analysis().BandMaxima); break;
    case FeedbackStage::Valued: DrawFeedbackChart(); break;
    case FeedbackStage::Decided:
      judgedThreshold_ = settings_.Threshold;
      DriveSound();
      // Out to other programs with the threshold this block was judged against.
      {
        const RewardSettings& rules = settings_.Reward;
        const int inhibits = rules.inhibits[1].on ? 2 : rules.inhibits[0].on ? 1 : 0;
        const bool share = rules.targetShareOn || inhibits > 0;
        services_.PutBlock(FeedbackOutput(BlockProtocol(), inhibits, share),
                           FeedbackBlockValues(run_.Protocol().FeedbackValues[run_.BlockCounter()], settings_.Threshold,
                                               run_.Protocol().Reward.Rewarded, run_.BlockCounter(),
                                               RewardOutputValues(inhibits, share)));
      }
      ShowReward();
      break;
  }
}

void Form4::ShowTimeLine() {
  DrawingSurface& w = Surface();
  w.SetFontSize(10);
  w.Box(948, 390, 1200, 410, Surface().Background(), true);
  w.SetForeColor(PaletteQColor(0));
  w.PrintAt(948, 390, tr("Tempo=%1s   Iter=%2")
                          .arg(QString::fromStdString(BoxText(run_.BlockCounter())),
                               QString::fromStdString(BoxText(run_.PageNumber()))));
}

void Form4::StopFeedbackAcquisition(bool pageWritten) {
  session_.EndRun();
  RunSession::Requests& asked = session_.requests();
  const bool stopping = asked.stop || asked.close;
  if (stopping) {
    StopSound();
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(0, 0, " Stop signals...");
    // With Registra pending in the same block the recorded page has not begun yet.
    if (PageRecorded() && !pageWritten) WriteFeedbackPage();
    SetButtonColor(Registx, registxColor_);
    flags_.Running = 0;
  }
  if (run_.SessionComplete()) {
    asked.stop = true;
    flags_.Running = 0;
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(0, 0, tr("Fine sessione!"));
    SetButtonColor(Registx, registxColor_);
    StopSound();
    EnableProtocolOptions(true);
  }
  if (stopping || run_.SessionComplete()) {
    // The Stop wins over a Registra of the same block: the acquisition ends here.
    asked.restart = false;
    RawRunEnded(false);
    session_.RunEnded();
    if (!runWritten_.empty()) services_.FeedbackSessionEnded(std::exchange(runWritten_, {}));
  }
  if (asked.close) {
    close();
    return;
  }
  if (asked.restart) StartFeedbackPage();
}

void Form4::Stopxx1Click() {
  flags_.Running = 0;
  EnableProtocolOptions(true);
  Check1->setEnabled(true);
  session_.Ask(&RunSession::Requests::stop);
}

void Form4::EndxbutClick() {
  if (flags_.Running) {
    services_.dialogs->Message(this, tr("Prima premere Stop!"));
    return;
  }
  session_.requests().close = true;
  close();
}

void Form4::closeEvent(QCloseEvent* event) {
  if (flags_.Running) {
    services_.dialogs->Message(this, tr("Prima premere Stop!"));
    event->ignore();
    return;
  }
  if (session_.CloseWhenEnded()) {
    // Stopped, but the block in progress has not ended (and its page not been
    // written): the window closes once it has.
    event->ignore();
    return;
  }
  if (!WriteUnwrittenPages(PageWrite::AskToRetry) &&
      services_.dialogs->Message(this,
                                 tr("Ci sono pagine non registrate (disco pieno?).\r"
                                    "Chiudendo la finestra andranno perse. Chiudere comunque?"),
                                 MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes) {
    event->ignore();
    return;
  }
  session_.CloseLink();
  sound_->Command("Close");
  CloseSettingsDialog();
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

// The sound: the per-block commands and the control's completion notification.
void Form4::DriveSound() {
  restartsSinceBlock_ = 0;
  const bool resumed = settings_.SoundLoaded != 0 && settings_.SoundOneSecond == 0;
  collectingSoundErrors_ = true;
  DriveFeedbackSound(run_.Protocol().Reward.Rewarded, soundPlaying_, settings_, *sound_, services_.root.File("SOUNDS"),
                     random_);
  KeepSoundHeard(resumed);
}

void Form4::StopSound() {
  StopFeedbackSound(*sound_);
  ShowSoundState();
}

void Form4::MMControl1Done(int code) {
  FeedbackSoundDone(code, settings_);
  // A sound that ends while it is still wanted starts again at once (a new variant, the
  // melody from its start, the folder from its first track), not at the next block. A
  // sound of almost no length is started again only a few times a block.
  constexpr int kRestartsPerBlock = 20;
  if (code == kSoundNotifySuccessful && soundPlaying_ != 0 && flags_.Running && session_.InRun() &&
      restartsSinceBlock_ < kRestartsPerBlock) {
    ++restartsSinceBlock_;
    collectingSoundErrors_ = true;
    DriveFeedbackSound(1, soundPlaying_, settings_, *sound_, services_.root.File("SOUNDS"), random_);
    KeepSoundHeard(false);
    return;
  }
  ShowSoundState();
}

void Form4::FinishBeforeExit() {
  if (session_.InRun()) {
    session_.StartWhenEnded(nullptr);
    session_.EndRun();
    StopSound();
    // The page in progress, as Stop writes it: the blocks analysed so far, unless a
    // Registra of this block has not begun the recorded page yet, or a box about this
    // very page is open (it is with the writer already).
    if (PageRecorded() && run_.BlocksDone() > 0 && !run_.PageQueued()) {
      run_.KeepBlocksDone();
      WriteFeedbackPage(PageWrite::Quiet);
    }
    flags_.RecordingOn = 0;  // written: whatever still runs until the exit writes nothing more
    flags_.Running = 0;
    session_.requests().stop = true;
    RawRunEnded(true);
    session_.RunEnded();
  }
  // The run has ended before any box: whatever the disk refuses is asked about as Stop
  // asks, unless nobody may be there to answer (a signal).
  WriteUnwrittenPages(services_.endingUnattended ? PageWrite::Quiet : PageWrite::AskAtEnd);
}

}  // namespace velqor
