/*
 * Exercises the acquisition of sample blocks from a simulated instrument at two levels: the
 * session that a window drives, with its message boxes, and the bare link protocol under it.
 * DrivenSession starts a step, spins the event loop until a callback sets its done flag, then
 * hands back what the callback recorded. OpenNow and ReadNow do the same for the protocol object.
 * Most checks compare two sides of one exchange, namely what the session stored or showed and what
 * the simulator counted or sent. The order is always link first, then request and read, with a
 * stop and a close at the end where a test needs them.
 */
#include "acquisition/run_session.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <QTest>
#include <optional>
#include <vector>

#include "analysis/sample_block.h"
#include "ui/palette_color.h"
#include "sim_fixture.h"
#include "ui/drawing_surface.h"

namespace velqor {
namespace {

using testing::LinkTestServices;
using testing::StartSim;
using Outcome = RunSession::BlockOutcome;

// The session as a window drives it: each step started, then the event loop run until
// the session reports its outcome, as the window's handlers would receive it.
struct DrivenSession {
  // The callbacks capture this and the session is given the address of block, so the object has to
  // stay where it was built for as long as the session may report.
  DrivenSession(LinkTestServices& services, LinkWindow window, int port, LinkDrawings drawings = {})
      : t(services), session(services.services(), nullptr) {
    session.Configure(window, drawings, port, &block);
    session.onLinked = [this] { linked = done = true; };
    // Only done is set here, so Link() wakes up and returns false because linked was cleared
    // before the start.
    session.onNotStarted = [this] { done = true; };
    session.onBlock = [this](Outcome o) {
      outcome = o;
      done = true;
    };
  }
  bool Link() {
    done = linked = false;
    session.Link();
    testing::RunUntil(t, [this] { return done; }, 120);
    return linked;
  }
  // The request goes out now and the answer is read at once, as after a window's interval.
  Outcome ReadBlock() {
    // Samples are bytes turned into floats, 0 to 255, so -1 marks a place the session has not
    // written. Refilling before each request also keeps the previous block from counting as the
    // new one.
    for (auto& channel : block.ch) channel.fill(-1);
    done = false;
    session.RequestBlock(0);
    testing::RunUntil(t, [this] { return done; }, 120);
    return outcome;
  }
  // Counts written samples of both channels in the first `pairs` rows, so a full block gives
  // Stored(256) == 512 and an untouched one gives 0. Rows past `pairs` add nothing.
  int Stored(int pairs) const {
    int n = 0;
    for (int i = 1; i <= 260; ++i)
      for (int ch = 1; ch <= 2; ++ch) n += block(i, ch) >= 0 && i <= pairs;
    return n;
  }
  LinkTestServices& t;
  RunSession session;
  SampleBlock block;
  bool done = false, linked = false;
  Outcome outcome = Outcome::Read;
};

// Every stored sample is the byte at its interleaved place in what the instrument sent.
void ExpectBlockFrom(const SampleBlock& b, const QByteArray& sent, int pairs) {
  // Block indexes start at 1 and the bytes at 0: pair 1 channel 1 is byte 0, pair 2 channel 2 is
  // byte 3, pair 256 channel 2 is byte 511. The cast through uint8_t matters where char is signed,
  // since byte 200 would otherwise compare as -56.
  ASSERT_GE(sent.size(), 2 * pairs);
  for (int i = 1; i <= pairs; ++i)
    for (int ch = 1; ch <= 2; ++ch)
      ASSERT_EQ(b(i, ch), static_cast<float>(static_cast<uint8_t>(sent[(i - 1) * 2 + ch - 1])))
          << "sample " << i << " channel " << ch;
}

TEST(RunSession, GoodLinkDrawsAndReadsBlocksFromTheFirst512Bytes) {
  // A normal answer to the analysis request is 260 pairs (520 bytes); a long one
  // 390 pairs: either way the block is the first 256 pairs.
  for (const char* fault : {"none", "long"}) {
    // Each fault gets its own services and simulator, so the counts of link tests, requests and
    // stops start from zero.
    LinkTestServices t;
    auto sim = StartSim(t.root(), 3, fault, 0.01);
    DrawingSurface picture1(nullptr, "Picture1"), picture3(nullptr, "Picture3");
    // The scale makes the coordinates checked below meaningful: the zero line runs from x 1 to 258
    // at height 128, the middle of the byte range.
    picture1.SetScale(258, 258);
    picture3.SetScale(258, 258);
    DrivenSession link(t, LinkWindow::Analysis, 3, {&picture1, &picture3});
    ASSERT_TRUE(link.Link()) << fault;
    EXPECT_TRUE(link.session.LinkOk());
    EXPECT_EQ(link.session.state(), RunSession::State::Idle);
    EXPECT_TRUE(t.dialogs().Shown().empty());
    EXPECT_EQ(sim->LinkTests(), 1);
    ASSERT_EQ(picture1.Items().size(), 1u);
    const DrawItem& zero = picture1.Items()[0];
    EXPECT_EQ(zero.op, DrawItem::Op::Line);
    EXPECT_EQ(zero.a, QPointF(1, 128));
    EXPECT_EQ(zero.b, QPointF(258, 128));
    EXPECT_EQ(zero.color, PaletteQColor(2));
    EXPECT_TRUE(picture3.PrintedAt("Premere Start per cominciare..", 2, 30));

    // The second round shows that surplus bytes do not shift the next block: 520 - 512 leaves 8
    // bytes over in the normal case and 780 - 512 leaves 268 in the long one.
    for (int block = 1; block <= 2; ++block) {
      ASSERT_EQ(link.ReadBlock(), Outcome::Read);
      // The answer kept by the session is longer than the block: at least 257 pairs, of which 256
      // are stored.
      EXPECT_GE(link.session.LastAnswer().size(), 514);
      EXPECT_EQ(link.Stored(256), 512);
      ExpectBlockFrom(link.block, sim->LastAnswer(), 256);
    }
    EXPECT_EQ(sim->Requests(), 2);

    link.session.EndRun();
    // The stop command travels through the event loop to the simulator, so its count is awaited
    // before it is checked.
    t.time().WaitUntil([&] { return sim->Stops() == 1; }, 5.0, sim.get(), &sim::SimInstrument::event);
    EXPECT_EQ(sim->Stops(), 1);
    link.session.CloseLink();
    // Ending a run and closing the link is not a request to end the program.
    EXPECT_EQ(t.endRequests(), 0);
  }
}

TEST(RunSession, WaitingTextGoesWhereTheWindowSays) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 1, "silent", 0.01);
  DrawingSurface traces(nullptr, "Picture1");
  traces.SetScale(258, 258);
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  std::vector<std::pair<QString, QPointF>> seen;
  // The surface is read at the moment the failure box is up, which shows that the waiting text was
  // already drawn by then. One entry in `seen` means one box and one printed text.
  t.dialogs().onShow = [&](const ShownBox&) {
    for (const DrawItem& item : traces.Items())
      if (item.op == DrawItem::Op::Print) seen.push_back({item.text, item.a});
  };
  DrivenSession link(t, LinkWindow::Analysis, 1, {&traces, nullptr});
  EXPECT_FALSE(link.Link());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "Aspetta 4 secondi..");
  EXPECT_EQ(seen[0].second, QPointF(2, 2));
}

TEST(RunSession, WrongOrMissingLinkReplyAsksOkToRetryCancelToEnd) {
  struct Case { LinkWindow window; const char* fault; const char* title; };
  // The title depends on the window: the analysis window uses "Error!" and the other two
  // "Errore!", while text and buttons are the same for all.
  const Case cases[] = {{LinkWindow::Analysis, "ok", "Error!"},
                        {LinkWindow::LongRecording, "O?", "Errore!"},
                        {LinkWindow::Feedback, "silent", "Errore!"},
                        {LinkWindow::Analysis, "garbage", "Error!"}};
  for (const Case& c : cases) {
    LinkTestServices t;
    auto sim = StartSim(t.root(), 2, c.fault, 0.01);
    // Answers are queued in the order the boxes will come: OK leads to a second full attempt,
    // Cancel then finishes it, hence two boxes, two link tests and one end request.
    t.dialogs().QueueMessageAnswer(MsgResult::Ok);
    t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
    DrivenSession link(t, c.window, 2);
    EXPECT_FALSE(link.Link()) << c.fault;
    ASSERT_EQ(t.dialogs().Shown().size(), 2u) << c.fault;
    for (const ShownBox& box : t.dialogs().Shown()) {
      EXPECT_EQ(box.text, kLinkFailureText);
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
    }
    EXPECT_EQ(sim->LinkTests(), 2) << "OK repeats the whole opening";
    EXPECT_EQ(t.endRequests(), 1) << "Cancel ends the program";
  }
}

TEST(RunSession, PortThatCannotOpenGivesTheErrorBoxOnce) {
  // A port held by another program is named as busy, under the window's own title, and
  // never ends the program: closing the other program frees it.
  struct Case { LinkWindow window; bool held; const char* text; const char* title; int ends; };
  // Only the feedback window with a missing port asks for the program's end. The long recording
  // window has "Error!" here, although its link failure box says "Errore!".
  const Case cases[] = {
      {LinkWindow::Analysis, false, "Errore! Non c'e' comunicazione!", "Error!", 0},
      {LinkWindow::Analysis, true, kPortBusyText, "Error!", 0},
      {LinkWindow::LongRecording, false, "Errore! Non c'e' comunicazione!", "Error!", 0},
      {LinkWindow::LongRecording, true, kPortBusyText, "Error!", 0},
      {LinkWindow::Feedback, false, "Errore! Manca la comunicazione!", "Errore!", 1},
      {LinkWindow::Feedback, true, kPortBusyText, "Errore!", 0},
  };
  for (const Case& c : cases) {
    LinkTestServices t;
    auto sim = StartSim(t.root(), 4, "none", 0.01);
    QSerialPort other;  // another program holding the port
    if (c.held) {
      other.setPortName(sim->LinkPath());
      // QSerialPort opens a port with exclusive access, so while this object holds it the
      // session's own open is refused. It is local to the loop body, which frees the port before
      // the next case.
      ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    }
    DrivenSession link(t, c.window, c.held ? 4 : 5);  // 5: no such port
    EXPECT_FALSE(link.Link());
    ASSERT_EQ(t.dialogs().Shown().size(), 1u);
    EXPECT_EQ(t.dialogs().Shown()[0].text, c.text) << c.held;
    EXPECT_EQ(t.dialogs().Shown()[0].title, c.title);
    EXPECT_EQ(t.dialogs().Shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(t.endRequests(), c.ends);
    // The test frame is sent only once the port is open, so the simulator on port 4 sees none in
    // either kind of case.
    EXPECT_EQ(sim->LinkTests(), 0);
  }
}

TEST(RunSession, SilentInstrumentDuringABlockStopsItAndAsksAfterTheTimeOut) {
  struct Case {
    LinkWindow window; double limit; const char* text; const char* title; MsgIcon icon; Outcome afterOk;
  };
  // OK has two meanings. In the first two windows the session asks again within the same read, so
  // ReadBlock returns only after the second box is cancelled. In the feedback window OK itself is
  // reported, as RequestedAgain, after a single box.
  const Case cases[] = {
      {LinkWindow::Analysis, 4.0, kTimeoutText, "Error!", MsgIcon::None, Outcome::ProgramEnded},
      {LinkWindow::LongRecording, 4.0, kTimeoutText, "Errore!", MsgIcon::None, Outcome::ProgramEnded},
      {LinkWindow::Feedback, 6.0, kFeedbackTimeoutText, "Error!", MsgIcon::Exclamation, Outcome::RequestedAgain},
  };
  for (const Case& c : cases) {
    // Clock and simulator share the scale 0.05, so a limit of 4 suite seconds passes in about 0.2
    // real seconds.
    LinkTestServices t(0.05);
    auto sim = StartSim(t.root(), 6, "no-blocks", 0.05);
    DrivenSession link(t, c.window, 6);
    ASSERT_TRUE(link.Link());
    t.dialogs().QueueMessageAnswer(MsgResult::Ok);
    t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
    std::vector<int> stopsAtBox, requestsAtBox;
    std::vector<double> waited;
    double start = t.time().Now();
    // Runs while the box is up. At box number i, counted from 0, stopsAtBox holds i entries, so
    // the wait below is for stop number i + 1.
    t.dialogs().onShow = [&](const ShownBox&) {
      waited.push_back(t.time().Now() - start);
      EXPECT_EQ(link.session.state(), RunSession::State::Reading);
      // The stop command is on the line before the box: let the instrument take it.
      t.time().WaitUntil([&] { return sim->Stops() > static_cast<int>(stopsAtBox.size()); }, 2.0, sim.get(),
                         &sim::SimInstrument::event);
      stopsAtBox.push_back(sim->Stops());
      requestsAtBox.push_back(sim->Requests());
      // Restarting the measure last leaves the handler's own wait for the stop out of the next
      // interval.
      start = t.time().Now();
    };
    EXPECT_EQ(link.ReadBlock(), c.afterOk);
    EXPECT_EQ(link.Stored(256), 0);
    // With RequestedAgain the queued Cancel stays unused.
    const std::size_t boxes = c.afterOk == Outcome::RequestedAgain ? 1 : 2;
    ASSERT_EQ(t.dialogs().Shown().size(), boxes);
    for (std::size_t i = 0; i < boxes; ++i) {
      const ShownBox& box = t.dialogs().Shown()[i];
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.icon, c.icon);
      EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
      EXPECT_EQ(stopsAtBox[i], static_cast<int>(i) + 1);
      EXPECT_EQ(requestsAtBox[i], static_cast<int>(i) + 1) << "each OK writes a fresh request";
      EXPECT_GT(waited[i], c.limit);
      // The upper bound shows that the time-out is not counted twice: a limit of 4 must give a
      // wait between 4 and 8.
      EXPECT_LT(waited[i], 2 * c.limit);
    }
    // In the feedback case the repeated request may still be on its way when ReadBlock returns, so
    // it is awaited here.
    t.time().WaitUntil([&] { return sim->Requests() == 2; }, 2.0, sim.get(), &sim::SimInstrument::event);
    EXPECT_EQ(sim->Requests(), 2);
    EXPECT_EQ(t.endRequests(), c.afterOk == Outcome::ProgramEnded ? 1 : 0);
  }
}

TEST(RunSession, AStopDuringTheLinkOrASilentReadEndsWithoutABox) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 6, "no-blocks", 0.01);
  DrivenSession link(t, LinkWindow::LongRecording, 6);
  // A stop asked for while the lines settle: no test frame, nothing started, no box.
  link.session.Link();
  // Link() only starts the work and the rest runs in the event loop, which is why the stop asked
  // for next still comes before the test frame.
  EXPECT_EQ(link.session.state(), RunSession::State::Linking);
  link.session.Ask(&RunSession::Requests::stop);
  testing::RunUntil(t, [&] { return link.done; }, 10);
  EXPECT_FALSE(link.linked);
  EXPECT_EQ(sim->LinkTests(), 0);
  // The stop request is cleared by hand, so that the second link starts with nothing asked for.
  link.session.requests() = {};
  ASSERT_TRUE(link.Link());
  // The instrument stays silent and the run is to end: the stop command, no box.
  link.session.Ask(&RunSession::Requests::stop);
  EXPECT_EQ(link.ReadBlock(), Outcome::Stopped);
  t.time().WaitUntil([&] { return sim->Stops() == 1; }, 5.0, sim.get(), &sim::SimInstrument::event);
  EXPECT_EQ(sim->Stops(), 1);
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

TEST(RunSession, EndingARunCancelsItsPendingStepAndAHeldStepRunsLater) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 7, "none", 0.01);
  DrivenSession link(t, LinkWindow::Feedback, 7);
  ASSERT_TRUE(link.Link());
  // ReadBlock is not used in this test, so the flag that the callbacks set has to be cleared here.
  link.done = false;
  link.session.NextBlock(50, 990);
  EXPECT_EQ(link.session.state(), RunSession::State::Pausing);
  link.session.EndRun();
  // Long enough in real time for the pending step to have run if EndRun had left it in place.
  QTest::qWait(100);
  EXPECT_FALSE(link.done);
  EXPECT_EQ(sim->Requests(), 0) << "the pending request never goes out";
  link.session.NextBlock(50, 990);
  {
    // Steps are held for the lifetime of this object. The closing brace releases them, and the
    // request that was due meanwhile then goes out.
    const RunSession::HeldSteps held(link.session);
    QTest::qWait(150);
    EXPECT_EQ(sim->Requests(), 0) << "held while a box of the window is up";
  }
  testing::RunUntil(t, [&] { return link.done; }, 30);
  EXPECT_EQ(link.outcome, Outcome::Read);
  // A single request shows that the held step was neither lost nor run twice.
  EXPECT_EQ(sim->Requests(), 1);
}

TEST(RunSession, FeedbackReadsOneSecondBlocksOf128Pairs) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 7, "none", 0.01);
  DrivenSession link(t, LinkWindow::Feedback, 7);
  ASSERT_TRUE(link.Link());
  ASSERT_EQ(link.ReadBlock(), Outcome::Read);
  // 128 pairs of two channels make 256 bytes, and here the answer has no surplus, unlike the 520
  // bytes of the analysis window.
  EXPECT_EQ(sim->LastAnswer().size(), 256);
  EXPECT_EQ(link.session.LastAnswer().size(), 256);
  EXPECT_EQ(link.Stored(128), 256);
  ExpectBlockFrom(link.block, sim->LastAnswer(), 128);
}

TEST(RunSession, ShortAnswerTimesOut) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 8, "short", 0.01);
  DrivenSession link(t, LinkWindow::Analysis, 8);
  ASSERT_TRUE(link.Link());
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  EXPECT_EQ(link.ReadBlock(), Outcome::ProgramEnded);
  // 260 bytes are 130 pairs, well short of the 256 that a block needs. None of them reaches the
  // block: samples are stored only from a sufficient answer.
  EXPECT_EQ(sim->LastAnswer().size(), 260);
  EXPECT_EQ(link.Stored(256), 0);
}

TEST(RunSession, CableCutInsideABlockTakesTheTimeOutPathAndClosesThePort) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 9, "cut:1", 0.01);
  DrivenSession link(t, LinkWindow::Analysis, 9);
  ASSERT_TRUE(link.Link());
  ASSERT_EQ(link.ReadBlock(), Outcome::Read);
  t.dialogs().QueueMessageAnswer(MsgResult::Ok);  // retry on a dead line: times out again
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  EXPECT_EQ(link.ReadBlock(), Outcome::ProgramEnded);
  EXPECT_TRUE(sim->CableCut());
  EXPECT_EQ(t.dialogs().Shown().size(), 2u);
  // ReadBlock wiped the block before the second request, so the samples of the first, good block
  // do not count here.
  EXPECT_EQ(link.Stored(256), 0);
}

TEST(RunSession, WorksWithTheSimulatorProgramWhichRemovesItsLinkOnTerminate) {
  LinkTestServices t;
  // The simulator is a separate process here, so there are no counters to ask: its printed output
  // is what shows that the frames arrived.
  testing::SimProcess sim(t.root(), 2, {"--time-scale", "0.01", "--seed", "11", "--signal", "drowsy"});
  ASSERT_TRUE(sim.Ready()) << sim.Output().toStdString();
  EXPECT_TRUE(QFile::exists(sim.LinkPath()));
  DrivenSession link(t, LinkWindow::LongRecording, 2);
  ASSERT_TRUE(link.Link());
  ASSERT_EQ(link.ReadBlock(), Outcome::Read);
  EXPECT_EQ(link.Stored(256), 512);
  link.session.EndRun();
  link.session.CloseLink();
  EXPECT_EQ(sim.Terminate(), 0);
  EXPECT_FALSE(QFile::exists(sim.LinkPath()));
  // exists() follows a link and is also false when the link dangles, so this second check is the
  // one that proves the link itself is gone.
  EXPECT_FALSE(QFileInfo(sim.LinkPath()).isSymLink());
  EXPECT_TRUE(sim.Output().contains("link test"));
  EXPECT_TRUE(sim.Output().contains("request 65"));
}

// The protocol's steps, each awaited in the event loop until its outcome comes.
InstrumentLink::OpenOutcome OpenNow(LinkTestServices& t, InstrumentLink& link,
                                    std::function<bool()> abandon = nullptr) {
  // Empty means that no outcome has come yet, which no value of the enum could express.
  std::optional<InstrumentLink::OpenOutcome> outcome;
  link.BeginOpen(std::move(abandon), [&](InstrumentLink::OpenOutcome o) { outcome = o; });
  testing::RunUntil(t, [&] { return outcome.has_value(); }, 60);
  // If the 60 suite seconds run out, the caller gets Abandoned.
  return outcome.value_or(InstrumentLink::OpenOutcome::Abandoned);
}

// The request must already have been sent. Samples go into the block through the first callback
// and the outcome comes through the second; TimedOut is also returned if no outcome arrives within
// the wait.
InstrumentLink::BlockOutcome ReadNow(LinkTestServices& t, InstrumentLink& link, SampleBlock& block) {
  std::optional<InstrumentLink::BlockOutcome> outcome;
  link.BeginRead([&](int i, int ch, float v) { block(i, ch) = v; },
                 [&](InstrumentLink::BlockOutcome o) { outcome = o; });
  testing::RunUntil(t, [&] { return outcome.has_value(); }, 60);
  return outcome.value_or(InstrumentLink::BlockOutcome::TimedOut);
}

// The protocol alone: each operation returns its outcome and shows nothing.
TEST(InstrumentLink, OutcomesWithoutBoxes) {
  struct Case { const char* fault; InstrumentLink::OpenOutcome open; };
  const Case cases[] = {{"none", InstrumentLink::OpenOutcome::Linked},
                        {"no-blocks", InstrumentLink::OpenOutcome::Linked},
                        {"O?", InstrumentLink::OpenOutcome::NoLink}};
  for (const Case& c : cases) {
    LinkTestServices t;
    auto sim = StartSim(t.root(), 2, c.fault, 0.01);
    // The feedback variant reads 128 pairs, which is the length compared further down.
    InstrumentLink link(t.services(), VariantFor(LinkWindow::Feedback));
    link.SetPortNumber(2);
    ASSERT_EQ(OpenNow(t, link), c.open) << c.fault;
    if (c.open == InstrumentLink::OpenOutcome::Linked) {
      link.SendRequest();
      SampleBlock b;
      const bool answers = std::string(c.fault) == "none";
      ASSERT_EQ(ReadNow(t, link, b),
                answers ? InstrumentLink::BlockOutcome::Read : InstrumentLink::BlockOutcome::TimedOut)
          << c.fault;
      if (answers) ExpectBlockFrom(b, sim->LastAnswer(), 128);
      link.SendStop();
    }
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    // Boxes and end requests belong to the session, so even a failed open or a timed-out read
    // leaves none here.
    EXPECT_TRUE(t.dialogs().Shown().empty()) << c.fault;
    EXPECT_EQ(t.endRequests(), 0) << c.fault;
  }
  LinkTestServices t;
  InstrumentLink link(t.services(), VariantFor(LinkWindow::Analysis));
  link.SetPortNumber(9);  // nothing there
  EXPECT_EQ(OpenNow(t, link), InstrumentLink::OpenOutcome::PortError);
  // The simulator starts only now, so the same port number first has nothing behind it, then is
  // held, then is free. One link object goes through all three, which shows that a failed open
  // does not prevent a later one.
  auto sim = StartSim(t.root(), 9, "none", 0.01);
  QSerialPort other;  // another program holding the port
  other.setPortName(sim->LinkPath());
  ASSERT_TRUE(other.open(QIODevice::ReadWrite));
  EXPECT_EQ(OpenNow(t, link), InstrumentLink::OpenOutcome::PortBusy);
  other.close();
  EXPECT_EQ(OpenNow(t, link), InstrumentLink::OpenOutcome::Linked);
  link.Close();
  // Abandoned before the test frame, or after it with the instrument's reply on its way.
  EXPECT_EQ(OpenNow(t, link, [] { return true; }), InstrumentLink::OpenOutcome::Abandoned);
  // The one test frame is from the successful open above; the open abandoned at once added none.
  EXPECT_EQ(sim->LinkTests(), 1);
  bool stop = false;
  // The flag turns true when the simulator reports the test frame, so the open is abandoned
  // between sending the frame and accepting the reply.
  QObject::connect(sim.get(), &sim::SimInstrument::event, [&](const QString& line) { stop = line == "link test"; });
  EXPECT_EQ(OpenNow(t, link, [&] { return stop; }), InstrumentLink::OpenOutcome::Abandoned);
  // The count rises from 1 to 2 because this time the frame did go out, though the open still ends
  // as abandoned.
  EXPECT_EQ(sim->LinkTests(), 2);
  EXPECT_EQ(sim->Requests(), 0);
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

}  // namespace
}  // namespace velqor
