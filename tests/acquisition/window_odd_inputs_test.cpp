// The instrument windows given what a hurried user gives them: a named pipe chosen as a
// file to open, a Stop pressed during the link test. Each says so at once or starts
// nothing, against the simulated instrument on a real pseudo-terminal; a window that
// waited instead would hold the test until its own time-out.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

enum class Which { Analysis, Feedback, LongRecording };

const char* Name(Which w) {
  switch (w) {
    case Which::Analysis: return "Form2";
    case Which::Feedback: return "Form4";
    case Which::LongRecording: return "Form9";
  }
  return "";
}

// One instrument window as these tests drive it: its open-file button, Start with the
// names typed, Stop, and whether a run is going.
struct Window {
  std::unique_ptr<FeedbackSettings> settings = std::make_unique<FeedbackSettings>();
  std::unique_ptr<RecordingSoundDevice> sound = std::make_unique<RecordingSoundDevice>();
  std::unique_ptr<QWidget> form;
  const char* extension = "";
  std::function<void()> openFile, start, stop;
  std::function<bool()> running, linking;
};

Window Load(Which which, testing::TestServices& t) {
  Window w;
  switch (which) {
    case Which::Analysis: {
      auto* f = new Form2(t.services());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".EGS";
      w.openFile = [f] { f->OpenxClick(); };
      w.start = [f] {
        f->Text2->setText("prova");
        f->Text3->setText("Mario");
        f->Starts1Click();
      };
      w.stop = [f] { f->Stopd1Click(); };
      w.running = [f] { return f->Acquiring(); };
      w.linking = [f] { return f->Session().state() == RunSession::State::Linking; };
      break;
    }
    case Which::Feedback: {
      auto* f = new Form4(t.services(), *w.settings, w.sound.get());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".FED";
      w.openFile = [f] { f->OpenfilClick(); };
      w.start = [f] {
        f->Text2->setText("prova");
        f->Text3->setText("Mario");
        f->Startp1Click();
      };
      w.stop = [f] { f->Stopxx1Click(); };
      w.running = [f] { return f->Acquiring() || f->flags().Running; };
      w.linking = [f] { return f->Session().state() == RunSession::State::Linking; };
      break;
    }
    case Which::LongRecording: {
      auto* f = new Form9(t.services());
      f->FormLoad();
      w.form.reset(f);
      w.extension = ".CYB";
      w.openFile = [f] { f->OpenFileClick(); };
      w.start = [f] {
        f->Text1->setText("prova");
        f->Text2->setText("Mario");
        f->Startx1Click();
      };
      w.stop = [f] { f->Stopx1Click(); };
      w.running = [f] { return f->Acquiring(); };
      w.linking = [f] { return f->Session().state() == RunSession::State::Linking; };
      break;
    }
  }
  return w;
}

const Which kWindows[] = {Which::Analysis, Which::Feedback, Which::LongRecording};

TEST(WindowOddInputs, ANamedPipeChosenAsAFileIsNamedAtOnce) {
  for (Which which : kWindows) {
    testing::LinkTestServices t;
    testing::WriteSetupFiles(t, 3);
    Window w = Load(which, t);
    // A line end in the name, too: the box names it on one line.
    const fs::path pipe = t.root() / "DATAFILE" / (std::string("tubo\nvuoto") + w.extension);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    t.dialogs().ClearLog();
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString(pipe.string()));
    w.openFile();
    const QStringList boxes = t.dialogs().MessageTexts();
    ASSERT_EQ(boxes.size(), 1) << Name(which) << ": said once";
    const std::string shown = (t.root() / "DATAFILE").string() + "/tubo\\nvuoto" + w.extension;
    EXPECT_EQ(boxes.front().toStdString(),
              "Impossibile leggere il file!\rcannot open " + shown + ": not a regular file (a named pipe)")
        << Name(which);
  }
}

// Stop pressed in the pause before the link test, or as the instrument receives the
// test frame and its "OK" is on its way: the opening ends there, no box comes, no run
// starts, and the next Start runs as usual.
TEST(WindowOddInputs, AStopDuringTheLinkTestStartsNoRun) {
  enum class Moment { BeforeTheTestFrame, AtTheTestFrame };
  for (Which which : kWindows) {
    for (Moment moment : {Moment::BeforeTheTestFrame, Moment::AtTheTestFrame}) {
      const std::string what = std::string(Name(which)) +
                               (moment == Moment::BeforeTheTestFrame ? " before the frame" : " at the frame");
      testing::LinkTestServices t;
      testing::WriteSetupFiles(t, 3);
      auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
      Window w = Load(which, t);
      t.dialogs().ClearLog();
      QMetaObject::Connection atFrame;
      if (moment == Moment::BeforeTheTestFrame) {
        QTimer::singleShot(0, w.form.get(), w.stop);  // served by the first pause of the opening
      } else {
        // Pressed before the instrument answers, inside the wait for its answer.
        atFrame = QObject::connect(sim.get(), &sim::SimInstrument::event, [&](const QString& line) {
          if (line == "link test") w.stop();
        });
      }
      w.start();
      EXPECT_TRUE(testing::RunUntil(t, [&] { return !w.linking(); }, 30)) << what;
      QObject::disconnect(atFrame);
      EXPECT_FALSE(w.running()) << what;
      EXPECT_EQ(sim->LinkTests(), moment == Moment::BeforeTheTestFrame ? 0 : 1) << what;
      EXPECT_TRUE(t.dialogs().Shown().empty()) << what << ": " << t.dialogs().Shown().front().text.toStdString();
      QTest::qWait(100);  // anything the window would still start
      EXPECT_EQ(sim->Requests(), 0) << what;

      w.start();
      EXPECT_TRUE(testing::RunUntil(t, [&] { return w.running() && sim->BlocksSent() > 0; }, 30)) << what;
      w.stop();
      EXPECT_TRUE(testing::RunUntil(t, [&] { return !w.running(); }, 30)) << what;
    }
  }
}

// A close while the link is set up: the analysis and long recording windows close at
// once and nothing of the run follows (no test frame, no request, no box); the feedback
// window, whose run is on from Start, asks for Stop first and keeps its start going.
TEST(WindowOddInputs, ACloseWhileTheLinkIsSetUpLeavesNothingRunning) {
  for (Which which : kWindows) {
    testing::LinkTestServices t;
    testing::WriteSetupFiles(t, 3);
    auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    Window w = Load(which, t);
    w.form->show();
    t.dialogs().ClearLog();
    w.start();
    ASSERT_TRUE(w.linking()) << Name(which);
    const bool closed = w.form->close();
    if (which == Which::Feedback) {
      EXPECT_FALSE(closed);
      EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Prima premere Stop!"});
      EXPECT_TRUE(testing::RunUntil(t, [&] { return sim->BlocksSent() > 0; }, 30)) << "the start goes on";
      w.stop();
      EXPECT_TRUE(testing::RunUntil(t, [&] { return !w.running(); }, 30));
      continue;
    }
    EXPECT_TRUE(closed) << Name(which);
    EXPECT_FALSE(w.linking()) << Name(which);
    QTest::qWait(200);  // longer than the opening's pauses at this time scale
    EXPECT_EQ(sim->LinkTests(), 0) << Name(which);
    EXPECT_EQ(sim->Requests(), 0) << Name(which);
    EXPECT_TRUE(t.dialogs().Shown().empty()) << Name(which);
    EXPECT_FALSE(w.running()) << Name(which);
  }
}

}  // namespace
}  // namespace velqor
