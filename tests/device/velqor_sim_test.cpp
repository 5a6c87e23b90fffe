// The simulated instrument's parts: what it accepts as frames, and whether its
// signals look like the EEG they stand for.
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>
#include <QtTest/QTest>
#include <QTemporaryDir>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>

#include "adapter_line.h"
#include "device/frames.h"
#include "frame_reader.h"
#include "signal_source.h"
#include "sim_fixture.h"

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
  EXPECT_TRUE(ParseFault("late-tail:40", &f));
  EXPECT_EQ(f.kind, Fault::Kind::LateTail);
  EXPECT_EQ(f.milliseconds, 40);
  for (const char* wrong : {"loud", "late-tail", "late-tail:", "late-tail:-5", "late-tail: 5", "late-tail:16ms"})
    EXPECT_FALSE(ParseFault(wrong, &f)) << wrong;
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
  EXPECT_EQ(faults,
            (QStringList{"none", "silent", "no-blocks", "ok", "O?", "short", "long", "garbage", "cut:N", "late-tail:MS"}));
  for (const QString& m : models) {
    ModelSettings settings;
    EXPECT_TRUE(ModelByName(m.toStdString(), &settings)) << m.toStdString();
  }
  for (QString f : faults) {
    Fault fault;
    EXPECT_TRUE(ParseFault(f.replace(":N", ":2").replace(":MS", ":16").toStdString(), &fault)) << f.toStdString();
  }
}

double Milliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Bytes held back delay everything after them, and their order never changes.
TEST(SimAdapterLine, NothingOvertakesWhatIsHeldBack) {
  struct Delivered {
    QByteArray bytes;
    double at;
  };
  std::vector<Delivered> got;
  AdapterLine line([&](const QByteArray& b) { got.push_back({b, Milliseconds()}); });
  const double start = Milliseconds();
  line.Send("a");
  line.Send("bc", 30'000'000);
  line.Send("d");
  line.Send("e", 5'000'000);
  ASSERT_EQ(got.size(), 1u) << "what nothing holds back goes at once";
  ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 4; }, 10000));
  QByteArray order;
  for (const Delivered& d : got) order += d.bytes + "|";
  EXPECT_EQ(order, "a|bc|d|e|");
  for (size_t k = 1; k < got.size(); ++k) EXPECT_GE(got[k].at - start, 30.0) << got[k].bytes.toStdString();

  got.clear();
  line.Send("lost", 5'000'000);
  line.Drop();
  QTest::qWait(50);
  EXPECT_TRUE(got.empty()) << "a cut cable loses what was on its way";
}

// One answer as the PC reads it from the pseudo-terminal.
struct Answer {
  QByteArray bytes;
  // At least how long after the bytes before them the last six began to arrive: from the
  // last moment the bytes before them were still incomplete to the arrival of the first
  // of the six. The machine's load can only lengthen it.
  double lastSixLateMs = 0;
};

Answer ReadAnswer(int fd, int pairs) {
  const qsizetype whole = 2 * pairs, beforeTheLastSix = whole - 6;
  Answer a;
  double incompleteAt = Milliseconds(), lastSixAt = -1;
  for (const double giveUp = Milliseconds() + 20000; a.bytes.size() < whole && Milliseconds() < giveUp;) {
    const double stamp = Milliseconds();
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 1) > 0) {
      char buf[1024];
      const ssize_t n = ::read(fd, buf, static_cast<size_t>(std::min<qsizetype>(sizeof buf, whole - a.bytes.size())));
      if (n > 0) a.bytes.append(buf, n);
    }
    if (a.bytes.size() < beforeTheLastSix) incompleteAt = stamp;
    if (a.bytes.size() > beforeTheLastSix && lastSixAt < 0) lastSixAt = Milliseconds();
  }
  a.lastSixLateMs = lastSixAt - incompleteAt;
  return a;
}

// The answers of velqor-sim to the analysis window's request (260 pairs) and to the
// feedback window's (128 pairs), read on its pseudo-terminal, and the blocks it says it
// served.
struct Session {
  std::vector<Answer> answers;
  QStringList served;  // hex
};

Session Serve(const QString& fault, double timeScale) {
  QTemporaryDir root;
  testing::SimProcess sim(root.path().toStdString(), 1,
                          {"--fault", fault, "--time-scale", QString::number(timeScale), "--seed", "5", "--print-blocks"});
  Session s;
  EXPECT_TRUE(sim.Ready()) << sim.Output().toStdString();
  if (!sim.Ready()) return s;
  const int fd = ::open(sim.LinkPath().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  EXPECT_GE(fd, 0);
  if (fd < 0) return s;
  termios tio{};
  ::tcgetattr(fd, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(fd, TCSANOW, &tio);
  for (const int lengthCode : {65, 32}) {
    const auto request = DeviceRequest(128, static_cast<uint8_t>(lengthCode));
    EXPECT_EQ(::write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
    s.answers.push_back(ReadAnswer(fd, 4 * lengthCode));
  }
  const auto stop = StopCommand();
  EXPECT_EQ(::write(fd, stop.data(), stop.size()), static_cast<ssize_t>(stop.size()));
  ::close(fd);
  EXPECT_EQ(sim.Terminate(), 0);
  const QRegularExpression block("^block \\d+ bytes: ([0-9a-f]*)$", QRegularExpression::MultilineOption);
  for (auto m = block.globalMatch(sim.Output()); m.hasNext();) s.served << m.next().captured(1);
  return s;
}

// A USB serial adapter hands an answer's last bytes on late: the same bytes as a sound
// instrument's, the last six at least MS (times the time scale) after the others.
TEST(SimLateTail, LastSixBytesOfEveryAnswerComeLateAndUnchanged) {
  const Session sound = Serve("none", 0.25);
  ASSERT_EQ(sound.answers.size(), 2u);
  EXPECT_EQ(sound.answers[0].bytes.size(), 520);
  EXPECT_EQ(sound.answers[1].bytes.size(), 256);
  struct Case {
    const char* fault;
    double timeScale;
    double lateMs;
  };
  // 160 ms is beyond the simulator's own steps (31.25 ms, four pairs): without the fault
  // the last six would come at most a step after the others.
  for (const Case& c : {Case{"late-tail:16", 0.25, 4}, Case{"late-tail:160", 0.25, 40}}) {
    SCOPED_TRACE(c.fault);
    const Session late = Serve(c.fault, c.timeScale);
    ASSERT_EQ(late.answers.size(), 2u);
    for (size_t k = 0; k < 2; ++k) {
      SCOPED_TRACE("answer " + std::to_string(k + 1));
      EXPECT_EQ(late.answers[k].bytes.toHex(), sound.answers[k].bytes.toHex());
      EXPECT_GE(late.answers[k].lastSixLateMs, c.lateMs);
    }
    EXPECT_EQ(late.served, (QStringList{late.answers[0].bytes.toHex(), late.answers[1].bytes.toHex()}))
        << "each block served is on its event line";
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
