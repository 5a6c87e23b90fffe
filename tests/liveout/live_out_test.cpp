/*
 * Checks how values leave for other programs over OSC: first the parsing of the host and port text
 * into a target, then a LiveOut fed through its BlockSink interface with four blocks. A listener
 * on the local machine receives the messages, and the test compares addresses, arguments and
 * order. The target is built from the listener's port, so the second test also needs the parser to
 * work.
 */
#include "liveout/live_out.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "osc_listener.h"

namespace velqor {
namespace {

TEST(LiveOut, TargetsAreReadFromHostAndPort) {
  struct Case {
    QString text;
    bool ok;
    QString host;
    uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1:9000", true, "127.0.0.1", 9000},
      {"localhost:57120", true, "", 57120},  // a name, looked up
      {"[::1]:7000", true, "::1", 7000},
      {"127.0.0.1", false, "", 0},
      {"127.0.0.1:0", false, "", 0},
      {"127.0.0.1:65536", false, "", 0},
      {":9000", false, "", 0},
      {"127.0.0.1:90x", false, "", 0},
      {"nessun-host.invalid:9000", false, "", 0},
  };
  for (const Case& c : cases) {
    OscTarget target;
    QString error;
    EXPECT_EQ(ParseOscTarget(c.text, target, error), c.ok) << c.text.toStdString();
    if (!c.ok) {
      EXPECT_TRUE(error.startsWith("--osc: ")) << c.text.toStdString();
      continue;
    }
    EXPECT_EQ(target.port, c.port);
    // An empty host marks the name case: localhost may resolve to an IPv4 or an IPv6 address, so
    // there the host need merely be non-null.
    if (!c.host.isEmpty()) {
      EXPECT_EQ(target.host, QHostAddress(c.host));
    }
    EXPECT_FALSE(target.host.isNull());
  }
}

TEST(LiveOut, EachWindowsBlockIsOneMessagePerAddress) {
  testing::OscListener listener;
  OscTarget target;
  QString error;
  ASSERT_TRUE(ParseOscTarget("127.0.0.1:" + QString::number(listener.Port()), target, error));
  LiveOut out(target);

  BandTable bands{};
  // Entry 2 of band 3 holds 10 * 3 + 2 = 32, so a number tells its place. The message runs entry
  // by entry: 1, 11, 21, 31 and then 2, 12, 22, 32.
  for (int band = 0; band < 4; ++band)
    for (int entry = 1; entry <= 4; ++entry) bands[band][entry] = 10.0f * band + entry;  // maxima 3, 4 not sent
  BlockSink& sink = out;  // as the windows reach it
  sink.Put(AnalysisBandsOutput(), AnalysisBandValues(bands));
  sink.Put(AnalysisSynchronyOutput(), {-12.5f});
  sink.Put(FeedbackOutput(RowOf(FeedbackProtocol::kAlpha)), FeedbackBlockValues(7.25f, 4.0f, true, 600));
  TrendRow row{};
  for (int column = 1; column <= kTrendColumns; ++column) row[column] = FixedDecimal::FromDouble(column + 0.5);
  row[12] = FixedDecimal::FromDouble(99);  // beyond the eleven columns
  sink.Put(TrendOutput(), TrendValues(row));

  ASSERT_TRUE(QTest::qWaitFor([&] { return listener.Drain().size() >= 4; }, 5000));
  // Drain keeps handing out the messages gathered earlier, so this call still sees the four that
  // ended the wait.
  const auto& m = listener.Drain();
  ASSERT_EQ(m.size(), 4u);
  for (const auto& message : m) EXPECT_TRUE(message.decoded);
  EXPECT_EQ(m[0].address, "/velquor/eeg/bands");
  EXPECT_EQ(m[0].arguments, (std::vector<float>{1, 11, 21, 31, 2, 12, 22, 32}));
  EXPECT_EQ(m[1].address, "/velquor/eeg/synchrony");
  EXPECT_EQ(m[1].arguments, (std::vector<float>{-12.5f}));
  EXPECT_EQ(m[2].address, "/velquor/feedback");
  EXPECT_EQ(m[2].arguments, (std::vector<float>{7.25f, 4.0f, 1.0f, 600.0f}));
  EXPECT_EQ(m[3].address, "/velquor/trend");
  EXPECT_EQ(m[3].arguments,
            (std::vector<float>{1.5f, 2.5f, 3.5f, 4.5f, 5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f, 11.5f}));
  EXPECT_EQ(out.Sent(), 4u);
  EXPECT_EQ(out.Dropped(), 0u);
}

}  // namespace
}  // namespace velqor
