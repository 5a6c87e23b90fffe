// Sessions registered in the course record as the windows write them, against the
// simulated instrument.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QtTest/QTest>

#include "common/file_io.h"
#include "course/course_record.h"
#include "course/course_registrar.h"
#include "course/session_reading.h"
#include "eeg_window/form2.h"
#include "feedback/fed_file.h"
#include "feedback/feedback_sound.h"
#include "feedback/form4.h"
#include "longrec/cyb_file.h"
#include "longrec/form9.h"
#include "registrar_wait.h"
#include "sim_fixture.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

// Each test drives a real window whose only link to the record is the sessionWritten callback, as
// in the running program. Everything lives under the root of t, so windows, simulator and
// registrar see the same files.
class CourseWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF");
    // The simulator sits on port 3 and takes the time scale of t, so that the instrument and the
    // windows run at the same pace.
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    // An empty answer means the start had nothing to tell the user. A start that gives no answer
    // comes back as "(no answer)" and fails here too.
    ASSERT_EQ(testing::StartAndWait(registrar), "");
    t.services().sessionWritten = [this](const fs::path& file, const std::optional<TraineeSettings>& used) {
      registrar.Written(file, used);
    };
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }

  // A recorded feedback session of a few blocks, ended with Stop.
  void FeedbackSession(Form4& form, const QString& name, const QString& subject, int blocks) {
    // A failed ASSERT in this helper leaves only the helper; the test that called it goes on to
    // its own checks.
    form.Text2->setText(name);
    form.Text3->setText(subject);
    form.Startp1Click();
    // Any state other than Linking ends this wait. That the session really delivers blocks is
    // shown by the wait on BlockCounter after it.
    ASSERT_TRUE(RunUntil([&] { return form.Session().state() != RunSession::State::Linking; }, 30));
    form.RegistxClick();
    ASSERT_TRUE(RunUntil([&] { return form.BlockCounter() >= blocks; }, 60));
    form.Stopxx1Click();
    // Both the acquisition and the session must be over, because the same form is used again for
    // the next session.
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring() && !form.Session().Active(); }, 30));
  }

  // The record as another suite reads it once the registrations asked for are done,
  // without registering anything itself.
  std::vector<CourseSession> Record() {
    // Registrations run on the registrar's worker, so reading before it is done could miss a
    // session just stopped. A second CourseRecord on the same root then reads what was stored, not
    // what the registrar holds.
    EXPECT_TRUE(testing::WaitUntilDone(registrar));
    CourseRecord record(t.root());
    std::string error;
    EXPECT_TRUE(record.Open(error)) << error;
    std::vector<CourseSession> s = record.Sessions(error);
    EXPECT_EQ(error, "");
    return s;
  }

  // Declared first because sim and registrar are built from its root; members are destroyed in
  // reverse order, so it also outlives them.
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  CourseRegistrar registrar{t.root()};
  FeedbackSettings settings;
  RecordingSoundDevice sound;
};

// The pointer goes into the caller's vector and is good only as long as that vector lives. With a
// temporary vector, as for "terza.FED" below, only the test for null may use it.
const CourseSession* Find(const std::vector<CourseSession>& sessions, const std::string& file) {
  for (const CourseSession& s : sessions)
    if (s.file == file) return &s;
  return nullptr;
}

// Pages are numbered from 1 in the file but stored from 0 here, so page k ends up at index k - 1.
std::vector<FedPage> FilePages(const fs::path& file) {
  std::string content;
  std::vector<FedPage> pages;
  EXPECT_TRUE(ReadWholeFile(file, content));
  for (int k = 1; k <= CountFedPages(content).pages; ++k) {
    FedPage page;
    EXPECT_TRUE(LoadFedPage(content, k, page));
    pages.push_back(page);
  }
  return pages;
}

TEST_F(CourseWindowsTest, FeedbackSessionsInTwoSpellingsAreRegisteredAtStopWithTheirFilesValues) {
  auto form = std::make_unique<Form4>(t.services(), settings, &sound);
  form->FormLoad();
  // Accent, capitals and underscore differ between the two names, yet both sessions must end up
  // under one trainee, spelled as first met.
  FeedbackSession(*form, "prima", QString::fromUtf8("Niccolò Rossi"), 4);
  FeedbackSession(*form, "seconda", "niccolo_rossi", 6);

  const std::vector<CourseSession> sessions = Record();
  ASSERT_EQ(sessions.size(), 2u);
  for (const char* file : {"prima.FED", "seconda.FED"}) {
    SCOPED_TRACE(file);
    const CourseSession* s = Find(sessions, file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->trainee, "Niccol\xC3\xB2 Rossi");
    EXPECT_EQ(s->kind, SessionKind::Feedback);
    EXPECT_EQ(s->protocol, "alpha");
    const std::vector<FedPage> pages = FilePages(t.root() / "DATAFILE" / file);
    ASSERT_EQ(s->pages.size(), pages.size());
    for (size_t p = 0; p < pages.size(); ++p) {
      const FedPage& page = pages[p];
      // Keeps the divisions by Blocks() below from dividing by zero, and an empty page from
      // passing unnoticed.
      ASSERT_GT(page.Blocks(), 0);
      EXPECT_EQ(s->pages[p].blocks, page.Blocks());
      double sum = 0;
      int over = 0;
      bool rewarded = false;
      // The expected figures are worked out again from the file, blocks counted from 1. A value
      // equal to the threshold keeps the state of the block before it, and a page starts
      // unrewarded. With threshold 5 and values 5, 6, 5, 4 the states are off, on, on, off, so
      // over is 2 and the share 2 / 4 = 0.5.
      for (int b = 1; b <= page.Blocks(); ++b) {
        sum += page.feedbackValues[b];
        if (page.feedbackValues[b] != page.threshold) rewarded = page.feedbackValues[b] > page.threshold;
        over += rewarded;
      }
      EXPECT_NEAR(*s->pages[p].mean, sum / page.Blocks(), 1e-4);
      EXPECT_DOUBLE_EQ(*s->pages[p].rewarded, double(over) / page.Blocks());
      EXPECT_EQ(s->pages[p].threshold, page.threshold);
    }
  }

  // Written while no suite kept the record: added when the suite next starts.
  t.services().sessionWritten = nullptr;
  FeedbackSession(*form, "terza", "NICCOLO ROSSI", 3);
  // The file is on disk by now, but with the callback cleared nobody has told the registrar about
  // it.
  EXPECT_FALSE(Find(Record(), "terza.FED"));
  CourseRegistrar next(t.root());
  EXPECT_EQ(testing::StartAndWait(next), "");
  // Record() waits for the fixture's registrar, not for next, so this check also relies on next
  // having caught up by the time its start answers.
  const std::vector<CourseSession> after = Record();
  ASSERT_TRUE(Find(after, "terza.FED"));
  EXPECT_EQ(Find(after, "terza.FED")->trainee, "Niccol\xC3\xB2 Rossi");
}

TEST_F(CourseWindowsTest, ALongRecordingIsRegisteredAtStop) {
  auto form = std::make_unique<Form9>(t.services());
  form->FormLoad();
  form->Text1->setText("notte");
  form->Text2->setText("Niccolo Rossi");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->Acquiring(); }, 30));
  // Recording is switched on only once the acquisition runs; the flag is then awaited before pages
  // are counted.
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return form->flags().Recording; }, 5));
  ASSERT_TRUE(RunUntil([&] { return form->PageTick() >= 4; }, 60));
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));

  const std::vector<CourseSession> sessions = Record();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].file, "notte.CYB");
  EXPECT_EQ(sessions[0].kind, SessionKind::LongRecording);
  std::string content;
  ASSERT_TRUE(ReadWholeFile(t.root() / "DATAFILE" / "notte.CYB", content));
  const CybPageCount count = CountFilePages(content);
  // With no records in the file the comparisons below would only match zero with zero.
  ASSERT_GT(count.records, 0);
  ASSERT_EQ(sessions[0].pages.size(), 1u);
  EXPECT_EQ(sessions[0].pages[0].blocks, count.records);
  // Each record stands for two seconds, so 4 records give a duration of 8 seconds.
  EXPECT_EQ(sessions[0].durationSeconds, 2.0 * count.records);
}

TEST_F(CourseWindowsTest, AnAnalysisRecordingIsRegisteredWhenWritten) {
  auto form = std::make_unique<Form2>(t.services());
  form->FormLoad();
  form->Text2->setText("analisi");
  form->Text3->setText("Anna Bianchi");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 2; }, 30));
  form->RegistraClick();
  // Blocks were already counted before Registra was clicked. Waiting for the count to be back at 0
  // makes sure the three blocks awaited next belong to the recording.
  ASSERT_TRUE(RunUntil([&] { return form->flags().Acquiring && form->BlockCount() == 0; }, 30));
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 3; }, 30));
  form->Stopd1Click();
  // The stop is not finished when the click returns; the record is read only after the results are
  // ready.
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));

  const std::vector<CourseSession> sessions = Record();
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].file, "analisi.EGS");
  EXPECT_EQ(sessions[0].trainee, "Anna Bianchi");
  EXPECT_EQ(sessions[0].kind, SessionKind::Analysis);
  ASSERT_EQ(sessions[0].pages.size(), 1u);
  EXPECT_EQ(sessions[0].pages[0].blocks, form->BlockCount());
}

}  // namespace
}  // namespace velqor
