#include "device/form6.h"

#include <QCloseEvent>
#include <QPushButton>

#include "common/instrument.h"
#include "common/number_text.h"
#include "ui/palette_color.h"
#include "device/installation_record.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"

namespace velqor {

namespace {

QString Number(int n) { return QString::fromStdString(BoxText(n)); }

constexpr int kPortsTried = 16;
const char* const kScanAgainText = "Premere Start per cercare di nuovo, End per chiudere.";

}  // namespace

Form6::Form6(Services& services, QWidget* owner)
    : FormWindow(services, "Form6", owner), link_(services, VariantFor(LinkWindow::PortTest)) {
  setWindowTitle("Velquor - Installation  File");
  SetBackgroundColor(QColor(0xC0, 0xFF, 0xFF));
  Surface().SetForeColor(QColor(0xFF, 0x00, 0x00));
  picture2_ = AddPicture("Picture2", 120, 120, 5895, 3375, Qt::white);
  picture1_ = AddPicture("Picture1", 120, 4680, 10935, 2895, Qt::white);
  startx_ = AddButton("Startx", "Start", 8640, 3240, 1335, 495, QColor(0x00, 0xFF, 0xFF));
  endx1_ = AddButton("Endx1", "End", 10200, 3240, 1335, 495, QColor(0xFF, 0xFF, 0xC0));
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
  picture1_->SetScale(600, 256);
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
  const char* lines[] = {"Questo programma  effettua la ricerca  della",
                         "porta di comunicazione seriale fra il vostro",
                         "computer ed  il  Velquor.",
                         "Collegate lo strumento alla  porta  seriale",
                         "oppure alla porta USB tramite il necessario",
                         "adattatore e senza inserire alcun sensore. ",
                         "Quindi premete START. "};
  double y = 40;
  for (const char* line : lines) {
    s.PrintAt(430, y, line);
    y += 20;
  }
  s.PrintAt(430, 180, "Verra' creato un file di informazione.");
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
  if (busy_ || done_) return;
  started_ = true;
  busy_ = true;
  ScanPorts();
  busy_ = false;
  if (closePending_) {
    close();
    return;
  }
  endx1_->setFocus();
}

void Form6::Endx1Click() {
  stop_ = true;
  if (services_.time) services_.time->Wake();
  // During the scan or the data test the stop flag ends them; otherwise nothing runs
  // and End closes the window, whatever the scan found.
  if (!busy_) close();
}

void Form6::closeEvent(QCloseEvent* event) {
  stop_ = true;
  if (services_.time) services_.time->Wake();
  if (busy_) {
    // The scan or the data test sees the stop flag and unwinds; the window closes then.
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

void Form6::ScanPorts() {
  picture1_->Clear();
  error_ = false;
  stop_ = false;
  done_ = false;
  for (port_ = 1; port_ <= kPortsTried; ++port_) {
    if (stop_) {
      services_.EndProgram();
      return;
    }
    error_ = false;
    reply_.clear();
    picture1_->Clear();
    picture1_->Print("Test Port n" + Number(port_));
    picture1_->Print("Attendere...");
    picture1_->Print(QString("Porta %1 di %2").arg(port_).arg(kPortsTried));
    link_.SetPortNumber(port_);
    error_ = !link_.OpenPort(0);
    if (!error_) {
      link_.SettleLines();
      reply_ = link_.RunLinkTest();
      if (reply_ == "OK") break;
      link_.ClosePort();
    }
    link_.Wait(2.0);
  }
  picture1_->Clear();
  if (reply_ == "OK") {
    picture1_->Print("Found OK port " + Number(port_));
    portFound_ = port_;
    RunDataTest();
  } else if (reply_.isEmpty()) {
    picture1_->Print("None serial port usable!");
    picture1_->Print("Please verify the connection between");
    picture1_->Print("the instrument and the computer.");
  }
  if (reply_ != "OK") picture1_->Print(kScanAgainText);
}

void Form6::RunDataTest() {
  link_.ClosePort();
  link_.Wait(1.0);
  stop_ = false;
  link_.SetPortNumber(portFound_);
  if (link_.OpenPort(8400)) {
    link_.SettleLines();
    link_.Port()->FlushInput();
    link_.Port()->FlushInput();
    link_.Port()->Read(1);
    link_.SendRequest();
  }
  picture1_->Clear();
  picture1_->Print(" Attendere circa 10 secondi...");
  // A port that did not open again waits like a silent instrument: until End or close.
  link_.ReadPairsByteByByte(instrument::kPortTestBlock.pairsUsed, [this](int i, int ch, float v) { block_[i][ch] = static_cast<int16_t>(v); });
  link_.ClosePort();
  if (stop_) {
    closePending_ = true;
    return;
  }
  for (int ch = 1; ch <= 2; ++ch) {
    picture1_->Clear();
    picture1_->PrintAt(2, 4, "Channel=" + Number(ch));
    block_[0][ch] = block_[1][ch];
    for (int i = 1; i <= instrument::kPortTestBlock.pairsUsed; ++i)
      picture1_->Line(i - 1, 256 - block_[i - 1][ch], i, 256 - block_[i][ch], PaletteQColor(1));
    Pause();
  }
  WriteRecord();
  Pause();
  picture1_->SetFontSize(16);
  picture1_->SetForeColor(PaletteQColor(12));
  picture1_->PrintAt(1, 30, " OK!   Press END");
  done_ = true;
}

void Form6::WriteRecord() {
  InstallationRecord record;
  record.port = portFound_;
  record.serialTest = "Serial Test = YES";
  WriteInstallationRecord(services_.root.InstallationRecord(), record);
}

// The port test's pauses wait in a nested loop: the scan is a fixed sequence of pauses
// with a countdown on screen, and only its Stop (which ends the scan) acts meanwhile.
void Form6::Pause() {
  countdown_ = true;
  if (!services_.time) return;
  services_.time->StartTimer(timer1_, instrument::kPortTestPauseMs);
  services_.time->WaitUntil([this] { return !countdown_; }, -1, &timer1_, &QTimer::timeout);
}

void Form6::Timer1Tick() {
  timer1_.stop();
  countdown_ = false;
}

}  // namespace velqor
