/*
 * Sets up what window and link tests need: setup files in the root folder, an event loop that runs
 * until a condition holds, and a simulated instrument in this process or in a child. The
 * in-process instrument is served by the test's own event loop, so it answers only while events
 * are being processed.
 */
#include "sim_fixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <QDeadlineTimer>

#include "device/installation_record.h"
#include "platform/root_folder.h"

namespace velqor::testing {

// A failed ASSERT leaves only this function: the factors are then not written, but the calling
// test goes on.
void WriteSetupFiles(TestServices& t, int port) {
  InstallationRecord record;
  record.port = port;
  record.serialTest = "Serial Test = YES";
  ASSERT_TRUE(WriteInstallationRecord(t.services().root.InstallationRecord(), record));
  std::string ones;
  for (int i = 0; i < 64; ++i) ones += "1\r\n";
  t.WriteRootFile("Factors.val", ones);
}

// Returns whether the condition was met. The limit is five times the scaled duration plus 5
// seconds: 10 suite seconds at scale 0.01 give 100 * 5 + 5000 = 5500 ms.
bool RunUntil(TestServices& t, const std::function<bool()>& done, double suiteSeconds) {
  // Events are served as they come, as the program's own loop serves them: a wait that
  // slept between rounds would let the windows' timers fire late by its sleep.
  const int limitMs = static_cast<int>(suiteSeconds * 1000 * t.time().Scale()) * 5 + 5000;
  QElapsedTimer clock;
  clock.start();
  QTimer deadline;  // wakes the loop at the limit when nothing else happens
  deadline.setSingleShot(true);
  deadline.start(limitMs);
  while (!done()) {
    if (clock.elapsed() >= limitMs) return done();
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // processEvents leaves deferred deletions pending, so objects released with deleteLater would
    // otherwise outlive the run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

std::unique_ptr<sim::SimInstrument> StartSim(const std::filesystem::path& root, int port, const std::string& fault,
                                             double timeScale, uint64_t seed) {
  sim::SimOptions options;
  options.portsFolder = QString::fromStdString((root / "ports").string());
  options.port = port;
  options.timeScale = timeScale;
  options.seed = seed;
  // EXPECT, because ASSERT can't be used in a function that returns a value; after a failure the
  // instrument is still returned.
  EXPECT_TRUE(sim::ParseFault(fault, &options.fault)) << fault;
  sim::ModelSettings model;
  sim::ModelByName("eyes-closed", &model);
  auto instrument =
      std::make_unique<sim::SimInstrument>(options, std::make_unique<sim::ModelSignal>(model, seed));
  QString error;
  EXPECT_TRUE(instrument->Start(&error)) << error.toStdString();
  return instrument;
}

// Ten seconds is the total, as each wait gets only the time remaining. Output is gathered and
// searched afresh each round because READY may follow other lines. If the child exits or time runs
// out, the link path stays empty and Ready() is false.
SimProcess::SimProcess(const std::filesystem::path& root, int port, const QStringList& extraArguments) {
  QStringList args{"--root", QString::fromStdString(root.string()), "--port", QString::number(port)};
  args << extraArguments;
  process_.setProgram(VELQOR_SIM_PROGRAM);
  process_.setArguments(args);
  process_.start();
  QDeadlineTimer deadline(10000);
  while (!deadline.hasExpired() && process_.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    for (const QString& line : output_.split('\n'))
      if (line.startsWith("READY ")) {
        linkPath_ = line.section(' ', 1, 1);
        return;
      }
  }
}

SimProcess::~SimProcess() {
  if (process_.state() != QProcess::NotRunning) {
    process_.kill();
    process_.waitForFinished(2000);
  }
}

// Output is read once more after the exit, so lines printed while shutting down are kept. On a
// timeout the child is left running for the destructor to kill.
int SimProcess::Terminate() {
  process_.terminate();
  if (!process_.waitForFinished(5000)) return -1;
  output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
  return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

}  // namespace velqor::testing
