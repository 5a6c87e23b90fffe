#pragma once
// The simulated instrument for the link and window tests: in this process (its
// pseudo-terminal served by the test's own event loop, so the test can look at what
// it received and sent) or as a child process running the velqor-sim program.
#include <QProcess>
#include <QString>
#include <filesystem>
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

 private:
  QtSerialPortFactory ports_;
};

// The installation record naming `port` as tested, and spectral factors of 1.0: a
// working window then loads without a message.
void WriteSetupFiles(TestServices& t, int port);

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
