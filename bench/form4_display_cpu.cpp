// The feedback window's share of the processor during a run in real time against the
// simulated instrument (a separate process, so only the window is counted), with the
// trainee display closed, in an 800 x 600 window, or over the whole screen.
//   form4_display_cpu [SECONDS] [none|window|fullscreen]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "feedback/form4.h"
#include "feedback/trainee_display.h"
#include "platform/sound_device.h"
#include "window_bench_root.h"

int main(int argc, char** argv) {
  using namespace velqor;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20;
  const QString mode = argc > 2 ? argv[2] : "window";

  bench::WindowBenchRoot bench;
  Services& services = bench.services;

  QProcess sim;
  if (!bench.StartSimProcess(sim, {"--signal", "eyes-closed"})) return 1;

  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(services, settings, &sound);
  form.FormLoad();
  if (mode != "none") {
    auto* button = form.findChild<QPushButton*>("SchermoAllievo");
    const int action = mode == "fullscreen" ? 1 : 0;
    button->menu()->actions().at(action)->trigger();
  }
  form.Text2->setText("tempi");
  form.Text3->setText("banco");
  form.Startp1Click();
  // The link test and the first block are not part of the steady state.
  while (form.BlockCounter() < 2 && form.flags().Running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const int firstBlock = form.BlockCounter();
  const double cpuStart = bench::CpuSeconds();
  QElapsedTimer clock;
  clock.start();
  {
    // An event loop that sleeps between events, as the program's own does.
    QEventLoop run;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &run, &QEventLoop::quit);
    run.exec();
  }
  const double cpu = bench::CpuSeconds() - cpuStart, wall = clock.nsecsElapsed() / 1e9;
  const auto* display = form.findChild<TraineeDisplay*>("TraineeDisplay");
  std::printf("display %s%s: %d blocks in %.1f s, processor %.2f s = %.1f %% of one core\n", qPrintable(mode),
              display ? qPrintable(QString(" %1 x %2").arg(display->width()).arg(display->height())) : "",
              form.BlockCounter() - firstBlock, wall, cpu, 100 * cpu / wall);
  form.Stopxx1Click();
  while (form.Session().Active() || form.flags().Running) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  sim.terminate();
  sim.waitForFinished(5000);
  return 0;
}
