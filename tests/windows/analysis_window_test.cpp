// The analysis window on a Windows COM port, against the simulated instrument (the Linux
// program) on the other side of a pseudo-terminal that the Wine prefix names COMn
// (com_port_sim.sh starts it and passes its output file). A recorded run's .EGS must
// hold, block for block, samples the simulator says it served, in the order it served them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "eeg_window/egs_file.h"
#include "eeg_window/form2.h"
#include "platform/scripted_dialogs.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"
#include "ui/window_registry.h"

namespace velqor {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// The bytes of every "block N bytes: HEX" line the simulator wrote, in order.
std::vector<std::string> ServedBlocks(const std::string& path) {
  std::vector<std::string> blocks;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("bytes: ");
    if (line.rfind("block ", 0) != 0 || at == std::string::npos) continue;
    const std::string hex = line.substr(at + 7);
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    blocks.push_back(bytes);
  }
  return blocks;
}

bool Holds(const SampleBlock& recorded, const std::string& served) {
  if (served.size() < 2 * 256) return false;
  for (int i = 1; i <= 256; ++i)
    for (int ch = 1; ch <= 2; ++ch)
      if (recorded(i, ch) != static_cast<float>(static_cast<uint8_t>(served[(i - 1) * 2 + ch - 1]))) return false;
  return true;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// Runs the event loop until `done` holds or `seconds` have passed.
bool RunUntil(const std::function<bool()>& done, int seconds) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < seconds * 1000) {
    QEventLoop loop;
    QTimer::singleShot(20, &loop, &QEventLoop::quit);
    loop.exec();
  }
  return done();
}

TEST(AnalysisWindowOnAComPort, ARecordedRunHoldsTheServedBlocks) {
  const int port = std::atoi(Env("VELQOR_COM_PORT").c_str());
  const std::string served = Env("VELQOR_SIM_OUTPUT");
  if (port == 0 || served.empty()) GTEST_SKIP() << "run by com_port_sim.sh, which starts the simulator";
  QTemporaryDir dir;
  Services services(RootFolder(dir.path().toStdWString()));
  ASSERT_TRUE(services.root.EnsureFolders());
  ScriptedDialogs dialogs;
  TimeScale time;
  WindowRegistry registry(services);
  QtSerialPortFactory ports(services.root);
  int endRequests = 0;
  services.dialogs = &dialogs;
  services.time = &time;
  services.windows = &registry;
  services.serial = &ports;
  services.endProgram = [&] { ++endRequests; };
  WriteFile(services.root.InstallationRecord(),
            "\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\"," + std::to_string(port) +
                "\r\n\"Serial Test = YES\"\r\n\"Language = italian\"\r\n");
  std::string factors;
  for (int i = 0; i < 64; ++i) factors += "1\r\n";
  WriteFile(services.root.FactorsFile(), factors);

  Form2 form(services);
  form.FormLoad();
  form.Text2->setText("vino");
  form.Text3->setText("Mario Rossi");
  form.Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form.BlockCount() >= 1; }, 30)) << "no block through COM" << port;
  form.RegistraClick();
  ASSERT_TRUE(form.flags().Recording);
  ASSERT_TRUE(RunUntil([&] { return form.flags().Acquiring && form.BlockCount() == 0; }, 30));
  ASSERT_TRUE(RunUntil([&] { return form.BlockCount() >= 3; }, 30));
  form.Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form.flags().ResultsReady; }, 30));
  EXPECT_EQ(endRequests, 0);
  // A run of a few blocks is only warned about.
  const QStringList boxes = dialogs.MessageTexts();
  EXPECT_TRUE(boxes.size() == 1 && boxes[0].contains("almeno 7 minuti di dati eeg")) << boxes.join(" | ").toStdString();
  const int blocks = form.BlockCount();

  std::ifstream in(services.root.DataFolder() / "vino.EGS", std::ios::binary);
  ASSERT_TRUE(in) << "no recording written";
  RecordingReader reader(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
  RecordingHeader header;
  ASSERT_TRUE(reader.ReadRecordingHeader(header));
  EXPECT_EQ(header.subject, "Mario Rossi");
  std::vector<SampleBlock> recorded(blocks);
  for (SampleBlock& b : recorded) ASSERT_TRUE(reader.ReadRecordedBlock(b)) << reader.Error();
  EXPECT_TRUE(reader.AtEnd());

  // The recording's blocks are served blocks one after another: the last ones before the
  // Stop, a block the Stop cut short aside.
  const std::vector<std::string> all = ServedBlocks(served);
  ASSERT_GE(all.size(), recorded.size());
  bool found = false;
  for (size_t first = 0; !found && first + recorded.size() <= all.size(); ++first) {
    found = true;
    for (size_t k = 0; found && k < recorded.size(); ++k) found = Holds(recorded[k], all[first + k]);
  }
  EXPECT_TRUE(found) << blocks << " recorded blocks are not " << blocks << " blocks served in a row (of " << all.size()
                     << ")";
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
