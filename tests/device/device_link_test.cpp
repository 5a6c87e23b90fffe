/*
 * Drives the serial link to the instrument against a simulator, through opening, block requests,
 * reading, stopping and closing. DeviceLink adds drawings, message boxes and requests to end the
 * program, while InstrumentLink handles the same exchange and just returns outcomes. Most tests
 * start a simulator with a chosen fault, queue the answers to the coming boxes, and then compare
 * the stored samples, boxes and simulator counters. Box answers must be queued before the call
 * that shows the box. Commands cross the line asynchronously, so some counters are read after
 * waiting for simulator events.
 */
#include "device/device_link.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSerialPort>
#include <vector>

#include "ui/palette_color.h"
#include "sim_fixture.h"
#include "ui/drawing_surface.h"

namespace velqor {
namespace {

using testing::LinkTestServices;
using testing::StartSim;
using Outcome = DeviceLink::ReadOutcome;

// A window's sample store: [sample][channel], samples from 1.
struct Block {
  // Rows 0 to 260 and columns 0 to 2 let samples and channels be indexed from 1. The filler -1
  // cannot be mistaken for a sample, since a byte gives 0 to 255.
  Block() {
    std::array<float, 3> unset;
    unset.fill(-1);
    s.assign(261, unset);
  }
  std::vector<std::array<float, 3>> s;
  int stored = 0;
  SampleStore Store() {
    // The callback captures this block's address, so the block has to outlive it and stay in
    // place. The at() call turns a sample number beyond the rows into an exception.
    return [this](int i, int ch, float v) {
      s.at(i)[ch] = v;
      ++stored;
    };
  }
};

// Every stored sample is the byte at its interleaved place in what the instrument sent.
void ExpectBlockFrom(const Block& b, const QByteArray& sent, int pairs) {
  // The size is asserted first because the loop below indexes the answer directly.
  ASSERT_GE(sent.size(), 2 * pairs);
  EXPECT_EQ(b.stored, 2 * pairs);
  // Channels alternate: sample 2 of channel 1 is byte (2 - 1) * 2 + 1 - 1 = 2. The cast to an
  // unsigned byte matters because char may be signed, and a byte of 200 would otherwise read as
  // -56.
  for (int i = 1; i <= pairs; ++i)
    for (int ch = 1; ch <= 2; ++ch)
      ASSERT_EQ(b.s[i][ch], static_cast<float>(static_cast<uint8_t>(sent[(i - 1) * 2 + ch - 1])))
          << "sample " << i << " channel " << ch;
}

TEST(DeviceLink, GoodLinkDrawsAndReadsBlocksFromTheFirst512Bytes) {
  // A normal answer to the analysis request is 260 pairs (520 bytes); a long one
  // 390 pairs: either way the block is the first 256 pairs.
  for (const char* fault : {"none", "long"}) {
    LinkTestServices t;
    auto sim = StartSim(t.root(), 3, fault, 0.01);
    DrawingSurface picture1(nullptr, "Picture1"), picture3(nullptr, "Picture3");
    picture1.SetScale(258, 258);
    picture3.SetScale(258, 258);
    DeviceLink link(t.services(), LinkWindow::Analysis);
    link.SetPortNumber(3);
    link.SetDrawings({&picture1, &picture3});
    int hookRuns = 0;
    // The hook counts completed reads; the loop below expects it to have run once per block.
    link.SetAfterRead([&] { ++hookRuns; });

    link.OpenDevicePort();
    ASSERT_TRUE(link.LinkOk()) << fault;
    EXPECT_TRUE(t.dialogs().Shown().empty());
    EXPECT_EQ(sim->LinkTests(), 1);
    // Opening leaves one item on the first drawing, a horizontal line at 128, and a start prompt
    // on the other one.
    ASSERT_EQ(picture1.Items().size(), 1u);
    const DrawItem& zero = picture1.Items()[0];
    EXPECT_EQ(zero.op, DrawItem::Op::Line);
    EXPECT_EQ(zero.a, QPointF(1, 128));
    EXPECT_EQ(zero.b, QPointF(258, 128));
    EXPECT_EQ(zero.color, PaletteQColor(2));
    EXPECT_TRUE(picture3.PrintedAt("Premere Start per cominciare..", 2, 30));

    for (int block = 1; block <= 2; ++block) {
      Block b;
      link.SendBlockRequest();
      ASSERT_EQ(link.ReadSampleBlock(b.Store()), Outcome::Read);
      // The link keeps more of the answer than the 512 bytes that become samples, so the stored
      // count and the answer size are checked separately.
      EXPECT_GE(link.LastAnswer().size(), 514);
      ExpectBlockFrom(b, sim->LastAnswer(), 256);
      EXPECT_EQ(hookRuns, block);
    }
    EXPECT_EQ(sim->Requests(), 2);

    link.SendStopCommand();
    // The stop command may still be on its way when the send returns, so the test waits for the
    // simulator to take it before checking the count and closing the port.
    t.time().WaitUntil([&] { return sim->Stops() == 1; }, 5.0, sim.get(), &sim::SimInstrument::event);
    EXPECT_EQ(sim->Stops(), 1);
    link.CloseDevicePort();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(t.endRequests(), 0);
  }
}

TEST(DeviceLink, WaitingTextGoesWhereTheWindowSays) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 1, "silent", 0.01);
  DrawingSurface traces(nullptr, "Picture1");
  traces.SetScale(258, 258);
  // The instrument stays silent, so opening ends in a failure box; Cancel is queued so that it is
  // not retried.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  std::vector<std::pair<QString, QPointF>> seen;
  // The drawing is inspected while the box is up, because the waiting text could be replaced once
  // opening is over.
  t.dialogs().onShow = [&](const ShownBox&) {
    for (const DrawItem& item : traces.Items())
      if (item.op == DrawItem::Op::Print) seen.push_back({item.text, item.a});
  };
  DeviceLink link(t.services(), LinkWindow::Analysis);
  // Without a second drawing the waiting text has to appear on the first one, at (2, 2).
  link.SetDrawings({&traces, nullptr});
  link.OpenDevicePort();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, "Aspetta 4 secondi..");
  EXPECT_EQ(seen[0].second, QPointF(2, 2));
}

TEST(DeviceLink, WrongOrMissingLinkReplyAsksOkToRetryCancelToEnd) {
  struct Case { LinkWindow window; const char* fault; const char* title; };
  // The rows vary the kind of bad reply, from one in the wrong case to none at all, along with the
  // window, which decides the box title.
  const Case cases[] = {{LinkWindow::Analysis, "ok", "Error!"},
                        {LinkWindow::LongRecording, "O?", "Errore!"},
                        {LinkWindow::Feedback, "silent", "Errore!"},
                        {LinkWindow::Analysis, "garbage", "Error!"}};
  for (const Case& c : cases) {
    LinkTestServices t;
    auto sim = StartSim(t.root(), 2, c.fault, 0.01);
    // Answers are used in order: OK for the first box starts another attempt, and Cancel for the
    // second ends it.
    t.dialogs().QueueMessageAnswer(MsgResult::Ok);
    t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
    DeviceLink link(t.services(), c.window);
    link.SetPortNumber(2);
    link.OpenDevicePort();
    EXPECT_FALSE(link.LinkOk()) << c.fault;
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

TEST(DeviceLink, PortThatCannotOpenGivesTheErrorBoxOnce) {
  // A port held by another program is named as busy, under the window's own title, and
  // never ends the program: closing the other program frees it.
  struct Case { LinkWindow window; bool held; const char* text; const char* title; int ends; };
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
    // A QSerialPort opens its port exclusively, so holding it here makes the link's own attempt
    // find it busy.
    if (c.held) {
      other.setPortName(sim->LinkPath());
      ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    }
    DeviceLink link(t.services(), c.window);
    link.SetPortNumber(c.held ? 4 : 5);  // 5: no such port
    link.OpenDevicePort();
    EXPECT_FALSE(link.LinkOk());
    ASSERT_EQ(t.dialogs().Shown().size(), 1u);
    EXPECT_EQ(t.dialogs().Shown()[0].text, c.text) << c.held;
    EXPECT_EQ(t.dialogs().Shown()[0].title, c.title);
    EXPECT_EQ(t.dialogs().Shown()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(t.endRequests(), c.ends);
    // The failure comes before any test frame is sent, so the simulator must have seen none.
    EXPECT_EQ(sim->LinkTests(), 0);
  }
}

TEST(DeviceLink, SilentInstrumentDuringABlockStopsItAndAsksAfterTheTimeOut) {
  struct Case {
    LinkWindow window; double limit; const char* text; const char* title; MsgIcon icon; Outcome afterOk;
  };
  // After OK, the first two windows ask again and keep waiting inside the same call, which ends
  // with Cancel at the second box. Feedback returns RequestedAgain straight after OK, so its
  // queued Cancel stays unused and the caller has to read again.
  const Case cases[] = {
      {LinkWindow::Analysis, 4.0, kTimeoutText, "Error!", MsgIcon::None, Outcome::ProgramEnded},
      {LinkWindow::LongRecording, 4.0, kTimeoutText, "Errore!", MsgIcon::None, Outcome::ProgramEnded},
      {LinkWindow::Feedback, 6.0, kFeedbackTimeoutText, "Error!", MsgIcon::Exclamation, Outcome::RequestedAgain},
  };
  for (const Case& c : cases) {
    LinkTestServices t(0.05);
    auto sim = StartSim(t.root(), 6, "no-blocks", 0.05);
    DeviceLink link(t.services(), c.window);
    link.SetPortNumber(6);
    link.OpenDevicePort();
    ASSERT_TRUE(link.LinkOk());
    t.dialogs().QueueMessageAnswer(MsgResult::Ok);
    t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
    std::vector<int> stopsAtBox, requestsAtBox;
    std::vector<double> waited;
    // The clock starts before the request and is reset at the end of each box, so each wait is
    // measured without the time spent in the box.
    double start = t.time().Now();
    t.dialogs().onShow = [&](const ShownBox&) {
      // The elapsed time is recorded before waiting for the stop command, which would otherwise
      // lengthen it.
      waited.push_back(t.time().Now() - start);
      // The stop command is on the line before the box: let the instrument take it.
      t.time().WaitUntil([&] { return sim->Stops() > static_cast<int>(stopsAtBox.size()); }, 2.0, sim.get(),
                         &sim::SimInstrument::event);
      stopsAtBox.push_back(sim->Stops());
      requestsAtBox.push_back(sim->Requests());
      start = t.time().Now();
    };
    link.SendBlockRequest();
    Block b;
    EXPECT_EQ(link.ReadSampleBlock(b.Store()), c.afterOk);
    EXPECT_EQ(b.stored, 0);
    // One box for the window that returns after OK, two for those that wait through a second
    // time-out.
    const std::size_t boxes = c.afterOk == Outcome::RequestedAgain ? 1 : 2;
    ASSERT_EQ(t.dialogs().Shown().size(), boxes);
    for (std::size_t i = 0; i < boxes; ++i) {
      const ShownBox& box = t.dialogs().Shown()[i];
      EXPECT_EQ(box.text, c.text);
      EXPECT_EQ(box.title, c.title);
      EXPECT_EQ(box.icon, c.icon);
      EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
      // At box i, counted from 0, the instrument has received i + 1 stops: a time-out sends its
      // stop before asking the user.
      EXPECT_EQ(stopsAtBox[i], static_cast<int>(i) + 1);
      EXPECT_EQ(requestsAtBox[i], static_cast<int>(i) + 1) << "each OK writes a fresh request";
      EXPECT_GT(waited[i], c.limit);
      // The upper bound shows that the wait ends soon enough: a limit of 4 must end between 4 and
      // 8, a limit of 6 between 6 and 12.
      EXPECT_LT(waited[i], 2 * c.limit);
    }
    // The total is two in all the cases: the first request and the one written by OK. Cancel adds
    // none. For Feedback the second may still be on the line after the call returns, hence the
    // wait.
    t.time().WaitUntil([&] { return sim->Requests() == 2; }, 2.0, sim.get(), &sim::SimInstrument::event);
    EXPECT_EQ(sim->Requests(), 2);
    EXPECT_EQ(t.endRequests(), c.afterOk == Outcome::ProgramEnded ? 1 : 0);
  }
}

TEST(DeviceLink, FeedbackReadsOneSecondBlocksOf128Pairs) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 7, "none", 0.01);
  DeviceLink link(t.services(), LinkWindow::Feedback);
  link.SetPortNumber(7);
  link.OpenDevicePort();
  ASSERT_TRUE(link.LinkOk());
  link.SendBlockRequest();
  Block b;
  ASSERT_EQ(link.ReadSampleBlock(b.Store()), Outcome::Read);
  // 128 pairs are 256 bytes, half of what the other windows store from an answer.
  EXPECT_EQ(sim->LastAnswer().size(), 256);
  EXPECT_EQ(link.LastAnswer().size(), 256);
  ExpectBlockFrom(b, sim->LastAnswer(), 128);
}

TEST(DeviceLink, ShortAnswerTimesOut) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 8, "short", 0.01);
  DeviceLink link(t.services(), LinkWindow::Analysis);
  link.SetPortNumber(8);
  link.OpenDevicePort();
  ASSERT_TRUE(link.LinkOk());
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  link.SendBlockRequest();
  Block b;
  EXPECT_EQ(link.ReadSampleBlock(b.Store()), Outcome::ProgramEnded);
  // 260 bytes are 130 pairs, enough for a Feedback block but short of the 256 pairs wanted here.
  EXPECT_EQ(sim->LastAnswer().size(), 260);
  // Samples are delivered when the block is complete; a partial answer leaves the store untouched.
  EXPECT_EQ(b.stored, 0);
}

TEST(DeviceLink, CableCutInsideABlockTakesTheTimeOutPathAndClosesThePort) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 9, "cut:1", 0.01);
  DeviceLink link(t.services(), LinkWindow::Analysis);
  link.SetPortNumber(9);
  link.OpenDevicePort();
  ASSERT_TRUE(link.LinkOk());
  // The first block succeeds, so the second request meets a line that was working and then broke.
  Block first;
  link.SendBlockRequest();
  ASSERT_EQ(link.ReadSampleBlock(first.Store()), Outcome::Read);
  // Starting from true makes the later check fail if no box was shown. Each box overwrites the
  // value, so it ends with the state at the last one.
  bool openAtBox = true;
  t.dialogs().onShow = [&](const ShownBox&) { openAtBox = link.IsOpen(); };
  t.dialogs().QueueMessageAnswer(MsgResult::Ok);  // retry on a dead line: times out again
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  link.SendBlockRequest();
  Block second;
  EXPECT_EQ(link.ReadSampleBlock(second.Store()), Outcome::ProgramEnded);
  EXPECT_TRUE(sim->CableCut());
  EXPECT_FALSE(openAtBox) << "a lost line closes the port instead of reporting it in a loop";
  EXPECT_EQ(t.dialogs().Shown().size(), 2u);
  EXPECT_EQ(second.stored, 0);
}

TEST(DeviceLink, WorksWithTheSimulatorProgramWhichRemovesItsLinkOnTerminate) {
  LinkTestServices t;
  // The simulator runs as a separate process, so its printed output replaces the counters that the
  // other tests read from the object.
  testing::SimProcess sim(t.root(), 2, {"--time-scale", "0.01", "--seed", "11", "--signal", "drowsy"});
  ASSERT_TRUE(sim.Ready()) << sim.Output().toStdString();
  EXPECT_TRUE(QFile::exists(sim.LinkPath()));
  DeviceLink link(t.services(), LinkWindow::LongRecording);
  link.SetPortNumber(2);
  link.OpenDevicePort();
  ASSERT_TRUE(link.LinkOk());
  link.SendBlockRequest();
  Block b;
  ASSERT_EQ(link.ReadSampleBlock(b.Store()), Outcome::Read);
  // 256 pairs on two channels make 512 stored values.
  EXPECT_EQ(b.stored, 512);
  link.SendStopCommand();
  link.CloseDevicePort();
  EXPECT_EQ(sim.Terminate(), 0);
  EXPECT_FALSE(QFile::exists(sim.LinkPath()));
  // QFile::exists follows a symbolic link and reports a dangling one as absent, so the link itself
  // has to be tested as well.
  EXPECT_FALSE(QFileInfo(sim.LinkPath()).isSymLink());
  EXPECT_TRUE(sim.Output().contains("link test"));
  EXPECT_TRUE(sim.Output().contains("request 65"));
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
    InstrumentLink link(t.services(), VariantFor(LinkWindow::Feedback));
    link.SetPortNumber(2);
    ASSERT_EQ(link.Open(), c.open) << c.fault;
    if (c.open == InstrumentLink::OpenOutcome::Linked) {
      link.SendRequest();
      Block b;
      const bool answers = std::string(c.fault) == "none";
      // A silent instrument comes back as TimedOut to the caller, with no box and no request to
      // end the program.
      ASSERT_EQ(link.ReadBlock(b.Store()),
                answers ? InstrumentLink::BlockOutcome::Read : InstrumentLink::BlockOutcome::TimedOut)
          << c.fault;
      // The Feedback variant stores 128 pairs, as it does through DeviceLink.
      if (answers) ExpectBlockFrom(b, sim->LastAnswer(), 128);
      link.SendStop();
    }
    link.Close();
    EXPECT_FALSE(link.IsOpen());
    EXPECT_TRUE(t.dialogs().Shown().empty()) << c.fault;
    EXPECT_EQ(t.endRequests(), 0) << c.fault;
  }
  LinkTestServices t;
  // One link object goes through the failures and the later openings below, showing that a failed
  // Open leaves it usable.
  InstrumentLink link(t.services(), VariantFor(LinkWindow::Analysis));
  link.SetPortNumber(9);  // nothing there
  EXPECT_EQ(link.Open(), InstrumentLink::OpenOutcome::PortError);
  auto sim = StartSim(t.root(), 9, "none", 0.01);
  QSerialPort other;  // another program holding the port
  other.setPortName(sim->LinkPath());
  ASSERT_TRUE(other.open(QIODevice::ReadWrite));
  EXPECT_EQ(link.Open(), InstrumentLink::OpenOutcome::PortBusy);
  // Once the other holder lets go, the same call succeeds without any reset of the link.
  other.close();
  EXPECT_EQ(link.Open(), InstrumentLink::OpenOutcome::Linked);
  link.Close();
  // Abandoned before the test frame, or after it with the instrument's reply on its way.
  EXPECT_EQ(link.Open([] { return true; }), InstrumentLink::OpenOutcome::Abandoned);
  // The count is still 1, from the successful opening above: a condition that is true from the
  // start abandons the attempt before a test frame goes out.
  EXPECT_EQ(sim->LinkTests(), 1);
  bool stop = false;
  // The condition turns true when the simulator reports the test frame, which places the
  // abandonment after sending and before the reply is accepted.
  QObject::connect(sim.get(), &sim::SimInstrument::event, [&](const QString& line) { stop = line == "link test"; });
  EXPECT_EQ(link.Open([&] { return stop; }), InstrumentLink::OpenOutcome::Abandoned);
  // The frame did reach the instrument this time, so the count rises to 2 although the opening was
  // abandoned.
  EXPECT_EQ(sim->LinkTests(), 2);
  EXPECT_EQ(sim->Requests(), 0);
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

}  // namespace
}  // namespace velqor
