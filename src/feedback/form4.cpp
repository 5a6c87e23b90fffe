// The feedback window: load, Start, the page start, the block tick, the end of an
// acquisition, Stop, Uscita and the close, the sound and the link to the instrument.
#include "feedback/form4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/dates.h"
#include "common/number_text.h"
#include "device/device_link.h"
#include "feedback/feedback_sound.h"
#include "feedback/form5.h"
#include "analysis/feedback_step.h"
#include "liveout/live_out.h"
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
}

Form4::Form4(Services& services, FeedbackSettings& settings, SoundDevice* sound, QWidget* owner)
    : FormWindow(services, "Form4", owner),
      settings_(settings),
      sound_(sound),
      protocol_(std::make_unique<FeedbackProtocolState>()),
      analysis_(std::make_unique<FeedbackBlockState>()),
      page_(std::make_unique<FedPage>()),
      core_(services, this) {
  setWindowTitle("Velquor  - EEG Biofeedback");
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  if (!sound_) {
    ownSound_ = std::make_unique<MediaSoundDevice>();
    sound_ = ownSound_.get();
  }
  random_ = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); };
  connect(&Timer1, &QTimer::timeout, this, &Form4::Timer1Tick);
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
  protocol_->ThresholdSum = FixedDecimal();
  sessionDate_ = QString::fromStdString(TodayDate());
  soundPlaying_ = 0;
  settings_.SoundLoaded = 0;
  show();
  registxColor_ = PaletteQColor(7);
  sound_->onDone = [this](int code) { MMControl1Done(code); };
  ConnectSoundDevice();
  Timer1.stop();
  Timer1.setInterval(services_.time->ScaledMs(990));
  Option5->setChecked(false);
  Option6->setChecked(true);
  protocol_->ManualThreshold = 1;

  factors_ = DeriveFeedbackFactors(core_.LoadSetup().factors);
  core_.CreateLink(LinkWindow::Feedback, {pictures_[3], nullptr});
  core_.SetStillEnding([this] { return acquiring_; });
  core_.SetRunEnding([this] { return flags_.StopRequested || flags_.ExitRequested; });

  DrawFeedbackLayout();
  DrawAmplitudeScales();
  Option1->setChecked(true);
  ApplyDefaults();
  RaiseProcessPriority();
  Text2->setFocus();
  return true;
}

void Form4::ApplyDefaults() {
  const FeedbackProtocol chosen = ChosenProtocol();
  ApplyProtocolDefaults(chosen, settings_, *protocol_);
  ShowThresholdLine(nullptr);
  ShowBandLabel();
  DrawingSurface& box = *pictures_[9];
  box.Clear();
  box.SetForeColor(PaletteQColor(1));
  box.SetPrintPosition(2, 2);
  for (const char* line : RowOf(chosen).lines) box.Print(line);
}

void Form4::Startp1Click() {
  const auto busy = core_.Busy();
  if (flags_.Running) return;
  if (acquiring_) {
    // Stopped, but the block in progress has not ended yet: the new session starts
    // once it has, so that this Start neither is lost nor cancels the Stop.
    startPending_ = true;
    return;
  }
  pageNumber_ = 1;
  shownPath_.clear();
  // Either ends the link test at once: a close refused earlier must not end this start.
  flags_.StopRequested = flags_.ExitRequested = 0;
  blockCounter_ = 0;
  if (!core_.Filled(Text2, "Scrivere il nome del file!") || !core_.PlainName(Text2)) return;
  if (CheckRecordingFileExists() &&
      services_.dialogs->Message(this,
                                 QString("Questo nome di file esiste gia'. Se non viene cambiato ") + QChar('\r') +
                                     "i nuovi dati saranno aggiunti in questo file.",
                                 MsgButtons::OkCancel) == MsgResult::Cancel)
    return;
  if (!core_.Filled(Text3, "Scrivere nome del soggetto!")) return;
  // The run records under the names of its Start, whatever the boxes show later.
  core_.TakeRunNames(Text2, Text3);
  services_.recordingName = core_.RunName();
  services_.subjectName = core_.RunSubject();
  for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(false);
  ApplyDefaults();
  flags_.Running = 1;
  NewSoundSession();
  if (!core_.OpenLink() || flags_.StopRequested) {
    // No link, or Stop pressed while the link was being set up: nothing runs.
    flags_.Running = 0;
    for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(true);
    core_.ReleaseNames();
    return;
  }
  acquiring_ = true;
  ResetFeedbackRepair(*analysis_);
  StartFeedbackPage();
}

bool Form4::CheckRecordingFileExists() {
  return FeedbackRecordingNameExists(services_.root.DataFolder(), NameOnDisk(Text2->text()));
}

void Form4::StartFeedbackPage() {
  const auto busy = core_.Busy();
  blockCounter_ = 0;
  blocksDone_ = 0;
  notes_.clear();
  protocol_->ThresholdSum = FixedDecimal();
  protocol_->ThresholdCount = 0;
  flags_.ExitRequested = flags_.PrintRequested = flags_.RestartRequested = flags_.StopRequested = 0;
  protocol_->FeedbackValues.fill(0.0f);
  StartFeedbackPageAnalysis(*analysis_);
  services_.time->Wait(0.5);
  DrawFeedbackLayout();
  core_.SendRequest();
  services_.time->StartTimer(Timer1, 990);
}

void Form4::Timer1Tick() {
  const auto busy = core_.Busy();
  Timer1.stop();
  ++blockCounter_;
  if (blockCounter_ <= kFeedbackPageBlocks) {
    const int t = blockCounter_;
    // A time-out answered with OK reads nothing: the previous working block is analysed again.
    const DeviceLink::ReadOutcome outcome = core_.ReadBlock(block_);
    if (outcome == DeviceLink::ReadOutcome::ProgramEnded) return;
    if (outcome == DeviceLink::ReadOutcome::Stopped) {
      // Stopped while the instrument stayed silent: the page ends with the blocks done.
      blockCounter_ = blocksDone_;
      StopFeedbackAcquisition();
      return;
    }
    const bool read = outcome == DeviceLink::ReadOutcome::Read;
    PrepareFeedbackStep(read ? &block_ : nullptr, t, *analysis_);
    services_.time->Wait(0.05);
    core_.SendRequest();
    services_.time->StartTimer(Timer1, 990);
    core_.Reported([&] {
      RunFeedbackBlock(t, Check1->isChecked(), factors_, settings_, *protocol_, *analysis_,
                       [this](FeedbackStage stage) { ShowBlockStage(stage); });
    });
    blocksDone_ = static_cast<int16_t>(t);
    ShowTimeLine();
    emit BlockProcessed();
    if (flags_.RestartRequested || flags_.StopRequested || flags_.ExitRequested) {
      StopFeedbackAcquisition();
    } else if (flags_.PrintRequested) {
      PrintWindow();
    }
    return;
  }
  ++pageNumber_;
  blockCounter_ = kFeedbackPageBlocks;
  // A page measured before Registra is not recorded, even when it ends before the restart.
  const bool pageRecorded = flags_.RecordingOn && !flags_.RestartRequested;
  if (pageRecorded) WriteFeedbackPage();
  // A Stop (or Uscita) pressed after the page's last block ends the session here; the
  // page just written is not written again.
  if (pageNumber_ == 4 || flags_.StopRequested || flags_.ExitRequested) {
    StopFeedbackAcquisition(pageRecorded);
    return;
  }
  if (flags_.PrintRequested) PrintWindow();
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
    case FeedbackStage::Maxima: ShowBandMaxima(analysis_->BandMaxima); break;
    case FeedbackStage::Valued: DrawFeedbackChart(); break;
    case FeedbackStage::Decided:
      DriveSound();
      // Out to other programs with the threshold this block was judged against.
      if (services_.liveOut)
        services_.liveOut->SendFeedbackBlock(protocol_->FeedbackValues[blockCounter_], settings_.Threshold,
                                             protocol_->SoundWanted, blockCounter_);
      break;
  }
}

void Form4::ShowTimeLine() {
  DrawingSurface& w = Surface();
  w.SetFontSize(10);
  w.Box(948, 390, 1200, 410, Surface().Background(), true);
  w.SetForeColor(PaletteQColor(0));
  w.PrintAt(948, 390, "Tempo=" + QString::fromStdString(BoxText(int{blockCounter_})) + "s" + "   Iter=" +
                         QString::fromStdString(BoxText(pageNumber_)));
}

void Form4::StopFeedbackAcquisition(bool pageWritten) {
  Timer1.stop();
  core_.SendStop();
  const bool stopping = flags_.StopRequested || flags_.ExitRequested;
  if (stopping) {
    StopSound();
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(0, 0, " Stop signals...");
    // With Registra pending in the same block the recorded page has not begun yet.
    if (flags_.RecordingOn && !flags_.RestartRequested && !pageWritten) WriteFeedbackPage();
    SetButtonColor(Registx, registxColor_);
    flags_.Running = 0;
  }
  if (pageNumber_ == 4) {
    flags_.StopRequested = 1;
    flags_.Running = 0;
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(0, 0, "Fine sessione!");
    SetButtonColor(Registx, registxColor_);
    StopSound();
    for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(true);
  }
  if (stopping || pageNumber_ == 4) {
    // The Stop wins over a Registra of the same block: the acquisition ends here.
    flags_.RestartRequested = 0;
    EndAcquisition();
  }
  if (flags_.ExitRequested) {
    close();
    return;
  }
  if (flags_.RestartRequested) StartFeedbackPage();
}

void Form4::EndAcquisition() {
  acquiring_ = false;
  core_.ReleaseNames();
  if (startPending_) {
    startPending_ = false;
    QTimer::singleShot(0, this, &Form4::Startp1Click);
  }
}

void Form4::Stopxx1Click() {
  flags_.StopRequested = 1;
  flags_.Running = 0;
  for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(true);
  Check1->setEnabled(true);
  services_.time->Wake();
}

void Form4::EndxbutClick() {
  if (flags_.Running) {
    services_.dialogs->Message(this, "Prima premere Stop!");
    return;
  }
  flags_.ExitRequested = 1;
  close();
}

void Form4::closeEvent(QCloseEvent* event) {
  if (flags_.Running) {
    services_.dialogs->Message(this, "Prima premere Stop!");
    event->ignore();
    return;
  }
  if (core_.DeferClose()) {
    // Stopped, but the block in progress has not ended (and its page not been
    // written): the window closes once it has.
    event->ignore();
    return;
  }
  if (!WriteUnwrittenPages(true) &&
      services_.dialogs->Message(this,
                                 "Ci sono pagine non registrate (disco pieno?).\r"
                                 "Chiudendo la finestra andranno perse. Chiudere comunque?",
                                 MsgButtons::YesNo, MsgIcon::Exclamation) != MsgResult::Yes) {
    event->ignore();
    return;
  }
  Timer1.stop();
  core_.CloseLink();
  sound_->Command("Close");
  CloseSettingsDialog();
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

// The sound: the per-block commands and the control's completion notification.
void Form4::DriveSound() {
  DriveFeedbackSound(protocol_->SoundWanted, soundPlaying_, settings_, *sound_, services_.root.File("SOUNDS"),
                     random_);
}

void Form4::StopSound() { StopFeedbackSound(*sound_); }

void Form4::MMControl1Done(int code) { FeedbackSoundDone(code, settings_); }

void Form4::FinishBeforeExit() {
  if (acquiring_) {
    Timer1.stop();
    core_.SendStop();
    StopSound();
    // The page in progress, as Stop writes it: the blocks analysed so far, unless a
    // Registra of this block has not begun the recorded page yet.
    if (flags_.RecordingOn && !flags_.RestartRequested && blocksDone_ > 0) {
      blockCounter_ = blocksDone_;
      WriteFeedbackPage(false);
    }
    flags_.RecordingOn = 0;  // written: whatever still runs until the exit writes nothing more
    acquiring_ = false;
    flags_.Running = 0;
    flags_.StopRequested = 1;
    return;
  }
  WriteUnwrittenPages(false);
}

}  // namespace velqor
