// The feedback window and the trainees' course as the program wires them: a known
// trainee's last settings offered at Start, the ratings asked for when a session ends,
// and a session killed in the middle of a page in the record after the next start.
#include <gtest/gtest.h>

#include <signal.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <cstdio>

#include "common/file_io.h"
#include "course/course_wiring.h"
#include "course/ratings_dialog.h"
#include "feedback/fed_file.h"
#include "feedback/feedback_sound.h"
#include "feedback/form4.h"
#include "killed_child.h"
#include "registrar_wait.h"
#include "sim_fixture.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

// Only a visible dialog counts, so one that was closed but not yet deleted is not returned. The
// result is null when there is none.
RatingsDialog* ShownRatings() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<RatingsDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

// Here CourseWiring connects window, registrar, offers and ratings, in place of the hand-made
// callback of the simpler window tests. The tests act on the window and on settings, then look at
// the boxes shown and at the record.
class TraineeCourseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    // One melody and two one-second sounds: the tests switch between the two kinds, and the place
    // of a file in its list is checked too.
    for (const char* sound : {"SOUNDS/MELODY1.WAV", "SOUNDS/ALTO1S.WAV", "SOUNDS/BASSO1S.WAV"})
      t.WriteRootFile(sound, "RIFF");
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    wiring = std::make_unique<CourseWiring>(t.services());
    // Record() is null until the wiring has finished its start. Sessions begun earlier would have
    // no record to find the trainee's last settings in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return wiring->Record() != nullptr; }, 60000));
    form = std::make_unique<Form4>(t.services(), settings, &sound);
    form->FormLoad();
  }
  void TearDown() override {
    // The ratings dialog belongs to no member of the fixture. One left open is deleted here, while
    // the wiring and its record still exist.
    if (RatingsDialog* d = ShownRatings()) delete d;
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }
  // Start, then (once linked) what the session is to use, a recorded page of a few
  // blocks, Stop; the registrations done.
  void Session(const QString& name, const QString& subject, const std::function<void()>& during = {}) {
    form->Text2->setText(name);
    form->Text3->setText(subject);
    // The offer of the last settings comes up during this start, so a test that wants a certain
    // answer has to queue it before calling Session.
    form->Startp1Click();
    ASSERT_TRUE(RunUntil([&] { return form->Session().state() != RunSession::State::Linking; }, 30));
    // This runs after the offer was answered and before anything is recorded. It is the place both
    // to check what the answer changed and to set what the page is to be recorded with.
    if (during) during();
    form->RegistxClick();
    // BlockCounter also advances in a run that is not recording, so the flag is asked for as well.
    ASSERT_TRUE(RunUntil([&] { return form->flags().RecordingOn && form->BlockCounter() >= 3; }, 60));
    form->Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form->Acquiring() && !form->Session().Active(); }, 30));
    // The next start can only offer these settings once the worker has stored them.
    ASSERT_TRUE(testing::WaitUntilDone(wiring->Registrar()));
  }
  // The list covers all boxes shown since the test began, so its size grows by one with each
  // offer. The opening words tell offers from other messages.
  QStringList Offers() {
    QStringList offers;
    for (const ShownBox& b : t.dialogs().Shown())
      if (b.text.startsWith("Impostazioni dell'ultima seduta di ")) offers << b.text;
    return offers;
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  std::unique_ptr<CourseWiring> wiring;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  std::unique_ptr<Form4> form;
};

TEST_F(TraineeCourseTest, AKnownTraineesLastSettingsAreOfferedAtStartAndAppliedOnlyWhenAccepted) {
  // The first session: theta, a narrower band, the automatic threshold, one-second sounds
  // under the threshold, as the settings dialog would set them during the run.
  form->Option2->click();
  // Choosing a protocol may open the settings dialog; it is closed so that the test can go on with
  // the main window.
  if (Form5* dialog = form->SettingsDialog()) dialog->close();
  Session("prima", QString::fromUtf8("Niccolò Rossi"), [&] {
    settings.LowerFrequency = 5;
    settings.UpperFrequency = 7;
    form->Option5->click();
    // Kind of sound and side of the threshold are each held in a pair of flags, so setting one
    // means clearing the other.
    settings.SoundOneSecond = kFlagSet;
    settings.SoundMelody = 0;
    settings.SoundFile = "BASSO1S.WAV";
    settings.SoundAbove = 0;
    settings.SoundBelow = kFlagSet;
  });
  EXPECT_TRUE(Offers().empty()) << "nothing to offer for a trainee never met";
  {
    std::string error;
    // Looked up in lower case without the accent, to show that the settings follow the trainee and
    // not the spelling typed.
    const std::optional<TraineeSettings> kept = wiring->Record()->LastSettings("niccolo rossi", error);
    ASSERT_TRUE(kept) << error;
    EXPECT_EQ(kept->protocol, "theta");
    EXPECT_EQ(kept->f1, 5);
    EXPECT_EQ(kept->f2, 7);
    EXPECT_EQ(kept->thresholdMode, "auto");
    // Kind, file and side of the threshold are kept as one text, parted by bars, whereas the
    // settings hold them as separate flags and a file name.
    EXPECT_EQ(kept->sound, "onesecond|BASSO1S.WAV|below");
  }
  if (RatingsDialog* d = ShownRatings()) d->close();

  // Declined: the session runs as the window was set (alpha's defaults, manual threshold).
  form->Option1->click();
  if (Form5* dialog = form->SettingsDialog()) dialog->close();
  form->Option6->click();
  // Queued before the start, because the question is asked while Startp1Click runs.
  t.dialogs().QueueMessageAnswer(MsgResult::No);
  Session("seconda", "NICCOLO_ROSSI", [&] {
    // Clicking alpha has also put band and sound back to its defaults, so 5-7 Hz and BASSO1S.WAV
    // are gone. Had the refused offer been applied, they would be back here.
    EXPECT_EQ(settings.Protocol(), FeedbackProtocol::kAlpha);
    EXPECT_EQ(settings.LowerFrequency, 8);
    EXPECT_EQ(settings.UpperFrequency, 12);
    EXPECT_EQ(form->Protocol().ManualThreshold, 1);
    EXPECT_EQ(settings.SoundMelody, kFlagSet);
    EXPECT_EQ(settings.SoundFile, "MELODY1.WAV");
  });
  ASSERT_EQ(Offers().size(), 1u);
  // The offer names the trainee as typed this time, while the values come from the session stored
  // under the first spelling.
  EXPECT_TRUE(Offers()[0].startsWith(QString::fromUtf8("Impostazioni dell'ultima seduta di NICCOLO_ROSSI (")));
  EXPECT_TRUE(Offers()[0].contains("protocollo Theta band, banda 5-7 Hz, soglia automatica, suoni 1 secondo "
                                   "BASSO1S.WAV, suono sotto la soglia."))
      << Offers()[0].toStdString();
  if (RatingsDialog* d = ShownRatings()) d->close();

  // The declined session was alpha: the next offer is of it. Accepted, it is applied.
  form->Option2->click();
  if (Form5* dialog = form->SettingsDialog()) dialog->close();
  // The window was just set to theta, so finding alpha during the run can only come from accepting
  // the offer.
  t.dialogs().QueueMessageAnswer(MsgResult::Yes);
  Session("terza", "niccolo rossi", [&] {
    EXPECT_EQ(settings.Protocol(), FeedbackProtocol::kAlpha);
    EXPECT_TRUE(form->Option1->isChecked());
    EXPECT_EQ(settings.LowerFrequency, 8);
    EXPECT_EQ(form->Protocol().ManualThreshold, 1);
    EXPECT_TRUE(form->Option6->isChecked());
    EXPECT_EQ(settings.SoundMelody, kFlagSet);
  });
  // What counts is the latest session run, not the latest offer accepted: the declined theta
  // settings have been replaced by those of "seconda".
  ASSERT_EQ(Offers().size(), 2u);
  EXPECT_TRUE(Offers()[1].contains("protocollo Alpha band, banda 8-12 Hz, soglia manuale 1, melodia MELODY1.WAV"))
      << Offers()[1].toStdString();
}

// The opposite direction to the test above: the window stands on alpha with a manual threshold,
// and the accepted offer must change protocol, band, threshold mode and kind of sound together.
TEST_F(TraineeCourseTest, AcceptedSettingsOfAnotherProtocolAndSoundAreApplied) {
  form->Option2->click();
  if (Form5* dialog = form->SettingsDialog()) dialog->close();
  Session("prima", "Anna Bianchi", [&] {
    settings.LowerFrequency = 5;
    settings.UpperFrequency = 7;
    form->Option5->click();
    settings.SoundOneSecond = kFlagSet;
    settings.SoundMelody = 0;
    settings.SoundFile = "BASSO1S.WAV";
    settings.SoundAbove = 0;
    settings.SoundBelow = kFlagSet;
  });
  if (RatingsDialog* d = ShownRatings()) d->close();
  form->Option1->click();
  if (Form5* dialog = form->SettingsDialog()) dialog->close();
  form->Option6->click();
  t.dialogs().QueueMessageAnswer(MsgResult::Yes);
  // Small letters and a doubled space still have to lead to the same trainee.
  Session("seconda", "anna  bianchi", [&] {
    EXPECT_EQ(settings.Protocol(), FeedbackProtocol::kTheta);
    EXPECT_TRUE(form->Option2->isChecked());
    EXPECT_EQ(settings.LowerFrequency, 5);
    EXPECT_EQ(settings.UpperFrequency, 7);
    // A manual threshold of 0 goes with the automatic mode; the manual sessions of the other test
    // have 1 here.
    EXPECT_EQ(form->Protocol().ManualThreshold, 0);
    EXPECT_TRUE(form->Option5->isChecked());
    EXPECT_EQ(settings.SoundOneSecond, kFlagSet);
    EXPECT_EQ(settings.SoundMelody, 0);
    EXPECT_EQ(settings.SoundFile, "BASSO1S.WAV");
    // The index counts from 0 among the one-second sounds alone, so the melody in the same folder
    // does not shift it. File name and index must agree.
    EXPECT_EQ(settings.SoundListIndex, 1);  // ALTO1S.WAV, BASSO1S.WAV
    EXPECT_EQ(settings.SoundBelow, kFlagSet);
    EXPECT_EQ(settings.SoundAbove, 0);
  });
  EXPECT_EQ(Offers().size(), 1u);
  // Checks the page on disk as well, since settings shown in the window but not used for the
  // recording would pass the checks above.
  const std::vector<FedPage> pages = [&] {
    std::string content;
    EXPECT_TRUE(ReadWholeFile(t.root() / "DATAFILE" / "seconda.FED", content));
    FedPage page;
    EXPECT_TRUE(LoadFedPage(content, 1, page));
    return std::vector<FedPage>{page};
  }();
  EXPECT_EQ(pages[0].protocolName, "Theta Rhythm");
  EXPECT_EQ(pages[0].f1, 5);
  EXPECT_EQ(pages[0].f2, 7);
}

TEST_F(TraineeCourseTest, TheRatingsAreAskedForWhenASessionEndsAndKeptInTheRecord) {
  // A run that recorded nothing asks nothing.
  form->Text2->setText("vuota");
  form->Text3->setText("Carla Verdi");
  form->Startp1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 2; }, 60));
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring() && !form->Session().Active(); }, 30));
  ASSERT_TRUE(testing::WaitUntilDone(wiring->Registrar()));
  // A dialog that was only queued would not be visible yet. Letting the pending events run first
  // makes its absence mean something.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ShownRatings());

  Session("valutata", "Carla Verdi");
  RatingsDialog* d = nullptr;
  // The dialog comes up through the event loop some time after the stop, so it is awaited; the
  // condition also keeps the pointer it found.
  ASSERT_TRUE(QTest::qWaitFor([&] { return (d = ShownRatings()) != nullptr; }, 5000));
  EXPECT_EQ(d->File(), "valutata.FED");
  d->Concern[0]->setText("Sonno");
  d->Rating[0]->setValue(6);
  d->Concern[1]->setText("Ansia");
  d->Rating[1]->setValue(3);
  QTest::mouseClick(d->Save, Qt::LeftButton);
  // The votes are read only after the dialog has gone, when the save is behind it.
  ASSERT_TRUE(QTest::qWaitFor([&] { return ShownRatings() == nullptr; }, 5000));
  std::string error;
  EXPECT_EQ(wiring->Record()->Ratings("valutata.FED", error),
            (std::vector<std::pair<std::string, int>>{{"Sonno", 6}, {"Ansia", 3}}));
}

// The environment variable through which the parent test hands its root directory to the child
// process.
constexpr const char* kChildRoot = "VELQOR_COURSE_CHILD_ROOT";

// The child: the suite's feedback window recording "quarta" in the root it is given,
// telling when its first page is written and the second half-way, until it is killed.
TEST(KilledFeedbackSession, DISABLED_Child) {
  // Googletest passes over tests whose name starts with DISABLED_, and the parent runs this one by
  // its full name. Without the variable it has no root to work in and skips, for instance when
  // someone runs all disabled tests.
  const char* root = std::getenv(kChildRoot);
  if (!root) GTEST_SKIP();
  // Works in the parent's root instead of a new one, so the files it wrote are still there for the
  // parent after the kill.
  testing::LinkTestServices t{root, 0.01};
  auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  // Built before the callback is cleared below; in the other order the wiring would connect it
  // again.
  CourseWiring wiring(t.services());
  // Killed before its worker took the page: that registration goes with the process.
  t.services().sessionWritten = nullptr;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  form.FormLoad();
  form.Text2->setText("quarta");
  form.Text3->setText("Niccolo Rossi");
  form.Startp1Click();
  testing::RunUntil(t, [&] { return form.BlockCounter() >= 1; }, 30);
  form.RegistxClick();
  testing::RunUntil(
      t,
      [&] {
        // Being on page 2 means that page 1 is complete and written, and 20 blocks in, the second
        // page is well under way. Returning false each time keeps the session running until the
        // process is killed.
        if (form.PageNumber() == 2 && form.BlockCounter() >= 20) {
          std::printf("MIDPAGE\n");
          // Output to a pipe is buffered, so without the flush the parent might wait in vain for
          // the word.
          std::fflush(stdout);
        }
        return false;
      },
      6000);
}

TEST(KilledFeedbackSession, ASessionKilledMidPageIsInTheRecordAfterTheNextStart) {
  testing::LinkTestServices t{0.01};
  testing::WriteSetupFiles(t, 3);
  QByteArray out;
  // The helper is given the word to watch for in the child's output, so the kill falls in the
  // middle of the second page and not at a random moment.
  ASSERT_TRUE(testing::RunChildUntilKilled("KilledFeedbackSession.DISABLED_Child", kChildRoot, t.root(), "MIDPAGE",
                                           240000, out))
      << out.toStdString();

  {
    // Shows that the killed session is still unregistered, so its presence later is due to the
    // next start. The braces close this record before the wiring opens its own.
    CourseRecord before(t.root());
    std::string error;
    ASSERT_TRUE(before.Open(error)) << error;
    EXPECT_TRUE(before.Sessions(error).empty());
  }
  // The next start: the record catches up, the window recovers the run's raw EEG.
  auto sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  CourseWiring wiring(t.services());
  ASSERT_TRUE(QTest::qWaitFor([&] { return wiring.Record() != nullptr; }, 60000));
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  Form4 form(t.services(), settings, &sound);
  // Loading the form is what brings up the message about the interrupted session, checked at the
  // end.
  form.FormLoad();
  ASSERT_TRUE(testing::WaitUntilDone(wiring.Registrar()));

  std::string content, error;
  ASSERT_TRUE(ReadWholeFile(t.root() / "DATAFILE" / "quarta.FED", content));
  // Only whole pages reach the FED file: the second page, cut off midway, must not be counted.
  ASSERT_EQ(CountFedPages(content).pages, 1);
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  const std::vector<CourseSession> sessions = wiring.Record()->Sessions(error);
  ASSERT_EQ(error, "");
  ASSERT_EQ(sessions.size(), 1u);
  const CourseSession& s = sessions[0];
  EXPECT_EQ(s.file, "quarta.FED");
  EXPECT_EQ(s.trainee, "Niccolo Rossi");
  EXPECT_EQ(s.protocol, "alpha");
  ASSERT_EQ(s.pages.size(), 1u);
  EXPECT_EQ(s.pages[0].blocks, page.Blocks());
  // The registered page is a full one, which together with the page count shows that none of the
  // second page's blocks were added to it.
  EXPECT_EQ(s.pages[0].blocks, kFeedbackPageBlocks);
  double sum = 0;
  int rewarded = 0;
  bool on = false;
  // Same rule as for sessions registered at Stop: a value on the threshold keeps the state before
  // it. With threshold 3 and values 4, 3, 2, 3 the states are on, on, off, off, giving 2 / 4 =
  // 0.5.
  for (int b = 1; b <= page.Blocks(); ++b) {
    sum += page.feedbackValues[b];
    if (page.feedbackValues[b] != page.threshold) on = page.feedbackValues[b] > page.threshold;
    rewarded += on;
  }
  EXPECT_NEAR(*s.pages[0].mean, sum / page.Blocks(), 1e-4);
  EXPECT_DOUBLE_EQ(*s.pages[0].rewarded, double(rewarded) / page.Blocks());
  EXPECT_EQ(s.pages[0].threshold, page.threshold);
  // The window told what only the raw EEG kept of the second page.
  ASSERT_FALSE(t.dialogs().Shown().empty());
  // The message is looked for as the last box shown, so a box added after it during the start
  // would make this fail.
  EXPECT_TRUE(t.dialogs().Shown().back().text.startsWith("Una seduta interrotta non ha registrato nel file quarta.FED:"));
}

}  // namespace
}  // namespace velqor
