#pragma once
// The simulated instrument for the link and window tests: in this process (its
// pseudo-terminal served by the test's own event loop, so the test can look at what
// it received and sent) or as a child process running the velqor-sim program.
#include <QProcess>
#include <QString>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/serial_port.h"
#include "sim_instrument.h"
#include "test_services.h"

namespace velqor::testing {

// Test services whose ports are only the links under <root>/ports.
class LinkTestServices : public TestServices {
 public:
  explicit LinkTestServices(double timeScale = 0.01)
      : TestServices(timeScale), ports_(services().root, /*systemDevices=*/false) {
    services().serial = &ports_;
  }
  // The same on a root folder of the caller's (a child process's, say), not a temporary one.
  LinkTestServices(const std::filesystem::path& root, double timeScale)
      : TestServices(timeScale), ports_(UseRoot(root), /*systemDevices=*/false) {
    services().serial = &ports_;
  }

 private:
  RootFolder& UseRoot(const std::filesystem::path& root) { return services().root = RootFolder(root); }
  QtSerialPortFactory ports_;
};

// The installation record naming `port` as tested, and spectral factors of 1.0: a
// working window then loads without a message.
void WriteSetupFiles(TestServices& t, int port);

// Lets a run go on until `done` holds, for `suiteSeconds` of the suite's time at most,
// generously: the machine may be busy, and the test only waits as long as it must.
bool RunUntil(TestServices& t, const std::function<bool()>& done, double suiteSeconds);

// Starts an instrument linked as <root>/ports/COM<port>. fault: as velqor-sim's --fault.
std::unique_ptr<sim::SimInstrument> StartSim(const std::filesystem::path& root, int port, const std::string& fault,
                                             double timeScale, uint64_t seed = 7);

// velqor-sim as a child process; waits for its READY line.
class SimProcess {
 public:
  SimProcess(const std::filesystem::path& root, int port, const QStringList& extraArguments);
  ~SimProcess();
  bool Ready() const { return !linkPath_.isEmpty(); }
  const QString& LinkPath() const { return linkPath_; }
  QString Output() const { return output_; }
  // SIGTERM; the exit code, or -1 when it did not end cleanly.
  int Terminate();
  QProcess& Process() { return process_; }

 private:
  QProcess process_;
  QString linkPath_;
  QString output_;
};

}  // namespace velqor::testing
