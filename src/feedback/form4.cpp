// The feedback window: load, Start, the page start, the block tick, the end of an
// acquisition, Stop, Uscita and the close, the sound and the link to the instrument.
#include "feedback/form4.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <exception>

#include "common/dates.h"
#include "common/number_text.h"
#include "device/device_link.h"
#include "device/installation_record.h"
#include "feedback/feedback_sound.h"
#include "feedback/form5.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/sound_device.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
#include "ui/palette_color.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {
namespace {
// A step of the tick runs with its errors ignored: one failing step abandons only itself.
template <typename Step>
void Guarded(Step&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}
}  // namespace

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
      page_(std::make_unique<FedPage>()) {
  setWindowTitle("Velquor  - EEG Biofeedback");
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  if (!sound_) {
    ownSound_ = std::make_unique<MediaSoundDevice>();
    sound_ = ownSound_.get();
  }
  random_ = [this] { return std::uniform_real_distribution<double>(0.0, 1.0)(generator_); };
  connect(&Timer1, &QTimer::timeout, this, &Form4::Timer1Tick);
}

void Form4::FormLoad() {
  // Only one working window at a time.
  if (services_.windows)
    for (const char* other : {"Form2", "Form3", "Form8", "Form9"}) services_.windows->Unload(other);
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

  const RecordReading record = ReadInstallationRecord(services_.root.InstallationRecord());
  if (record.itemsRead >= 2) portNumber_ = record.record.port;
  SpectralFactors factors = UnitSpectralFactors();
  LoadSpectralFactors(services_.root.FactorsFile(), factors);
  factors_ = DeriveFeedbackFactors(factors);
  link_ = std::make_unique<DeviceLink>(services_, LinkWindow::Feedback, this);
  link_->SetDrawings({pictures_[3], nullptr});
  link_->SetPortNumber(portNumber_);

  DrawFeedbackLayout();
  DrawAmplitudeScales();
  Option1->setChecked(true);
  ApplyDefaults();
  RaiseProcessPriority();
  Text2->setFocus();
}

void Form4::ApplyDefaults() {
  const FeedbackProtocol chosen = Option2->isChecked()   ? FeedbackProtocol::kTheta
                                  : Option3->isChecked() ? FeedbackProtocol::kBeta
                                  : Option4->isChecked() ? FeedbackProtocol::kSyncro
                                                         : FeedbackProtocol::kAlpha;
  ApplyProtocolDefaults(chosen, settings_, *protocol_);
  ShowThresholdLine(nullptr);
  ShowBandLabel();
  DrawingSurface& box = *pictures_[9];
  box.Clear();
  box.SetForeColor(PaletteQColor(1));
  box.SetPrintPosition(2, 2);
  for (const char* line : DefaultsOf(chosen).lines) box.Print(line);
}

Form4::Busy::~Busy() {
  if (--f->busy_ == 0) f->CloseIfPending();
}

void Form4::CloseIfPending() {
  if (closePending_ && busy_ == 0) {
    closePending_ = false;
    close();
  }
}

void Form4::Startp1Click() {
  Busy busy(this);
  if (flags_.Running) return;
  pageNumber_ = 1;
  shownPath_.clear();
  flags_.StopRequested = 0;
  blockCounter_ = 0;
  if (Text2->text().isEmpty()) {
    services_.dialogs->Message(this, "Scrivere il nome del file!");
    Text2->setFocus();
    return;
  }
  const std::string typed = Text2->text().toLatin1().toStdString();
  if (!IsPlainFileName(typed)) {
    // A typed name names a file of the data folder, never a path elsewhere.
    services_.dialogs->Message(this, "Nome di file non valido!\rScrivere solo un nome, senza cartelle.");
    Text2->setFocus();
    return;
  }
  if (CheckRecordingFileExists() &&
      services_.dialogs->Message(this,
                                 QString("Questo nome di file esiste gia'. Se non viene cambiato ") + QChar('\r') +
                                     "i nuovi dati saranno aggiunti in questo file.",
                                 MsgButtons::OkCancel) == MsgResult::Cancel)
    return;
  if (Text3->text().isEmpty()) {
    services_.dialogs->Message(this, "Scrivere nome del soggetto!");
    Text3->setFocus();
    return;
  }
  for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(false);
  ApplyDefaults();
  flags_.Running = 1;
  NewSoundSession();
  OpenLink();
  if (!link_->LinkOk()) {
    flags_.Running = 0;
    for (QRadioButton* o : {Option1, Option2, Option3, Option4}) o->setEnabled(true);
    return;
  }
  ResetFeedbackRepair(*analysis_);
  StartFeedbackPage();
}

bool Form4::CheckRecordingFileExists() {
  return FeedbackRecordingNameExists(services_.root.DataFolder(), Text2->text().toLatin1().toStdString());
}

void Form4::StartFeedbackPage() {
  Busy busy(this);
  blockCounter_ = 0;
  notes_.clear();
  protocol_->ThresholdSum = FixedDecimal();
  protocol_->ThresholdCount = 0;
  flags_.ExitRequested = flags_.PrintRequested = flags_.RestartRequested = flags_.StopRequested = 0;
  protocol_->FeedbackValues.fill(0.0f);
  StartFeedbackPageAnalysis(*analysis_);
  services_.time->Wait(0.5);
  DrawFeedbackLayout();
  link_->SendBlockRequest();
  services_.time->StartTimer(Timer1, 990);
}

void Form4::Timer1Tick() {
  Busy busy(this);
  Timer1.stop();
  ++blockCounter_;
  if (blockCounter_ <= kFeedbackPageBlocks) {
    const int t = blockCounter_;
    FeedbackBlockState& s = *analysis_;
    // A time-out answered with OK reads nothing: the previous working block is analysed again.
    const auto outcome = ReadBlock();
    if (outcome == ReadResult::Ended) return;  // the program is ending
    if (outcome == ReadResult::Read) Guarded([&] { PrepareFeedbackBlock(block_, t, s); });
    services_.time->Wait(0.05);
    link_->SendBlockRequest();
    services_.time->StartTimer(Timer1, 990);
    Guarded([&] { DrawSignalTraces(PaletteQColor(10), true); });
    if (Check1->isChecked()) Guarded([&] { RepairArtefacts(s); });
    Guarded([&] { DrawSignalTraces(PaletteQColor(1), false); });
    Guarded([&] { ComputeFeedbackSpectrum(factors_, t, s); });
    Guarded([&] { ComputeHemisphereCorrelation(t, s); });
    Guarded([&] { DrawCorrelationChart(); });
    Guarded([&] { DrawSpectrumPanels(); });
    Guarded([&] { ComputeBandMaxima(s); });
    Guarded([&] { ShowBandMaxima(s.BandMaxima); });
    Guarded([&] { ComputeFeedbackValue(t, s, settings_, *protocol_); });
    Guarded([&] { DrawFeedbackChart(); });
    DecideFeedbackSound(t, settings_, *protocol_);
    DriveSound();
    Guarded([&] { UpdateAutomaticThreshold(settings_, *protocol_); });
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
  if (flags_.RecordingOn) WriteFeedbackPage();
  if (pageNumber_ == 4) {
    StopFeedbackAcquisition();
  } else {
    StartFeedbackPage();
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

void Form4::StopFeedbackAcquisition() {
  Timer1.stop();
  link_->SendStopCommand();
  if (flags_.StopRequested || flags_.ExitRequested) {
    StopSound();
    pictures_[1]->Clear();
    pictures_[1]->PrintAt(0, 0, " Stop signals...");
    if (flags_.RecordingOn) WriteFeedbackPage();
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
  if (flags_.ExitRequested) {
    close();
    return;
  }
  if (flags_.RestartRequested) StartFeedbackPage();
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
  if (busy_ > 0) {
    closePending_ = true;
    services_.time->Wake();
    event->ignore();
    return;
  }
  Timer1.stop();
  if (link_) link_->CloseDevicePort();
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

void Form4::OpenLink() {
  link_->ClearLinkOk();
  link_->SetPortNumber(portNumber_);
  link_->OpenDevicePort();
}

Form4::ReadResult Form4::ReadBlock() {
  switch (link_->ReadSampleBlock([this](int i, int c, float v) { block_(i, c) = v; })) {
    case DeviceLink::ReadOutcome::Read:
      return ReadResult::Read;
    case DeviceLink::ReadOutcome::RequestedAgain:
      return ReadResult::Nothing;
    default:
      return ReadResult::Ended;
  }
}

}  // namespace velqor
