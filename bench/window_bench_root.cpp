/*
 * Builds a throwaway installation on disk, points the service table at the object's own members
 * and can start the simulator as a child process on the port the installation record names.
 * CpuSeconds is a running total, so a cost is the difference between two readings.
 */
#include "window_bench_root.h"

#include <cstdio>
#include <fstream>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include "device/installation_record.h"

namespace velqor::bench {

WindowBenchRoot::WindowBenchRoot(double timeScale)
    : services(RootFolder(dir_.path().toStdString())),
      time(timeScale),
      registry(services),
      ports(services.root, false) {
  services.root.EnsureFolders();
  services.dialogs = &dialogs;
  services.time = &time;
  services.launcher = &launcher;
  services.windows = &registry;
  services.serial = &ports;
  InstallationRecord record;
  record.port = kSimPort;
  WriteInstallationRecord(services.root.InstallationRecord(), record);
  std::ofstream factors(services.root.FactorsFile());
  for (int i = 0; i < 64; ++i) factors << "1\r\n";
}

bool WindowBenchRoot::StartSimProcess(QProcess& sim, const QStringList& extra) {
  // The benchmarks end without tearing down: the simulator must not outlive them.
  sim.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
  sim.start(VELQOR_SIM_PROGRAM, QStringList{"--root", Path(), "--port", QString::number(kSimPort)} + extra);
  // The waits run in turn, up to 5 s for the start and then 10 s for output. A first line without
  // READY counts as a failure too.
  if (sim.waitForStarted(5000) && sim.waitForReadyRead(10000) && sim.readLine().startsWith("READY")) return true;
  std::fprintf(stderr, "the simulator did not start\n");
  return false;
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Microseconds of both kinds are summed before dividing: 1.6 s user and 0.7 s system give 1 + 0
  // + 1300000 / 1e6 = 2.3.
  return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

}  // namespace velqor::bench
