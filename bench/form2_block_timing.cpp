// How long the analysis window takes for one block: the processing and drawing of
// each accepted block (the time the pacing delay subtracts from its 500 ms), over a
// real run against the simulated instrument on a pseudo-terminal, rendered offscreen;
// and, with "replay", the pace of the replay of a recording at display speed 12 in
// real time (0.25 s a block).
//   form2_block_timing [BLOCKS]
//   form2_block_timing replay
#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSlider>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "eeg_window/form2.h"
#include "recording_fixture.h"
#include "sim_instrument.h"
#include "window_bench_root.h"

namespace {

// Replays an 8-block recording at speed 12, time scale 1: 7 waits between blocks.
int MeasureReplay(velqor::Services& services, velqor::ScriptedDialogs& dialogs) {
  using namespace velqor;
  const auto path = services.root.DataFile("ritmo.EGS");
  std::ofstream(path, std::ios::binary) << testing::RecordingText(testing::SyntheticBlocks(8, 256));
  Form2 form(services);
  form.FormLoad();
  dialogs.QueueOpenFileAnswer(QString::fromStdString(path.string()));
  form.OpenxClick();
  form.HScroll2->setValue(12);
  form.Slider1->setValue(1);
  QElapsedTimer clock;
  clock.start();
  form.DisplayClick();
  const double seconds = clock.nsecsElapsed() / 1e9;
  std::printf("replay of %d blocks at speed 12: %.3f s, %.4f s a block (expected 0.25)\n", form.BlockCount(), seconds,
              seconds / (form.BlockCount() - 1));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velqor;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const bool replay = argc > 1 && std::strcmp(argv[1], "replay") == 0;
  const int blocks = argc > 1 && !replay ? std::atoi(argv[1]) : 60;
  const double scale = replay ? 1.0 : 0.02;

  bench::WindowBenchRoot bench(scale);
  Services& services = bench.services;
  ScriptedDialogs& dialogs = bench.dialogs;

  if (replay) return MeasureReplay(services, dialogs);

  sim::SimOptions options;
  options.portsFolder = QString::fromStdString(services.root.PortsFolder().string());
  options.port = bench::kSimPort;
  options.timeScale = scale;
  sim::ModelSettings model;
  sim::ModelByName("eyes-closed", &model);
  sim::SimInstrument instrument(options, std::make_unique<sim::ModelSignal>(model, 11));
  QString error;
  if (!instrument.Start(&error)) {
    std::fprintf(stderr, "simulator: %s\n", qPrintable(error));
    return 1;
  }

  Form2 form(services);
  form.FormLoad();
  form.Text2->setText("tempi");
  form.Text3->setText("banco");
  form.Starts1Click();
  // The link test runs from the event loop: the run starts once it has answered.
  while (form.Session().Active() && !form.flags().Acquiring)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  if (!form.flags().Acquiring) {
    std::fprintf(stderr, "the simulated instrument did not answer the link test\n");
    return 1;
  }
  std::vector<double> ms;
  int seen = 0;
  while (form.BlockCount() < blocks && form.flags().Acquiring) {
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (form.BlockCount() != seen) {
      seen = form.BlockCount();
      if (seen > 1) ms.push_back(form.LastProcessingMs());  // the first block warms the caches
    }
  }
  form.Stopd1Click();
  if (ms.empty()) {
    std::fprintf(stderr, "the run ended after %d blocks, before any was timed\n", form.BlockCount());
    return 1;
  }
  std::sort(ms.begin(), ms.end());
  std::printf("blocks %zu  processing and drawing per block: median %.2f ms, 90th percentile %.2f ms, max %.2f ms "
              "(budget 500 ms)\n",
              ms.size(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
  return 0;
}
