// A run's files when the disk refuses writes, against the simulated instrument on a
// real pseudo-terminal: no box holds the run, every way of ending keeps what reached
// memory, a page goes to its file exactly once.
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QLineEdit>
#include <QTime>
#include <map>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <fstream>

#include "common/file_io.h"
#include "edf_reading.h"
#include "feedback/fed_file.h"
#include "feedback/form4.h"
#include "file_size_limit.h"
#include "longrec/cyb_file.h"
#include "longrec/form9.h"
#include "platform/dialogs.h"
#include "platform/end_signals.h"
#include "platform/sound_device.h"
#include "shell/form1.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;
using testing::FileSizeLimit;

class RunWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  }
  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }
  fs::path Data() const { return t.root() / "DATAFILE"; }
  // The pages of a session file as the readers count them: the blocks of each.
  std::vector<int> FedPages(const std::string& name) const {
    std::string content;
    if (!ReadWholeFile(Data() / name, content)) return {};
    return CountFedPages(content).blocks;
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
};

// The real boxes, each left open `openMs` and then answered with its first button; the
// progress the run made while each box was open is kept.
class BoxesLeftOpen {
 public:
  explicit BoxesLeftOpen(int openMs) : openMs_(openMs) {
    timer_.setInterval(5);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start();
  }
  std::function<int()> progress;
  std::vector<int> during;
  int shown = 0;

 private:
  void Look() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      if (!open_.count(box)) {
        open_[box] = {progress ? progress() : 0, QTime::currentTime()};
        ++shown;
      } else if (open_[box].second.msecsTo(QTime::currentTime()) >= openMs_) {
        during.push_back((progress ? progress() : 0) - open_[box].first);
        open_.erase(box);
        box->buttons().front()->click();
      }
    }
  }
  int openMs_;
  QTimer timer_;
  std::map<QMessageBox*, std::pair<int, QTime>> open_;
};

// The progress a run makes in `ms` of real time, as it goes with no box open.
int ProgressIn(int ms, const std::function<int()>& progress) {
  const int before = progress();
  QTest::qWait(ms);
  return progress() - before;
}

// The raw EEG's failure box left open 30 s of the run's time: the feedback window goes
// on taking its blocks, the long recording its ticks, at the pace they have without it.
TEST_F(RunWrites, ARawFileFailureBoxLeftOpenHoldsNeitherRun) {
  QtDialogs real;
  t.services().dialogs = &real;
  constexpr int kOpenMs = 300;
  BoxesLeftOpen boxes(kOpenMs);
  {
    Form4 form(t.services(), settings, &sound);
    form.FormLoad();
    form.Text2->setText("aperta");
    form.Text3->setText("Mario");
    form.Startp1Click();
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 1; }, 30));
    form.RegistxClick();
    ASSERT_TRUE(RunUntil([&] { return !form.RawJournalPath().empty() && form.BlockCounter() >= 2; }, 30));
    boxes.progress = [&] { return static_cast<int>(form.BlockCounter()); };
    const int pace = ProgressIn(kOpenMs, boxes.progress);
    {
      FileSizeLimit limit(fs::file_size(form.RawJournalPath()) + 300);
      ASSERT_TRUE(RunUntil([&] { return !boxes.during.empty(); }, 120));
    }
    EXPECT_GE(boxes.during[0], pace / 2) << "blocks taken while the box was open, of " << pace << " without it";
    EXPECT_GE(pace, 4);
    form.Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
    EXPECT_EQ(boxes.shown, 1);
  }
  {
    Form9 form(t.services());
    form.FormLoad();
    form.Text1->setText("aperta");
    form.Text2->setText("Mario");
    form.Startx1Click();
    ASSERT_TRUE(RunUntil([&] { return form.TickCount() >= 1; }, 30));
    form.PRecONClick();
    ASSERT_TRUE(RunUntil([&] { return !form.RawJournalPath().empty() && form.TickCount() >= 3; }, 30));
    boxes.during.clear();
    boxes.progress = [&] { return static_cast<int>(form.TickCount()); };
    const int pace = ProgressIn(kOpenMs, boxes.progress);
    {
      FileSizeLimit limit(fs::file_size(form.RawJournalPath()) + 300);
      ASSERT_TRUE(RunUntil([&] { return !boxes.during.empty(); }, 120));
    }
    EXPECT_GE(boxes.during[0], pace / 2) << "ticks taken while the box was open, of " << pace << " without it";
    EXPECT_GE(pace, 4);
    form.Stopx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
  }
}

// The program's end as the suite wires it, except the exit itself: END asks, a signal
// does not.
class RunEnds : public RunWrites {
 protected:
  void SetUp() override {
    RunWrites::SetUp();
    t.services().endProgram = [this] {
      t.registry().FinishAll();
      ++ends;
    };
    EndProgramOnSignals([this] { t.services().EndProgramUnattended(); });
  }
  // Writes fail as in a folder gone; back again when asked.
  void TakeDataAway() { fs::rename(Data(), away()); }
  void PutDataBack() {
    if (fs::exists(away())) fs::rename(away(), Data());
  }
  fs::path away() const { return t.root() / "DATAFILE.away"; }

  std::unique_ptr<Form4> RecordingFeedback(const std::string& name, int blocks) {
    auto form = std::make_unique<Form4>(t.services(), settings, &sound);
    form->FormLoad();
    t.registry().Adopt("Form4", form.get());
    form->Text2->setText(QString::fromStdString(name));
    form->Text3->setText("Mario");
    form->Startp1Click();
    EXPECT_TRUE(RunUntil([&] { return form->BlockCounter() >= 1; }, 30));
    form->RegistxClick();
    EXPECT_TRUE(RunUntil(
        [&] { return form->flags().RecordingOn && !form->Session().requests().restart && form->BlockCounter() >= blocks; },
        60));
    return form;
  }
  int ends = 0;
};

// END with a page the disk refuses asks as Stop does, saying what would be lost; Retry
// once there is room writes it. The long recording's records the same.
TEST_F(RunEnds, EndWithAFullDiskAsksAndARetryKeepsThePageAndTheRecords) {
  Form1 menu(t.services());
  {
    auto form = RecordingFeedback("fine", 3);
    TakeDataAway();
    t.dialogs().onShow = [&](const ShownBox& box) {
      if (box.buttons == MsgButtons::RetryCancel) PutDataBack();
    };
    menu.findChild<QPushButton*>("Endx1")->click();
    ASSERT_EQ(ends, 1);
    const QStringList texts = t.dialogs().MessageTexts();
    ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts[0].contains("Resta in memoria, non registrato: 1 pagina (")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("Annulla: il programma termina e questi dati vanno persi."));
    const std::vector<int> pages = FedPages("fine.FED");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_GE(pages[0], 3);
  }
  t.dialogs().onShow = nullptr;
  t.dialogs().ClearLog();
  {
    Form9 form(t.services());
    form.FormLoad();
    t.registry().Adopt("Form9", &form);
    form.Text1->setText("fine");
    form.Text2->setText("Mario");
    form.Startx1Click();
    ASSERT_TRUE(RunUntil([&] { return form.TickCount() >= 1; }, 30));
    form.PRecONClick();
    int recorded = 0;
    QObject::connect(&form, &Form9::TickProcessed, [&] { recorded += form.flags().Recording; });
    ASSERT_TRUE(RunUntil([&] { return recorded >= 2; }, 30));
    TakeDataAway();
    ASSERT_TRUE(RunUntil([&] { return recorded >= 5; }, 30)) << "the ticks go on behind the notice";
    t.dialogs().onShow = [&](const ShownBox& box) {
      if (box.buttons == MsgButtons::RetryCancel) PutDataBack();
    };
    menu.findChild<QPushButton*>("Endx1")->click();
    ASSERT_EQ(ends, 2);
    ASSERT_EQ(t.dialogs().Shown().size(), 2u) << t.dialogs().MessageTexts().join(" | ").toStdString();
    EXPECT_FALSE(t.dialogs().Shown()[0].waited) << "told while the run went on";
    EXPECT_TRUE(t.dialogs().Shown()[1].text.contains("Annulla: il programma termina e questi record vanno persi."));
    std::string content;
    ASSERT_TRUE(ReadWholeFile(Data() / "fine.CYB", content));
    EXPECT_EQ(CountFilePages(content).records, recorded);
  }
}

// A signal while the retry box of a Stop is open writes the page once.
class SignalDuringTheRetryBox : public RunEnds, public ::testing::WithParamInterface<std::vector<int>> {};

TEST_P(SignalDuringTheRetryBox, ThePageIsWrittenOnce) {
  auto form = RecordingFeedback("una", 5);
  TakeDataAway();
  bool signalled = false;
  t.dialogs().onShow = [&](const ShownBox& box) {
    if (box.buttons != MsgButtons::RetryCancel || signalled) return;
    signalled = true;
    PutDataBack();
    // The box stays open while the signals come: they are handled in its event loop.
    for (int s : GetParam()) ::raise(s);
    QTest::qWait(100);
  };
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  ASSERT_TRUE(signalled);
  EXPECT_GE(ends, 1);
  const std::vector<int> pages = FedPages("una.FED");
  ASSERT_EQ(pages.size(), 1u) << "pages: " << ::testing::PrintToString(pages);
  EXPECT_GE(pages[0], 5);
  EXPECT_EQ(form->UnwrittenPages(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalDuringTheRetryBox,
                         ::testing::Values(std::vector<int>{SIGTERM}, std::vector<int>{SIGHUP, SIGTERM}),
                         [](const auto& info) { return info.param.size() == 1 ? "Sigterm" : "SighupThenSigterm"; });

// Start on a file with a page torn by a power cut says so in a box and offers a new
// file; adding to it instead puts the new page where the readers find it.
TEST_F(RunWrites, StartOnATornFileOffersANewOneOrAddsAfterTheDamage) {
  FedPage whole;
  whole.subject = "Mario";
  whole.date = "01/01/2027";
  whole.protocolName = "Alpha Rhythm";
  whole.feedbackValues.assign(11, 2.5f);
  whole.synchronyValues.assign(11, FixedDecimal::FromRaw(1500));
  whole.notes = {{2, "Note: "}};
  const std::string text = FedPageText(whole);
  const std::string damaged = text + text.substr(0, text.size() / 2);  // the second page torn
  for (const MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
    fs::create_directories(Data());
    for (const auto& e : fs::directory_iterator(Data())) fs::remove_all(e.path());
    {
      std::ofstream(Data() / "seduta.FED", std::ios::binary) << damaged;
    }
    t.dialogs().ClearLog();
    Form4 form(t.services(), settings, &sound);
    form.FormLoad();
    form.Text2->setText("seduta");
    form.Text3->setText("Mario");
    t.dialogs().QueueMessageAnswer(answer);
    form.Startp1Click();
    ASSERT_EQ(t.dialogs().Shown().size(), 1u);
    const ShownBox& box = t.dialogs().Shown()[0];
    EXPECT_EQ(box.buttons, MsgButtons::YesNoCancel);
    EXPECT_TRUE(box.text.startsWith("Il file seduta.FED e' danneggiato alla riga 11 (pagine intere: 1)."))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("nuovo file seduta-1.FED")) << box.text.toStdString();
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= 1; }, 30));
    form.RegistxClick();
    ASSERT_TRUE(RunUntil(
        [&] { return !form.Session().requests().restart && form.flags().RecordingOn && form.BlockCounter() >= 3; }, 30));
    form.Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring(); }, 30));
    const int blocks = form.BlockCounter();
    if (answer == MsgResult::Yes) {
      EXPECT_EQ(form.Text2->text(), "seduta-1");
      EXPECT_EQ(FedPages("seduta-1.FED"), std::vector<int>{blocks});
      EXPECT_EQ(testing::ReadAll(Data() / "seduta.FED"), damaged) << "the damaged file is left as it was";
    } else {
      EXPECT_EQ(FedPages("seduta.FED"), (std::vector<int>{10, blocks})) << "the new page read past the damage";
    }
  }
}

// SIGTERM while the disk refuses everything: the page cannot be written, the program
// ends all the same; the next start makes the raw EEG readable and says which blocks
// only it kept.
TEST_F(RunEnds, ASignalOnAFullDiskLeavesThePageToTheRawEegAndTheNextStartSaysSo) {
  {
    auto form = RecordingFeedback("piena", 4);
    const fs::path journal = form->RawJournalPath();
    ASSERT_FALSE(journal.empty());
    {
      FileSizeLimit limit(300);  // less than any file here holds: every write fails
      ::raise(SIGTERM);
      ASSERT_TRUE(RunUntil([&] { return ends > 0; }, 30));
    }
    for (const ShownBox& box : t.dialogs().Shown()) EXPECT_FALSE(box.waited) << "a signal asks nothing";
    EXPECT_EQ(form->UnwrittenPages(), 1);
    EXPECT_TRUE(fs::exists(journal)) << "the journal stays for the next start";
  }
  EXPECT_TRUE(FedPages("piena.FED").empty());
  t.dialogs().ClearLog();
  Form4 next(t.services(), settings, &sound);
  next.FormLoad();
  std::vector<fs::path> edf;
  for (const auto& e : fs::directory_iterator(Data()))
    if (e.path().extension() == ".edf") edf.push_back(e.path());
  ASSERT_EQ(edf.size(), 1u);
  const testing::EdfRead raw = testing::ReadEdf(edf[0].string());
  ASSERT_TRUE(raw.ok);
  EXPECT_GE(raw.records, 4);
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
  EXPECT_EQ(texts[0], "Una seduta interrotta non ha registrato nel file piena.FED:\rpagina 1: " +
                          QString::number(raw.records) + " blocchi\rL'EEG grezzo " +
                          QString::fromStdString(edf[0].filename().string()) +
                          " li conserva, con i valori di feedback e la soglia di ogni blocco.");
  // Told once: the journal is gone, nothing is said at the next load.
  t.dialogs().ClearLog();
  Form4 again(t.services(), settings, &sound);
  again.FormLoad();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty());
}

}  // namespace
}  // namespace velqor
