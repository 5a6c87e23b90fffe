// The processor time an acquisition window takes while it runs against the simulated
// instrument (a velqor-sim process of its own, in real time), rendered offscreen: CPU
// seconds of this process per minute of acquisition. The feedback window plays its
// one-second sounds at every block through the suite's output; with PULSE_SERVER set
// they go to that audio server, without one the output is missing.
//   acquisition_cpu [Form2|Form4|Form9] [SECONDS]
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include <sys/resource.h>

#include "device/installation_record.h"
#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/launcher.h"
#include "platform/scripted_dialogs.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace {

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void RunFor(double seconds) {
  QEventLoop loop;
  QTimer::singleShot(static_cast<int>(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velqor;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const QString window = argc > 1 ? argv[1] : "Form4";
  const double seconds = argc > 2 ? std::atof(argv[2]) : 60;

  QTemporaryDir dir;
  Services services(RootFolder(dir.path().toStdString()));
  services.root.EnsureFolders();
  ScriptedDialogs dialogs;
  TimeScale time(1.0);
  RecordingLauncher launcher;
  WindowRegistry registry(services);
  QtSerialPortFactory ports(services.root, false);
  services.dialogs = &dialogs;
  services.time = &time;
  services.launcher = &launcher;
  services.windows = &registry;
  services.serial = &ports;
  InstallationRecord record;
  record.port = 1;
  WriteInstallationRecord(services.root.InstallationRecord(), record);
  {
    std::ofstream f(services.root.FactorsFile());
    for (int i = 0; i < 64; ++i) f << "1\r\n";
  }
  QDir().mkpath(dir.filePath("SOUNDS"));
  for (const QString& name : QDir(VELQOR_SOUNDS).entryList({"*.WAV"}))
    QFile::copy(QString(VELQOR_SOUNDS) + "/" + name, dir.filePath("SOUNDS/" + name));

  QProcess sim;
  sim.start(VELQOR_SIM_PROGRAM, {"--root", dir.path(), "--port", "1"});
  if (!sim.waitForReadyRead(10000) || !sim.readAllStandardOutput().contains("READY")) {
    std::fprintf(stderr, "the simulator did not start\n");
    return 1;
  }

  FeedbackSettings settings;
  std::unique_ptr<QWidget> form;
  std::function<int()> blocks;
  if (window == "Form2") {
    auto* f = new Form2(services);
    form.reset(f);
    f->FormLoad();
    f->Text2->setText("cpu");
    f->Text3->setText("banco");
    f->Starts1Click();
    blocks = [f] { return static_cast<int>(f->BlockCount()); };
  } else if (window == "Form9") {
    auto* f = new Form9(services);
    form.reset(f);
    f->FormLoad();
    f->Text1->setText("cpu");
    f->Text2->setText("banco");
    f->Startx1Click();
    blocks = [f] { return static_cast<int>(f->TickCount()); };
  } else {
    auto* f = new Form4(services, settings);
    form.reset(f);
    f->FormLoad();
    f->Text2->setText("cpu");
    f->Text3->setText("banco");
    f->Startp1Click();
    // One-second sounds at every block: every value is above the threshold.
    settings.SoundOneSecond = kFlagSet;
    settings.SoundMelody = settings.SoundCd = 0;
    settings.SoundFile = "FLUTES.WAV";
    settings.Threshold = 0;
    blocks = [f] { return static_cast<int>(f->BlockCounter()); };
  }
  RunFor(3);  // the link test and the first blocks
  const int firstBlock = blocks();
  const double start = CpuSeconds();
  RunFor(seconds);
  const double used = CpuSeconds() - start;
  std::printf("%s: %.3f CPU s in %.0f s of acquisition (%d blocks): %.3f CPU s a minute, %.2f %% of a core%s\n",
              qPrintable(window), used, seconds, blocks() - firstBlock, used * 60 / seconds, used * 100 / seconds,
              std::getenv("PULSE_SERVER") ? " (audio server)" : "");
  std::printf("messages: %s\n", qPrintable(dialogs.MessageTexts().join(" | ")));
  std::fflush(stdout);
  std::_Exit(0);  // the window's own close would wait for the block in progress
}
