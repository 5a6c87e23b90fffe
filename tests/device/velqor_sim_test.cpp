// The simulated instrument's parts: what it accepts as frames, and whether its
// signals look like the EEG they stand for.
#include <gtest/gtest.h>

#include <QProcess>
#include <cmath>
#include <filesystem>
#include <vector>

#include "device/frames.h"
#include "frame_reader.h"
#include "signal_source.h"

namespace velqor::sim {
namespace {

std::vector<Frame::Kind> Kinds(const std::vector<Frame>& frames) {
  std::vector<Frame::Kind> k;
  for (const Frame& f : frames) k.push_back(f.kind);
  return k;
}

TEST(SimFrames, AcceptsExactFramesSplitAnywhereAndSkipsEverythingElse) {
  using K = Frame::Kind;
  const auto test = LinkTestFrame();
  const auto request = DeviceRequest(128, 65);
  const auto stop = StopCommand();
  std::vector<uint8_t> line;
  line.insert(line.end(), {0x00, 'T', 'E', 'S', 'T', 0xC1});  // noise, then a test frame with a wrong checksum
  line.insert(line.end(), test.begin(), test.end());
  auto bad = request;
  bad[7] ^= 1;
  line.insert(line.end(), bad.begin(), bad.end());
  line.insert(line.end(), request.begin(), request.end());
  line.insert(line.end(), {0xFF, 0x02});
  line.insert(line.end(), stop.begin(), stop.end());

  // Whole, and one byte at a time.
  FrameReader whole;
  const auto all = whole.Feed(line.data(), line.size());
  EXPECT_EQ(Kinds(all), (std::vector<K>{K::LinkTest, K::Request, K::Stop}));
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[1].lengthCode, 65);
  EXPECT_EQ(all[1].rate, 128);
  FrameReader trickle;
  std::vector<Frame> got;
  for (uint8_t b : line)
    for (const Frame& f : trickle.Feed(&b, 1)) got.push_back(f);
  EXPECT_EQ(Kinds(got), Kinds(all));
}

TEST(SimFrames, FaultNames) {
  Fault f;
  EXPECT_TRUE(ParseFault("cut:3", &f));
  EXPECT_EQ(f.kind, Fault::Kind::Cut);
  EXPECT_EQ(f.blocks, 3);
  EXPECT_TRUE(ParseFault("O?", &f));
  EXPECT_EQ(f.kind, Fault::Kind::LinkWrong);
  EXPECT_FALSE(ParseFault("loud", &f));
}

// Mean amplitude of a band (Hz) over 2-second blocks of channel ch, in steps.
double BandAmplitude(SignalSource& source, int ch, double low, double high, int blocks = 10) {
  double total = 0;
  for (int b = 0; b < blocks; ++b) {
    std::vector<double> x(256);
    for (double& v : x) {
      const auto p = source.NextPair();
      v = (ch == 1 ? p.first : p.second) - 128.0;
    }
    for (int k = 1; k < 128; ++k) {
      const double f = k * 0.5;
      if (f < low || f > high) continue;
      double re = 0, im = 0;
      for (int n = 0; n < 256; ++n) {
        re += x[n] * std::cos(2 * M_PI * k * n / 256.0);
        im -= x[n] * std::sin(2 * M_PI * k * n / 256.0);
      }
      total += 2 * std::hypot(re, im) / 256.0;
    }
  }
  return total / blocks;
}

// --help lists every model and fault, and every name it lists is one the simulator takes.
TEST(SimHelp, ListsEveryModelAndFaultItTakes) {
  QProcess p;
  p.start(VELQOR_SIM_PROGRAM, {"--help"});
  ASSERT_TRUE(p.waitForFinished(10000));
  EXPECT_EQ(p.exitCode(), 0);
  const QString help = QString::fromUtf8(p.readAllStandardOutput());
  const auto section = [&](const QString& from, const QString& to) {
    QStringList names;
    const QString part = help.section(from, 1).section(to, 0, 0);
    for (const QString& line : part.split('\n'))
      if (line.startsWith("  ") && !line.trimmed().startsWith("--")) names << line.trimmed().section(' ', 0, 0);
    return names;
  };
  const QStringList models = section("Signal models", "Faults");
  const QStringList faults = section("Faults", "Other options");
  EXPECT_EQ(models, (QStringList{"eyes-closed", "eyes-open", "drowsy", "concentration"}));
  EXPECT_EQ(faults, (QStringList{"none", "silent", "no-blocks", "ok", "O?", "short", "long", "garbage", "cut:N"}));
  for (const QString& m : models) {
    ModelSettings settings;
    EXPECT_TRUE(ModelByName(m.toStdString(), &settings)) << m.toStdString();
  }
  for (QString f : faults) {
    Fault fault;
    EXPECT_TRUE(ParseFault(f.replace(":N", ":2").toStdString(), &fault)) << f.toStdString();
  }
}

TEST(SimSignal, ModelsCarryTheirRhythms) {
  auto band = [](const char* model, double low, double high, double asym = 0) {
    ModelSettings m;
    EXPECT_TRUE(ModelByName(model, &m));
    m.asymmetry = asym;
    ModelSignal s(m, 5);
    return std::make_pair(BandAmplitude(s, 1, low, high), BandAmplitude(s, 2, low, high));
  };
  EXPECT_GT(band("eyes-closed", 8, 12).first, 2.5 * band("eyes-open", 8, 12).first);
  EXPECT_GT(band("drowsy", 4, 7.5).first, 2 * band("eyes-closed", 4, 7.5).first);
  EXPECT_GT(band("concentration", 13, 30).first, 2 * band("eyes-open", 13, 30).first);
  const auto asym = band("eyes-closed", 8, 12, 0.3);
  EXPECT_GT(asym.first, 1.5 * asym.second);
}

TEST(SimSignal, CorrelationMainsAndPopsAreSettable) {
  auto correlation = [](double c) {
    ModelSettings m;
    ModelByName("eyes-closed", &m);
    m.correlation = c;
    m.noise = 0;
    ModelSignal s(m, 9);
    double sxy = 0, sxx = 0, syy = 0;
    for (int i = 0; i < 128 * 30; ++i) {
      const auto [a, b] = s.NextMicrovolts();
      sxy += a * b;
      sxx += a * a;
      syy += b * b;
    }
    return sxy / std::sqrt(sxx * syy);
  };
  EXPECT_GT(correlation(0.95), 0.8);
  EXPECT_LT(std::abs(correlation(0.0)), 0.3);

  ModelSettings m;
  ModelByName("eyes-open", &m);
  m.mains = 20;
  ModelSignal withMains(m, 3);
  ModelByName("eyes-open", &m);
  ModelSignal without(m, 3);
  EXPECT_GT(BandAmplitude(withMains, 1, 49.5, 50.5), 10 * BandAmplitude(without, 1, 49.5, 50.5));

  ModelByName("eyes-open", &m);
  m.popsPerMinute = 30;
  ModelSignal pops(m, 4);
  int far = 0;
  for (int i = 0; i < 128 * 60; ++i) {
    const auto [a, b] = pops.NextPair();
    far += (a < 20 || a > 236 || b < 20 || b > 236);
  }
  EXPECT_GT(far, 0);
}

TEST(SimSignal, RealEdfRecordingPlaysAsBytesAt128Hz) {
  const std::filesystem::path file = std::filesystem::path(VELQOR_EEG_DATA) / "S001R02_repaired.edf";
  if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file;
  EdfSignal edf;
  std::string error;
  ASSERT_TRUE(edf.Open(file.string(), "", 1.0, &error)) << error;
  EXPECT_EQ(edf.SourceRate(), 160);
  EXPECT_EQ(edf.Label(0).rfind("Fp1", 0), 0u) << edf.Label(0);
  EXPECT_NEAR(static_cast<double>(edf.Length()), 60 * 128, 128);
  double sum = 0;
  int distinct = 0, last = -1;
  const std::size_t n = edf.Length();
  for (std::size_t i = 0; i < n + 10; ++i) {  // past the end: it loops
    const auto [a, b] = edf.NextPair();
    sum += a;
    distinct += (a != last);
    last = a;
    (void)b;
  }
  EXPECT_NEAR(sum / static_cast<double>(n + 10), 128, 8);
  EXPECT_GT(distinct, static_cast<int>(n / 4));
  EXPECT_GT(BandAmplitude(edf, 1, 8, 12, 5), 1.0);

  EXPECT_FALSE(edf.Open(file.string(), "NoSuchChannel,Fp2", 1.0, &error));
  EXPECT_FALSE(edf.Open("/nonexistent.edf", "", 1.0, &error));
}

}  // namespace
}  // namespace velqor::sim
