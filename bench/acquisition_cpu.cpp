// The processor time an acquisition window takes while it runs against the simulated
// instrument (a velqor-sim process of its own, in real time), rendered offscreen: CPU
// seconds of this process per minute of acquisition. The feedback window plays its
// one-second sounds at every block through the suite's output; with PULSE_SERVER set
// they go to that audio server, without one the output is missing.
// With `record`, the feedback window's Registra or the long recording window's Reg ON is
// pressed after the first blocks: the run then writes its raw EEG journal at every block
// (the .FED page only at the page's end), so the difference is the raw EEG's cost.
//   acquisition_cpu [Form2|Form4|Form9] [SECONDS] [record]
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "window_bench_root.h"

namespace {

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
  const bool record = argc > 3 && std::strcmp(argv[3], "record") == 0;

  bench::WindowBenchRoot bench;
  Services& services = bench.services;
  ScriptedDialogs& dialogs = bench.dialogs;
  const QDir root(bench.Path());
  root.mkpath("SOUNDS");
  for (const QString& name : QDir(VELQOR_SOUNDS).entryList({"*.WAV"}))
    QFile::copy(QString(VELQOR_SOUNDS) + "/" + name, root.filePath("SOUNDS/" + name));

  QProcess sim;
  if (!bench.StartSimProcess(sim)) return 1;

  FeedbackSettings settings;
  std::unique_ptr<QWidget> form;
  std::function<int()> blocks;
  std::function<void()> startRecording = [] {};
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
    startRecording = [f] { f->PRecONClick(); };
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
    startRecording = [f] { f->RegistxClick(); };
  }
  RunFor(3);  // the link test and the first blocks
  if (record) {
    startRecording();
    RunFor(3);  // the recorded page's first blocks
  }
  const int firstBlock = blocks();
  const double start = bench::CpuSeconds();
  RunFor(seconds);
  const double used = bench::CpuSeconds() - start;
  std::printf("%s%s: %.3f CPU s in %.0f s of acquisition (%d blocks): %.3f CPU s a minute, %.2f %% of a core%s\n",
              qPrintable(window), record ? " recording" : "", used, seconds, blocks() - firstBlock, used * 60 / seconds, used * 100 / seconds,
              std::getenv("PULSE_SERVER") ? " (audio server)" : "");
  std::printf("messages: %s\n", qPrintable(dialogs.MessageTexts().join(" | ")));
  std::fflush(stdout);
  std::_Exit(0);  // the window's own close would wait for the block in progress
}
