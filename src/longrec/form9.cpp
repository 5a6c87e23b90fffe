// The long recording window: load, Start, the page restart, the two-second tick and
// the end of a run, Stop and Exit, and the link to the instrument.
#include "longrec/form9.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <exception>

#include "common/dates.h"
#include "common/number_text.h"
#include "device/device_link.h"
#include "device/setup_files.h"
#include "liveout/live_out.h"
#include "platform/dialogs.h"
#include "platform/root_folder.h"
#include "platform/system_helpers.h"
#include "platform/time_scale.h"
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

Form9::~Form9() = default;

Form9::Form9(Services& services, QWidget* owner)
    : FormWindow(services, "Form9", owner),
      stores_(std::make_unique<LongRecordingStores>()),
      page_(std::make_unique<CybPage>()) {
  setWindowTitle("Quarvane Software - Velquor Long Recording");
  SetBackgroundColor(QColor(0xC0, 0xC0, 0xC0));
  factors_ = UnitSpectralFactors();
  Timer1.setSingleShot(false);
  connect(&Timer1, &QTimer::timeout, this, &Form9::Timer1Tick);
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
  tickCount_ = pageTick_ = minutes_ = seconds_ = 0;
  Text1->clear();
  Text2->clear();
  date_ = QString::fromStdString(TodayDate());
  Timer1.stop();
  Timer1.setInterval(services_.time->ScaledMs(2000));

  show();
  startColor_ = Startx1->property("backColor").value<QColor>();

  const SetupFiles setup = LoadSetupFiles(services_, this);
  portNumber_ = setup.port;
  factors_ = setup.factors;
  CreateLink();
  DrawWindowAxes();
  DrawAmplitudeScales();
  RaiseProcessPriority();
  PrintHelpText();
  Text1->setFocus();
}

Form9::Busy::~Busy() {
  if (--f->busy_ == 0) f->CloseIfPending();
}

void Form9::CloseIfPending() {
  if (closePending_ && busy_ == 0) {
    closePending_ = false;
    close();
  }
}

void Form9::ShortPause() { services_.time->Wait(0.033); }

void Form9::Startx1Click() {
  Busy busy(this);
  if (flags_.Acquiring) return;
  if (Text1->text().isEmpty()) {
    services_.dialogs->Message(this, "Scrivere nome file!");
    return;
  }
  if (Text2->text().isEmpty()) {
    services_.dialogs->Message(this, "Scrivere nome soggetto!");
    return;
  }
  const QString typed = Text1->text();
  if (typed.size() > 4 && typed.endsWith(".CYB", Qt::CaseSensitive)) Text1->setText(typed.left(typed.size() - 4));
  const std::string name = Text1->text().toLatin1().toStdString();
  if (!IsPlainFileName(name)) {
    // A typed name names a file of the data folder, never a path elsewhere.
    services_.dialogs->Message(this, "Nome di file non valido!\rScrivere solo un nome, senza cartelle.");
    return;
  }
  if (LongRecordingNameExists(services_.root.DataFolder(), name)) {
    services_.dialogs->Message(this, "Questo file esiste gia', cambiare nome del file.");
    return;
  }
  fileName_ = Text1->text() + ".CYB";
  subject_ = Text2->text();
  openedPath_.clear();
  openedTitle_.clear();
  minutes_ = 0;
  pageLoaded_ = false;
  Label3->setText("Data: " + date_);

  DrawWindowAxes();
  OpenLink();
  if (!LinkOk()) return;

  for (CybNote& n : notes_) n = CybNote{};
  flags_.Acquiring = true;
  flags_.Reading = flags_.StopRequested = flags_.Recording = flags_.PageRestartRequested = flags_.ReadError = false;
  tickCount_ = pageTick_ = 0;
  noteCount_ = 0;
  RestartPage();
}

void Form9::RestartPage() {
  Busy busy(this);
  for (CybNote& n : notes_) n = CybNote{};
  noteCount_ = 0;
  flags_.Reading = false;
  flags_.Acquiring = true;
  minutes_ = 0;
  pageTick_ = 0;
  pendingNote_ = kNoNote;
  pageLoaded_ = false;
  flags_.PageRestartRequested = flags_.ReadError = false;
  ShortPause();
  DrawWindowAxes();
  ClearPageData(*stores_);
  Label5->setText("Tempo ");
  SendRequest();
  services_.time->StartTimer(Timer1, 2000);
}

void Form9::ShowTime() {
  minutes_ = static_cast<int16_t>(tickCount_ * 2 / 60);
  seconds_ = static_cast<int16_t>(tickCount_ * 2 - minutes_ * 60);
  Label5->setText("Tempo=" + QString::fromStdString(CaptionText(int{minutes_})) + "min." +
                  QString::fromStdString(CaptionText(int{seconds_})) + "s");
}

void Form9::Timer1Tick() {
  Busy busy(this);
  Timer1.stop();
  if (!flags_.Acquiring) return;
  ++tickCount_;
  ++pageTick_;
  if (pageTick_ >= kPageTicks) flags_.PageRestartRequested = true;
  Guarded([&] { ShowTime(); });
  if (!ReadBlock()) return;  // the program is ending
  const double start = services_.time->Now();
  Guarded([&] { RemoveOffsetAndArtefacts(block_, Check7->isChecked(), goodSamples_); });
  Guarded([&] { DrawTraces(); });
  Guarded([&] { ComputeBlockSpectrum(block_, factors_, pageTick_, *stores_); });
  Guarded([&] { FilterMains(block_, *stores_); });
  Guarded([&] { ComputeSynchrony(block_, pageTick_, *stores_); });
  Guarded([&] { DrawBlockSpectra(); });
  Guarded([&] {
    ComputeBandValues(pageTick_, *stores_);
    ComputeDisplayedValues();
  });
  Guarded([&] { PrintBandNumbers(); });
  Guarded([&] { DrawTrendPage(); });
  Guarded([&] { AppendTrendRecord(); });
  if (services_.liveOut) services_.liveOut->SendTrendRow(stores_->TrendTable[pageTick_]);
  lastProcessingMs_ = (services_.time->Now() - start) * 1000.0 * services_.time->Scale();
  emit TickProcessed();

  if (flags_.PageRestartRequested || flags_.StopRequested) {
    StopAcquisition();
    return;
  }
  if (flags_.PrintRequested) PrintWindow();
  if (!flags_.Acquiring) return;  // closed or stopped while the print box was open
  ShortPause();
  SendRequest();
  services_.time->StartTimer(Timer1, 2000);
}

void Form9::StopAcquisition() {
  Timer1.stop();
  SendStop();
  if (flags_.StopRequested) {
    SetButtonColor(PRecON, startColor_);
    pictures_[1]->Clear();
    Label6->setText("Stopped..");
    flags_.Recording = flags_.Acquiring = flags_.Reading = false;
  }
  if (flags_.PageRestartRequested) RestartPage();
}

void Form9::Azzera1Click() {
  if (flags_.Acquiring) flags_.PageRestartRequested = true;
}

void Form9::Stopx1Click() { flags_.StopRequested = true; }

void Form9::UscitaClick() {
  if (flags_.Acquiring && !flags_.StopRequested) return;
  close();
}

void Form9::closeEvent(QCloseEvent* event) {
  if (busy_ > 0) {
    // A handler is still waiting inside this window: the run ends at the end of its
    // tick, and the window closes once that handler has returned.
    flags_.StopRequested = true;
    closePending_ = true;
    services_.time->Wake();
    event->ignore();
    return;
  }
  Timer1.stop();
  flags_.Acquiring = false;
  CloseLink();
  event->accept();
  if (services_.windows) services_.windows->Show("Form1");
}

// The link to the instrument: the window's own connection, its waiting text in Picture1.
void Form9::CreateLink() {
  link_ = std::make_unique<DeviceLink>(services_, LinkWindow::LongRecording, this);
  link_->SetDrawings({pictures_[1], nullptr});
  link_->SetPortNumber(portNumber_);
}

bool Form9::LinkOk() const { return link_ && link_->LinkOk(); }

void Form9::OpenLink() {
  link_->ClearLinkOk();
  link_->SetPortNumber(portNumber_);
  link_->OpenDevicePort();
}

bool Form9::ReadBlock() {
  const auto outcome = link_->ReadSampleBlock([this](int i, int c, float v) { block_(i, c) = v; });
  return outcome == DeviceLink::ReadOutcome::Read;
}

void Form9::SendRequest() { link_->SendBlockRequest(); }
void Form9::SendStop() { link_->SendStopCommand(); }

void Form9::CloseLink() {
  if (link_) link_->CloseDevicePort();
}

}  // namespace velqor
