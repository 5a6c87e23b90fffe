// The instrument link on a Windows COM port, against the simulated instrument (the Linux
// program) on the other side of a pseudo-terminal that the Wine prefix names COMn. The
// harness (com_port_sim.sh) starts the simulator, links the port and passes its output
// file: every block read must hold the bytes the simulator says it served. Each case
// that needs the simulator is picked by the harness's caller (GTEST_FILTER) with the
// simulator's options it needs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sample_block.h"
#include "device/instrument_link.h"
#include "device/link_variant.h"
#include "platform/serial_port.h"
#include "platform/time_scale.h"
#include "ui/services.h"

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

struct ComPortFixture : ::testing::Test {
  ComPortFixture() {
    services.time = &time;
    services.serial = &ports;
  }
  QTemporaryDir dir;
  RootFolder root{dir.path().toStdWString()};
  Services services{root};
  TimeScale time;
  QtSerialPortFactory ports{root};
};

// The port the harness linked to the simulator, or 0 when the test runs on its own.
int SimPort() { return Env("VELQOR_SIM_OUTPUT").empty() ? 0 : std::atoi(Env("VELQOR_COM_PORT").c_str()); }

struct LinkedFixture : ComPortFixture {
  void SetUp() override {
    if (SimPort() == 0) GTEST_SKIP() << "run by com_port_sim.sh, which starts the simulator";
    link.SetPortNumber(SimPort());
    std::optional<InstrumentLink::OpenOutcome> opened;
    link.BeginOpen(nullptr, [&](InstrumentLink::OpenOutcome o) {
      opened = o;
      time.Wake();
    });
    time.WaitUntil([&] { return opened.has_value(); }, 60);
    ASSERT_EQ(opened, InstrumentLink::OpenOutcome::Linked)
        << (link.Port() ? link.Port()->LastError().toStdString() : std::string("no port"));
  }

  InstrumentLink::BlockOutcome ReadBlock(SampleBlock& b) {
    link.SendRequest();
    std::optional<InstrumentLink::BlockOutcome> outcome;
    link.BeginRead([&](int i, int ch, float v) { b(i, ch) = v; }, [&](InstrumentLink::BlockOutcome o) {
      outcome = o;
      time.Wake();
    });
    time.WaitUntil([&] { return outcome.has_value(); }, 60);
    return outcome.value_or(InstrumentLink::BlockOutcome::TimedOut);
  }

  InstrumentLink link{services, VariantFor(LinkWindow::Analysis)};
};

TEST_F(LinkedFixture, LinkTestAndBlocksComeThroughTheComPort) {
  constexpr int kBlocks = 3, kPairs = 256;
  std::vector<SampleBlock> read(kBlocks);
  for (SampleBlock& b : read) ASSERT_EQ(ReadBlock(b), InstrumentLink::BlockOutcome::Read);
  link.SendStop();
  link.Close();
  EXPECT_FALSE(link.IsOpen());

  // The simulator logs a block as it serves it: it is in the file by the time it was read.
  const std::vector<std::string> blocks = ServedBlocks(Env("VELQOR_SIM_OUTPUT"));
  ASSERT_EQ(blocks.size(), static_cast<size_t>(kBlocks));
  for (int k = 0; k < kBlocks; ++k) {
    ASSERT_GE(blocks[k].size(), static_cast<size_t>(2 * kPairs));
    for (int i = 1; i <= kPairs; ++i)
      for (int ch = 1; ch <= 2; ++ch)
        ASSERT_EQ(read[k](i, ch), static_cast<float>(static_cast<uint8_t>(blocks[k][(i - 1) * 2 + ch - 1])))
            << "block " << k + 1 << " sample " << i << " channel " << ch;
  }
}

// Run with the simulator's cable cut halfway through the second block: the port sees the
// device go, closes and says why, and the read ends instead of waiting on a dead line.
TEST_F(LinkedFixture, ACutCableClosesThePort) {
  SampleBlock b;
  ASSERT_EQ(ReadBlock(b), InstrumentLink::BlockOutcome::Read);
  EXPECT_EQ(ReadBlock(b), InstrumentLink::BlockOutcome::TimedOut);
  EXPECT_FALSE(link.IsOpen());
  ASSERT_TRUE(link.Port());
  EXPECT_FALSE(link.Port()->LastError().isEmpty());
}

TEST_F(ComPortFixture, AnAbsentPortSaysWhyInTheSystemsWords) {
  auto p = ports.Create();
  p->SetPortNumber(16);
  ASSERT_FALSE(p->Open());
  EXPECT_FALSE(p->IsOpen());
  EXPECT_FALSE(p->BusyAtOpen());
  EXPECT_FALSE(p->LastError().isEmpty());
  EXPECT_FALSE(p->LastError().startsWith("error ")) << p->LastError().toStdString();
}

}  // namespace
}  // namespace velqor

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
