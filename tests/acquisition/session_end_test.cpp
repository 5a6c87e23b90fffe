// However a session ends (END in the menu, Cancel in a time-out box, the desktop
// session's end, Stop while the instrument is silent), what was recorded is on disk,
// against the simulated instrument on a real pseudo-terminal.
#include <gtest/gtest.h>

#include <signal.h>

#include <QCheckBox>
#include <QPushButton>
#include <QLineEdit>
#include <QTimer>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest/QTest>
#include <cstdio>
#include <cstdlib>

#include "common/file_io.h"
#include "course/course_wiring.h"
#include "edf_reading.h"
#include "eeg_window/egs_recovery.h"
#include "eeg_window/form2.h"
#include "feedback/fed_file.h"
#include "feedback/form4.h"
#include "killed_child.h"
#include "longrec/cyb_file.h"
#include "longrec/form9.h"
#include "platform/end_signals.h"
#include "platform/sound_device.h"
#include "shell/form1.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

enum class Ending { MenuEnd, TimeoutCancel, Sigterm, Sighup };

const char* Name(Ending e) {
  switch (e) {
    case Ending::MenuEnd: return "MenuEnd";
    case Ending::TimeoutCancel: return "TimeoutCancel";
    case Ending::Sigterm: return "Sigterm";
    case Ending::Sighup: return "Sighup";
  }
  return "";
}

class SessionEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    // The program's end as the suite wires it, except the exit itself.
    t.services().endProgram = [this] {
      if (onEnd) onEnd();
      t.registry().FinishAll();
      ++ends;
    };
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }
  fs::path DataFile(const std::string& name) const { return t.root() / "DATAFILE" / name; }
  // The data records of the run's raw EEG beside `sessionFile`: its one .edf, no journal
  // left; -1 when there is not exactly that.
  long long RawRecords(const std::string& sessionFile) const {
    std::vector<fs::path> edf;
    for (const auto& e : fs::directory_iterator(t.root() / "DATAFILE")) {
      const std::string n = e.path().filename().string();
      if (n.rfind(sessionFile + ".", 0) != 0) continue;
      if (n.size() > 4 && n.compare(n.size() - 4, 4, ".edf") == 0) edf.push_back(e.path());
      else return -1;
    }
    if (edf.size() != 1) return -1;
    const testing::EdfRead r = testing::ReadEdf(edf[0].string());
    return r.ok ? r.records : -1;
  }

  // Ends the program the way asked for, once the recording holds enough.
  void End(Ending way, Form1& menu) {
    switch (way) {
      case Ending::MenuEnd: menu.findChild<QPushButton*>("Endx1")->click(); break;
      case Ending::Sigterm: ::raise(SIGTERM); break;
      case Ending::Sighup: ::raise(SIGHUP); break;
      case Ending::TimeoutCancel: sim->CutCable(); break;  // the time-out box is answered Cancel
    }
  }

  // Asks for the end once, when the third block or record is on its way to disk.
  void EndAtTheThird(int recorded, Ending way, Form1& menu) {
    if (recorded != 3 || endAsked) return;
    endAsked = true;
    QTimer::singleShot(0, [this, way, &menu] { End(way, menu); });
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  std::function<void()> onEnd;
  int ends = 0;
  bool endAsked = false;
};

class FeedbackSessionEnd : public SessionEnd, public ::testing::WithParamInterface<Ending> {};

TEST_P(FeedbackSessionEnd, ThePageInProgressHoldsEveryBlockRecordedBeforeTheEnd) {
  const Ending way = GetParam();
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  EndProgramOnSignals([this] { t.services().EndProgramUnattended(); });
  CourseWiring course(t.services());
  ASSERT_TRUE(QTest::qWaitFor([&] { return course.Record() != nullptr; }, 60000));
  Form1 menu(t.services());
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  t.registry().Adopt("Form4", &form);
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);  // the time-out box, when it comes

  std::vector<float> recorded;  // the feedback value of every recorded block, in order
  std::vector<float> atEnd;
  onEnd = [&] { atEnd = recorded; };
  QObject::connect(&form, &Form4::BlockProcessed, [&] {
    if (!form.flags().RecordingOn) return;
    if (form.BlockCounter() == 1) recorded.clear();  // the page restarted by Registra
    recorded.push_back(form.Protocol().FeedbackValues[form.BlockCounter()]);
    EndAtTheThird(static_cast<int>(recorded.size()), way, menu);
  });
  form.Text2->setText("seduta");
  form.Text3->setText("Mario");
  form.Startp1Click();
  ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 1; }, 30));
  form.RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 60)) << Name(way);
  QTest::qWait(300);  // whatever the window would still do

  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("seduta.FED"), content)) << Name(way);
  ASSERT_EQ(CountFedPages(content).pages, 1) << Name(way);
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  ASSERT_GE(atEnd.size(), 3u);
  ASSERT_EQ(page.Blocks(), static_cast<int>(atEnd.size())) << Name(way);
  for (size_t i = 0; i < atEnd.size(); ++i) EXPECT_EQ(page.feedbackValues[i + 1], atEnd[i]) << i;
  EXPECT_EQ(RawRecords("seduta.FED"), page.Blocks()) << "the raw EEG is made at the end too, " << Name(way);
  // The course record has the session with what only the window knew of it.
  ASSERT_TRUE(course.Registrar().WaitIdle(60000));
  std::string error;
  const std::vector<CourseSession> sessions = course.Record()->Sessions(error);
  ASSERT_EQ(sessions.size(), 1u) << error << Name(way);
  EXPECT_EQ(sessions[0].thresholdMode, "manual") << Name(way);
  if (way == Ending::TimeoutCancel) {
    const auto& shown = t.dialogs().Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, kFeedbackTimeoutText);
  } else {
    EXPECT_TRUE(t.dialogs().Shown().empty()) << "the end asks nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FeedbackSessionEnd,
                         ::testing::Values(Ending::MenuEnd, Ending::TimeoutCancel, Ending::Sigterm, Ending::Sighup),
                         [](const auto& info) { return std::string(Name(info.param)); });

class LongRecordingEnd : public SessionEnd, public ::testing::WithParamInterface<Ending> {};

TEST_P(LongRecordingEnd, EveryRecordBeforeTheEndIsOnDisk) {
  const Ending way = GetParam();
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  EndProgramOnSignals([this] { t.services().EndProgramUnattended(); });
  Form1 menu(t.services());
  Form9 form(t.services());
  form.FormLoad();
  t.registry().Adopt("Form9", &form);
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);

  int recorded = 0, atEnd = -1;
  onEnd = [&] { atEnd = recorded; };
  QObject::connect(&form, &Form9::TickProcessed, [&] {
    if (form.flags().Recording) EndAtTheThird(++recorded, way, menu);
  });
  form.Text1->setText("lunga");
  form.Text2->setText("Mario");
  form.Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form.TickCount() >= 1; }, 30));
  form.PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 60)) << Name(way);
  QTest::qWait(300);

  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("lunga.CYB"), content));
  EXPECT_GE(atEnd, 3);
  EXPECT_EQ(CountFilePages(content).records, atEnd) << Name(way);
  EXPECT_EQ(RawRecords("lunga.CYB"), atEnd) << "the raw EEG is made at the end too, " << Name(way);
  EXPECT_FALSE(form.Acquiring());
}

INSTANTIATE_TEST_SUITE_P(EveryWay, LongRecordingEnd,
                         ::testing::Values(Ending::MenuEnd, Ending::TimeoutCancel, Ending::Sigterm, Ending::Sighup),
                         [](const auto& info) { return std::string(Name(info.param)); });

// Stop pressed while the instrument stays silent ends the run within the wait: the
// page is written, and no box comes back.
TEST_F(SessionEnd, AStopDuringAnUnansweredWaitEndsTheRunWithItsPage) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  int recorded = 0;
  QObject::connect(&form, &Form4::BlockProcessed, [&] {
    if (form.flags().RecordingOn && form.BlockCounter() == 1) recorded = 0;
    if (form.flags().RecordingOn) ++recorded;
    if (recorded == 2) sim->CutCable();
  });
  // The first time-out box is answered OK; Stop is pressed during the wait that follows.
  t.dialogs().onShow = [&](const ShownBox&) { QTimer::singleShot(0, &form, &Form4::Stopxx1Click); };
  form.Text2->setText("muto");
  form.Text3->setText("Mario");
  form.Startp1Click();
  ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 1; }, 30));
  form.RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return sim->CableCut(); }, 60));
  ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30)) << "the run ends within the wait";
  EXPECT_EQ(t.dialogs().Shown().size(), 1u) << "no second box";
  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("muto.FED"), content));
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  EXPECT_EQ(page.Blocks(), recorded);
  EXPECT_EQ(ends, 0);
}

// OK in the time-out box opens a lost port again: the instrument put back is asked
// again and the run goes on.
TEST_F(SessionEnd, ACablePutBackLetsTheRunGoOn) {
  sim = testing::StartSim(t.root(), 3, "cut:3", t.time().Scale());
  Form9 form(t.services());
  form.FormLoad();
  std::unique_ptr<sim::SimInstrument> second;
  t.dialogs().onShow = [&](const ShownBox&) {
    if (!second) second = testing::StartSim(t.root(), 3, "none", t.time().Scale(), 11);
  };
  form.Text1->setText("ripresa");
  form.Text2->setText("Mario");
  form.Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return sim->CableCut(); }, 60));
  ASSERT_TRUE(RunUntil([&] { return second && second->BlocksSent() >= 2 && form.TickCount() >= 5; }, 60));
  // On a slow machine the instrument put back may miss the first, very short time-out
  // of this fast clock as well: every box is the time-out box, answered OK.
  ASSERT_GE(t.dialogs().Shown().size(), 1u);
  for (const ShownBox& box : t.dialogs().Shown()) EXPECT_EQ(box.text, kTimeoutText);
  form.Stopx1Click();
  EXPECT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
}

// A run in the analysis window keeps its recording whichever way it is left.
TEST_F(SessionEnd, AQuickStopAndStartKeepsTheAnalysisRecording) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  Form2 form(t.services());
  form.FormLoad();
  form.Text2->setText("prima");
  form.Text3->setText("Mario");
  form.Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form.BlockCount() >= 1; }, 30));
  form.RegistraClick();
  ASSERT_TRUE(RunUntil([&] { return form.flags().Recording && !form.flags().RestartPending && form.BlockCount() >= 2; }, 60));
  const int blocks = form.BlockCount();
  form.Stopd1Click();
  form.Text2->setText("seconda");
  form.Starts1Click();  // at once, before the tick that ends the stopped run
  ASSERT_TRUE(RunUntil([&] { return fs::exists(DataFile("prima.EGS")) && form.Acquiring(); }, 60));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("prima.EGS"), content));
  int lines = 0;
  for (char c : content) lines += c == '\n';
  EXPECT_GE(lines, 2 + 2 * blocks) << "the header, the note and every recorded block";
  form.Stopd1Click();
  RunUntil([&] { return form.flags().ResultsReady; }, 30);
}

TEST_F(SessionEnd, AnotherWindowChosenDuringARecordingLeavesTheRunAlone) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  t.registry().Register("Form4", [&](Services& services, QWidget*) -> QWidget* {
    auto* window = new Form4(services, settings, &sound);
    if (!window->FormLoad()) {
      delete window;
      return nullptr;
    }
    return window;
  });
  auto* form = new Form2(t.services());
  form->FormLoad();
  t.registry().Adopt("Form2", form);
  form->Text2->setText("rimane");
  form->Text3->setText("Mario");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 1; }, 30));
  form->RegistraClick();
  EXPECT_EQ(t.registry().Show("Form4"), nullptr);
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Prima premere Stop.."});
  ASSERT_EQ(t.registry().Find("Form2"), form);
  EXPECT_TRUE(form->Acquiring());
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return fs::exists(DataFile("rimane.EGS")); }, 60));
  ASSERT_NE(t.registry().Show("Form4"), nullptr) << "once stopped, the feedback window opens";
  EXPECT_EQ(t.registry().Find("Form2"), nullptr);
  t.registry().Unload("Form4");
}

// A page that cannot be written (its folder gone, a full disk) stays in memory, the
// user is told, and it is written, in order, when the user tries again.
TEST_F(SessionEnd, AnUnwrittenPageWaitsInMemoryForTheRetry) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  const fs::path data = t.root() / "DATAFILE", away = t.root() / "DATAFILE.away";
  std::vector<int> pageBlocks;
  auto runAndStop = [&](int blocks) {
    form.Startp1Click();
    if (!form.flags().RecordingOn) {
      ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 1; }, 30));
      form.RegistxClick();
    }
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() == blocks && !form.Session().requests().restart; }, 60));
    form.Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
    pageBlocks.push_back(form.BlockCounter());  // the block in progress at the Stop ends the page
  };
  form.Text2->setText("pieno");
  form.Text3->setText("Mario");
  fs::rename(data, away);
  // The raw EEG's box comes first, at the run's first recorded block, without holding
  // the run; then the page's, at the Stop.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  runAndStop(2);
  ASSERT_EQ(t.dialogs().Shown().size(), 2u) << t.dialogs().MessageTexts().join(" | ").toStdString();
  EXPECT_TRUE(t.dialogs().Shown()[0].text.startsWith("Errore di scrittura dell'EEG grezzo"));
  EXPECT_FALSE(t.dialogs().Shown()[0].waited);
  EXPECT_EQ(t.dialogs().Shown()[1].buttons, MsgButtons::RetryCancel);
  EXPECT_TRUE(t.dialogs().Shown()[1].text.contains("Resta in memoria, non registrato: 1 pagina ("))
      << t.dialogs().Shown()[1].text.toStdString();
  EXPECT_EQ(form.UnwrittenPages(), 1);
  EXPECT_FALSE(fs::exists(data / "pieno.FED"));

  // The next page fails too, until the user frees the folder and answers Retry.
  t.dialogs().onShow = [&](const ShownBox& box) {
    if (box.buttons == MsgButtons::RetryCancel) fs::rename(away, data);
  };
  t.dialogs().QueueMessageAnswer(MsgResult::Retry);
  runAndStop(3);
  EXPECT_EQ(form.UnwrittenPages(), 0);
  std::string content;
  ASSERT_TRUE(ReadWholeFile(data / "pieno.FED", content));
  ASSERT_EQ(CountFedPages(content).pages, 2);
  for (int k = 1; k <= 2; ++k) {
    FedPage page;
    ASSERT_TRUE(LoadFedPage(content, k, page));
    EXPECT_EQ(page.Blocks(), pageBlocks[k - 1]) << k;
  }
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

// The first pairs of an answer, as the window stores them.
bool BlockIsHeadOf(const SampleBlock& block, const QByteArray& answer, int pairs) {
  if (answer.size() < 2 * pairs) return false;
  for (int i = 1; i <= pairs; ++i)
    for (int c = 1; c <= 2; ++c)
      if (block(i, c) != static_cast<float>(static_cast<uint8_t>(answer[(i - 1) * 2 + (c - 1)]))) return false;
  return true;
}

// An adapter that hands over the tail of every answer late: each block the window
// reads is the head of the answer served for it, never bytes of two answers.
class LateTail : public SessionEnd, public ::testing::WithParamInterface<int> {
 protected:
  // Collects every answer served, whole.
  void Serve(const std::string& fault) {
    sim = testing::StartSim(t.root(), 3, fault, t.time().Scale());
    QObject::connect(sim.get(), &sim::SimInstrument::event, [this](const QString& line) {
      if (line.startsWith("block")) served.push_back(sim->LastAnswer());
    });
  }
  // The served answer this block is the head of, after the last one matched.
  ::testing::AssertionResult MatchesNextServed(const SampleBlock& block) {
    for (size_t k = nextServed; k < served.size(); ++k)
      if (BlockIsHeadOf(block, served[k], kBlockSamples)) {
        nextServed = k + 1;
        return ::testing::AssertionSuccess();
      }
    return ::testing::AssertionFailure() << "a block that is the head of no answer served";
  }
  std::vector<QByteArray> served;
  size_t nextServed = 0;
};

TEST_P(LateTail, LongRecordingTicksReadWholeAnswers) {
  // Real time: the tail's lateness must be real milliseconds, as on an adapter.
  t.time().SetScale(1.0);
  Serve("late-tail:" + std::to_string(GetParam()));
  Form9 form(t.services());
  form.FormLoad();
  int ticks = 0, matched = 0;
  QObject::connect(&form, &Form9::TickProcessed, [&] {
    ++ticks;
    SampleBlock read;
    for (int i = 1; i <= kBlockSamples; ++i)
      for (int c = 1; c <= 2; ++c)
        read(i, c) = static_cast<float>(static_cast<uint8_t>(form.LastAnswer()[(i - 1) * 2 + (c - 1)]));
    if (MatchesNextServed(read)) ++matched;
  });
  form.Text1->setText("coda");
  form.Text2->setText("Mario");
  form.Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return ticks >= 4; }, 30));
  form.Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 10));
  EXPECT_EQ(matched, ticks);
}

TEST_P(LateTail, AnalysisBlocksAreRecordedWhole) {
  t.time().SetScale(1.0);
  Serve("late-tail:" + std::to_string(GetParam()));
  Form2 form(t.services());
  form.FormLoad();
  form.Check2->setChecked(false);  // neither repaired nor filtered: the block stays as it was read
  form.Check3->setChecked(false);
  int blocks = 0, matched = 0;
  form.Text2->setText("coda");
  form.Text3->setText("Mario");
  form.Starts1Click();
  int last = 0;
  ASSERT_TRUE(RunUntil(
      [&] {
        if (form.BlockCount() != last) {
          last = form.BlockCount();
          ++blocks;
          if (MatchesNextServed(form.CurrentBlock())) ++matched;
        }
        return blocks >= 4;
      },
      30));
  form.Stopd1Click();
  RunUntil([&] { return form.flags().ResultsReady; }, 10);
  EXPECT_EQ(matched, blocks);
}

INSTANTIATE_TEST_SUITE_P(AdapterLatency, LateTail, ::testing::Values(16, 40),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

constexpr const char* kChildRoot = "VELQOR_RECORDING_CHILD_ROOT";

// The child: an analysis run recording in the root it is given, telling each block it
// has recorded, until it is killed.
TEST(KilledRecording, DISABLED_Child) {
  const char* root = std::getenv(kChildRoot);
  if (!root) GTEST_SKIP();
  testing::LinkTestServices t{root, 0.01};
  auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  Form2 form(t.services());
  form.FormLoad();
  form.Text2->setText("tagliata");
  form.Text3->setText("Mario Rossi");
  form.Starts1Click();
  testing::RunUntil(t, [&] { return form.BlockCount() >= 1; }, 30);
  form.RegistraClick();
  int told = 0;
  testing::RunUntil(
      t,
      [&] {
        if (form.flags().Recording && !form.flags().RestartPending && form.BlockCount() > told) {
          told = form.BlockCount();
          std::printf("RECORDED %d\n", told);
          std::fflush(stdout);
        }
        return false;
      },
      600);
}

// A run killed outright (SIGKILL, a power cut) is offered at the next start and becomes
// a recording that the tool reads with every whole block the run had recorded.
TEST_F(SessionEnd, ARecordingKilledOutrightIsOfferedAndKeptAtTheNextStart) {
  QByteArray out;
  ASSERT_TRUE(
      testing::RunChildUntilKilled("KilledRecording.DISABLED_Child", kChildRoot, t.root(), "RECORDED 3", 60000, out))
      << out.toStdString();
  TempRecordingSummary left;
  ASSERT_TRUE(ReadTempRecordingSummary(DataFile("Tempor1.XXX"), left));
  ASSERT_GE(left.blocks.blocks, 3);

  t.dialogs().QueueMessageAnswer(MsgResult::Yes);
  Form2 form(t.services());
  form.FormLoad();
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  EXPECT_TRUE(t.dialogs().Shown()[0].text.startsWith("Trovata una registrazione interrotta:\rMario Rossi, "));
  EXPECT_TRUE(t.dialogs().Shown()[0].text.endsWith("Conservarla come tagliata.EGS?"));
  QProcess tool;
  tool.start(VELQOR_TOOL_PROGRAM, {"analyze", QString::fromStdString(DataFile("tagliata.EGS").string())});
  ASSERT_TRUE(tool.waitForFinished(20000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QJsonObject json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
  EXPECT_EQ(json["block_total"].toInt(), left.blocks.blocks);
  EXPECT_FALSE(fs::exists(DataFile("Tempor1.XXX")));

  // Once kept, nothing is offered again.
  t.dialogs().ClearLog();
  Form2 again(t.services());
  again.FormLoad();
  EXPECT_TRUE(t.dialogs().Shown().empty());
}

}  // namespace
}  // namespace velqor
