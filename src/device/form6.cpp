#include "device/form6.h"

#include <QCloseEvent>
#include <QPushButton>
#include <utility>

#include "common/instrument.h"
#include "common/number_text.h"
#include "ui/palette_color.h"
#include "device/installation_record.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"

namespace velqor {

namespace {

// The box form puts a blank on both sides, so port 3 shows as "Test Port n 3 ".
QString Number(int n) { return QString::fromStdString(BoxText(n)); }

constexpr int kPortsTried = 16;
const char* const kScanAgainText =
    QT_TRANSLATE_NOOP("velqor::Form6", "Premere Start per cercare di nuovo, End per chiudere.");

}  // namespace

Form6::Form6(Services& services, QWidget* owner)
    : FormWindow(services, "Form6", owner), link_(services, VariantFor(LinkWindow::PortTest)) {
  setWindowTitle(tr("Velquor - Installation  File"));
  SetBackgroundColor(QColor(0xC0, 0xFF, 0xFF));
  Surface().SetForeColor(QColor(0xFF, 0x00, 0x00));
  picture2_ = AddPicture("Picture2", 120, 120, 5895, 3375, Qt::white);
  picture1_ = AddPicture("Picture1", 120, 4680, 10935, 2895, Qt::white);
  startx_ = AddButton("Startx", tr("Start"), 8640, 3240, 1335, 495, QColor(0x00, 0xFF, 0xFF));
  endx1_ = AddButton("Endx1", tr("End"), 10200, 3240, 1335, 495, QColor(0xFF, 0xFF, 0xC0));
  timer1_.setObjectName("Timer1");
  timer1_.setParent(this);
  connect(&timer1_, &QTimer::timeout, this, &Form6::Timer1Tick);
  connect(startx_, &QPushButton::clicked, this, &Form6::StartxClick);
  connect(endx1_, &QPushButton::clicked, this, &Form6::Endx1Click);
  link_.SetStopRequested([this] { return stop_; });
  FormLoad();
}

Form6::~Form6() { link_.ClosePort(); }

void Form6::FormLoad() {
  SetWindowTwips(12000, 8655);
  Surface().SetScale(800, 600);
  picture1_->SetScale(instrument::kPortTestBlock.pairsUsed, 256);  // a unit a sample
  show();
  started_ = false;
  PrintIntroduction();
  DrawIllustration();
}

void Form6::PrintIntroduction() {
  DrawingSurface& s = Surface();
  s.SetFontSize(12);
  s.SetForeColor(PaletteQColor(12));
  s.PrintAt(540, 2, "*** QUARVANE ***");
  s.SetForeColor(PaletteQColor(0));
  const char* lines[] = {QT_TR_NOOP("Questo programma  effettua la ricerca  della"),
                         QT_TR_NOOP("porta di comunicazione seriale fra il vostro"),
                         QT_TR_NOOP("computer ed  il  Velquor."),
                         QT_TR_NOOP("Collegate lo strumento alla  porta  seriale"),
                         QT_TR_NOOP("oppure alla porta USB tramite il necessario"),
                         QT_TR_NOOP("adattatore e senza inserire alcun sensore. "),
                         QT_TR_NOOP("Quindi premete START. ")};
  double y = 40;
  for (const char* line : lines) {
    s.PrintAt(430, y, tr(line));
    y += 20;
  }
  s.PrintAt(430, 180, tr("Verra' creato un file di informazione."));
}

void Form6::DrawIllustration() {
  // The instrument, its cable and the computer's port.
  DrawingSurface& p = *picture2_;
  p.SetScale(400, 230);
  p.Clear();
  p.Box(20, 60, 150, 150, PaletteQColor(8), true);
  p.Box(30, 70, 140, 100, PaletteQColor(11), true);
  p.SetForeColor(PaletteQColor(1));
  p.PrintAt(40, 75, "VELQUOR");
  p.Line(150, 105, 250, 105, PaletteQColor(0));
  p.Line(250, 105, 250, 160, PaletteQColor(0));
  p.Box(230, 160, 380, 215, PaletteQColor(7), true);
  p.Box(240, 170, 370, 200, PaletteQColor(0), false);
  p.SetForeColor(PaletteQColor(0));
  p.PrintAt(250, 175, "COM / USB");
}

void Form6::StartxClick() {
  // One scan at a time; once the record is written there is nothing more to find. A
  // scan that found nothing can be run again (the instrument plugged in meanwhile).
  if (scanning_ || done_) return;
  started_ = true;
  scanning_ = true;
  ScanPorts();
}

void Form6::RequestStop() {
  stop_ = true;
  // The step waiting sees the stop once this handler has returned: none runs inside it.
  if (services_.time) QMetaObject::invokeMethod(services_.time, &TimeScale::Wake, Qt::QueuedConnection);
}

void Form6::Endx1Click() {
  RequestStop();
  // During the scan or the data test the stop flag ends them; otherwise nothing runs
  // and End closes the window, whatever the scan found.
  if (!scanning_) close();
}

void Form6::closeEvent(QCloseEvent* event) {
  RequestStop();
  if (scanning_) {
    // The scan or the data test sees the stop flag and ends; the window closes then.
    closePending_ = true;
    event->ignore();
    return;
  }
  link_.ClosePort();
  if (QWidget* menu = parentWidget()) {
    menu->show();
    menu->raise();
    menu->activateWindow();
  }
  event->accept();
}

// The end of the scan, whatever it found, or of the data test.
void Form6::Finish() {
  scanning_ = false;
  if (closePending_) {
    close();
    return;
  }
  endx1_->setFocus();
}

void Form6::ScanPorts() {
  picture1_->Clear();
  error_ = false;
  stop_ = false;
  done_ = false;
  port_ = 0;
  TestNextPort();
}

void Form6::TestNextPort() {
  if (++port_ > kPortsTried) return ScanEnded();
  if (stop_) {
    services_.EndProgram();
    return Finish();
  }
  error_ = false;
  reply_.clear();
  picture1_->Clear();
  picture1_->Print(tr("Test Port n") + Number(port_));
  picture1_->Print(tr("Attendere..."));
  picture1_->Print(tr("Porta %1 di %2").arg(port_).arg(kPortsTried));
  link_.SetPortNumber(port_);
  // No abandon: a stop only shortens the waits, the link test still goes out.
  link_.BeginOpen(nullptr, [this](InstrumentLink::OpenOutcome outcome) { PortTested(outcome); });
}

void Form6::PortTested(InstrumentLink::OpenOutcome outcome) {
  error_ = outcome == InstrumentLink::OpenOutcome::PortError || outcome == InstrumentLink::OpenOutcome::PortBusy;
  if (!error_) {
    reply_ = link_.LinkReply();
    if (reply_ == "OK") return ScanEnded();
    link_.ClosePort();
  }
  link_.BeginPause(2.0, [this] { TestNextPort(); });
}

void Form6::ScanEnded() {
  picture1_->Clear();
  if (reply_ == "OK") {
    picture1_->Print(tr("Found OK port ") + Number(port_));
    portFound_ = port_;
    return RunDataTest();
  }
  if (reply_.isEmpty()) {
    picture1_->Print(tr("None serial port usable!"));
    picture1_->Print(tr("Please verify the connection between"));
    picture1_->Print(tr("the instrument and the computer."));
  }
  picture1_->Print(tr(kScanAgainText));
  Finish();
}

void Form6::RunDataTest() {
  link_.ClosePort();
  link_.BeginPause(1.0, [this] {
    stop_ = false;
    link_.SetPortNumber(portFound_);
    link_.BeginOpenLines(8400, [this](bool opened) { DataTestLinesSettled(opened); });
  });
}

void Form6::DataTestLinesSettled(bool opened) {
  if (opened) {
    link_.Port()->FlushInput();
    link_.Port()->FlushInput();
    link_.Port()->Read(1);
    link_.SendRequest();
  }
  picture1_->Clear();
  picture1_->Print(tr(" Attendere circa 10 secondi..."));
  // A port that did not open again waits like a silent instrument: until End or close.
  link_.BeginReadByteByByte(
      instrument::kPortTestBlock.pairsUsed, [this](int i, int ch, float v) { block_[i][ch] = static_cast<int16_t>(v); },
      [this](int) { DataRead(); });
}

void Form6::DataRead() {
  link_.ClosePort();
  if (stop_) {
    closePending_ = true;
    return Finish();
  }
  ShowChannel(1);
}

void Form6::ShowChannel(int ch) {
  if (ch > instrument::kChannels) {
    WriteRecord();
    return Pause([this] { RecordWritten(); });
  }
  picture1_->Clear();
  picture1_->PrintAt(2, 4, tr("Channel=") + Number(ch));
  block_[0][ch] = block_[1][ch];
  for (int i = 1; i <= instrument::kPortTestBlock.pairsUsed; ++i)
    picture1_->Line(i - 1, 256 - block_[i - 1][ch], i, 256 - block_[i][ch], PaletteQColor(1));
  Pause([this, ch] { ShowChannel(ch + 1); });
}

void Form6::RecordWritten() {
  picture1_->SetFontSize(16);
  picture1_->SetForeColor(PaletteQColor(12));
  picture1_->PrintAt(1, 30, tr(" OK!   Press END"));
  done_ = true;
  Finish();
}

void Form6::WriteRecord() {
  InstallationRecord record;
  // The language chosen in the menu outlives a new port test.
  const RecordReading before = ReadInstallationRecord(services_.root.InstallationRecord(), 5);
  if (before.itemsRead == 5) record.language = before.record.language;
  record.port = portFound_;
  record.serialTest = "Serial Test = YES";
  WriteInstallationRecord(services_.root.InstallationRecord(), record);
}

void Form6::Pause(std::function<void()> then) {
  countdown_ = true;
  if (!services_.time) return then();
  afterPause_ = std::move(then);
  services_.time->StartTimer(timer1_, instrument::kPortTestPauseMs);
}

void Form6::Timer1Tick() {
  timer1_.stop();
  countdown_ = false;
  // What follows the pause begins once everything told of the tick has seen the channel.
  if (afterPause_) QTimer::singleShot(0, this, std::exchange(afterPause_, nullptr));
}

}  // namespace velqor
