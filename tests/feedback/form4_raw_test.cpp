// The feedback window's raw EEG against the simulated instrument: the recorded pages'
// blocks as the instrument served them, with the .FED page's values, and the events;
// a full disk; the journals a cut-short run left, converted when the window opens.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest/QTest>
#include <cmath>
#include <functional>
#include <regex>
#include <utility>

#include "common/file_io.h"
#include "edf/edf_read.h"
#include "edf/raw_journal.h"
#include "edf_reading.h"
#include "mne_reading.h"
#include "file_size_limit.h"
#include "feedback/form4.h"
#include "feedback/form5.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

using testing::FileSizeLimit;

// A recorded block as the test saw it: the instrument's answer and the window's values.
struct ServedBlock {
  // The block's 256 sample bytes, with the two channels interleaved: byte 2 * i + c is sample i of
  // channel c, so bytes 0 and 1 are the first sample of both.
  QByteArray answer;
  float value = 0, threshold = 0;
  int16_t reward = 0;
};

// The instrument is left to each test to start, because the test of leftover journals opens the
// window without one. The window works on the fixture's own settings, so a test can change a rule
// during a run and read back what a control changed.
class Form4RawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    t.WriteRootFile("SOUNDS/MELODY1.WAV", "RIFF");
  }

  // The random source is replaced before FormLoad, so whatever the window draws from it is the
  // same in each run. The handler is connected after FormLoad and captures the fixture and the raw
  // window pointer, so the window must not outlive the fixture.
  std::unique_ptr<Form4> Load() {
    auto form = std::make_unique<Form4>(t.services(), settings, &sound);
    form->SetRandom([] { return 0.5; });
    form->FormLoad();
    // The blocks of the recorded pages, with the bytes the instrument sent for them.
    QObject::connect(form.get(), &Form4::BlockProcessed, [this, f = form.get()] {
      // Blocks processed before recording is on, or while a restart is requested, are passed over.
      // This keeps an index in `served` equal to the record number in the raw file, which the
      // comparisons below rely on.
      if (!f->flags().RecordingOn || f->Session().requests().restart) return;
      // Everything is copied inside the handler, since the window's values move on with the next
      // block. The answer is cut to 2 channels of 128 samples, one byte each.
      served.push_back({sim->LastAnswer().left(2 * 128), f->Protocol().FeedbackValues[f->BlockCounter()],
                        f->Settings().Threshold, f->Protocol().SoundWanted});
      // Called after the push, so `served.size()` already counts the current block. A change made
      // at size 3 comes after block 2 was judged and first acts on block 3.
      if (onServed) onServed(*f);
    });
    return form;
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }
  // The names typed here come back in the checks: "seduta" names the .FED and the raw file,
  // "Mario" is the patient. A failed ASSERT leaves only this helper, not the test that called it.
  void Start(Form4& form) {
    form.Text2->setText("seduta");
    form.Text3->setText("Mario");
    form.Startp1Click();
    ASSERT_TRUE(RunUntil([&] { return form.Session().state() != RunSession::State::Linking; }, 30));
  }
  // Waits for both the acquisition and the session to end, because the journal becomes the .edf at
  // the run's end. Files looked at sooner could still be in their .edf.part form.
  void Stop(Form4& form) {
    form.Stopxx1Click();
    ASSERT_TRUE(RunUntil([&] { return !form.Acquiring() && !form.Session().Active(); }, 30));
  }
  fs::path Data() const { return t.root() / "DATAFILE"; }
  // The raw files of the folder by their endings.
  std::vector<fs::path> Files(const std::string& ending) const {
    // The name must be longer than the ending and finish with it, so ".edf" does not pick up
    // "x.edf.part". The folder has to exist already, as the directory iterator throws otherwise.
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(Data())) {
      const std::string n = e.path().filename().string();
      if (n.size() > ending.size() && n.compare(n.size() - ending.size(), ending.size(), ending) == 0)
        found.push_back(e.path());
    }
    // Directory order is unspecified; sorting makes the result the same everywhere.
    std::sort(found.begin(), found.end());
    return found;
  }
  // Reads back the session's .FED, which must hold exactly one page; pages are numbered from 1.
  // The EXPECTs do not stop the test, so after a failed read the caller gets a page that was never
  // filled in.
  FedPage OnlyPage() {
    std::string content;
    FedPage page;
    EXPECT_TRUE(ReadWholeFile(Data() / "seduta.FED", content));
    EXPECT_EQ(CountFedPages(content).pages, 1);
    EXPECT_TRUE(LoadFedPage(content, 1, page));
    return page;
  }

  // Declared first and so destroyed last: the simulator, started on this root folder and time
  // scale, is gone before it.
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  // One entry for each recorded block, in the order of the raw file's records.
  std::vector<ServedBlock> served;
  std::function<void(Form4&)> onServed;  // after each recorded block
};

TEST_F(Form4RawTest, ARecordedPageKeepsTheServedBytesTheValuesAndTheEvents) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  // Two blocks go by unrecorded, so record 0 has to be the first block after Registra and not the
  // first of the run.
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 2; }, 30));
  EXPECT_TRUE(Files(".edf.part").empty()) << "nothing before Registra";
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return served.size() >= 3; }, 30));
  EXPECT_EQ(Files(".edf.part").size(), 1u) << "the journal while the run goes";
  form->Annota1Click();
  // The count is also the index of the next block. With three blocks served (0 to 2) the note
  // belongs to block 3, and its onset must be 3 s, a record lasting one second.
  const size_t noteBlock = served.size();
  // Typed while two more blocks come: the note stays on the block it was begun at.
  ASSERT_TRUE(RunUntil([&] { return served.size() >= noteBlock + 2; }, 30));
  form->Text1->setText("occhi chiusi");
  QTest::keyClick(form->Text1, Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return served.size() >= noteBlock + 4; }, 30));
  Stop(*form);

  const FedPage page = OnlyPage();
  // Stops here on a mismatch, because the loop below indexes the page by the served blocks.
  ASSERT_EQ(page.Blocks(), static_cast<int>(served.size()));
  EXPECT_TRUE(Files(".edf.part").empty()) << "the journal goes at the run's end";
  const std::vector<fs::path> edf = Files(".edf");
  ASSERT_EQ(edf.size(), 1u);
  EXPECT_TRUE(std::regex_match(edf[0].filename().string(), std::regex(R"(seduta\.FED\.20\d{6}-\d{6}\.edf)")))
      << edf[0];

  const testing::EdfRead r = testing::ReadEdf(edf[0].string());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.fileType, EDFLIB_FILETYPE_EDFPLUS);
  EXPECT_EQ(r.patient, "Mario");
  EXPECT_EQ(r.equipment, "2canali-128Hz");
  EXPECT_EQ(r.recordingAdditional, "seduta.FED");
  ASSERT_EQ(r.records, static_cast<long long>(served.size()));
  ASSERT_EQ(r.series.size(), 5u);
  const std::vector<std::string> labels{"C1", "C2", "Feedback", "Threshold", "Reward"};
  for (size_t s = 0; s < labels.size(); ++s) EXPECT_EQ(r.series[s].label, labels[s]);
  EXPECT_EQ(r.series[2].unit, "uV");
  for (size_t b = 0; b < served.size(); ++b) {
    // The instrument's bytes are unsigned with zero at 128, so a byte of 140 must read as 12.0 and
    // a byte of 0 as -128.0. The values are whole numbers, hence the exact comparison.
    for (int i = 0; i < 128; ++i)
      for (int c = 0; c < 2; ++c)
        ASSERT_EQ(r.series[c].physical[b * 128 + i], static_cast<uint8_t>(served[b].answer[2 * i + c]) - 128.0)
            << "block " << b << " sample " << i << " channel " << c + 1;
    // The page's values count from 1 and the raw file's records from 0, so block b is compared
    // with entry b + 1.
    EXPECT_NEAR(r.series[2].physical[b], page.feedbackValues[b + 1], 0.005) << b;
    EXPECT_NEAR(r.series[3].physical[b], served[b].threshold, 0.005) << b;
    EXPECT_EQ(r.series[4].physical[b], served[b].reward) << b;
  }
  std::vector<std::string> texts;
  for (const auto& a : r.annotations) texts.push_back(a.text);
  // The exact count shows that no event was written twice, and makes it valid to take the list
  // from its third text on.
  ASSERT_EQ(texts.size(), 6u);
  EXPECT_EQ(texts[0], "Recording on");
  EXPECT_EQ(texts[1].rfind("Page 1, 20", 0), 0u) << texts[1];
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 2, texts.end()),
            (std::vector<std::string>{"Protocol: alpha", "Threshold: 1", "Feedback: one block late",
                                      "Note: occhi chiusi"}));
  EXPECT_EQ(r.annotations.front().onsetSeconds, 0.0);
  EXPECT_EQ(r.annotations.back().onsetSeconds, static_cast<double>(noteBlock)) << "the note on the block it was begun at";
  // The page's wall-clock time is the file's start, to the millisecond.
  EXPECT_NEAR(testing::PageClockSeconds(texts[1]), testing::StartClockSeconds(r), 0.1);
  testing::ExpectMneReadsAsEdflib(edf[0].string(), r);
  // A failure the window tells only in a message box would otherwise go unnoticed.
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join(" | ").toStdString();
}

// With the automatic threshold, each change is told before the first block judged
// against the new threshold, where the Threshold signal changes with it.
TEST_F(Form4RawTest, AThresholdChangeIsToldAtTheBlockItFirstActsOn) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Option5->click();  // "Soglia Automatica": a new threshold every 30 blocks
  Start(*form);
  form->RegistxClick();
  // 65 blocks hold more than two spans of 30, while the check at the end asks for just one change.
  ASSERT_TRUE(RunUntil([&] { return served.size() >= 65; }, 120));
  Stop(*form);
  const testing::EdfRead r = testing::ReadEdf(Files(".edf").at(0).string());
  ASSERT_TRUE(r.ok);
  const std::vector<double>& threshold = r.series.at(3).physical;
  ASSERT_EQ(threshold.size(), served.size());
  std::vector<double> told;
  for (const auto& a : r.annotations) {
    if (a.text.rfind("Threshold: ", 0) != 0) continue;
    // "Threshold: " is 11 characters long, so "Threshold: 1" leaves "1" to convert.
    const double v = std::stod(a.text.substr(11));
    // A record lasts one second, so the onset in seconds is the record's index.
    const auto k = static_cast<size_t>(a.onsetSeconds);
    ASSERT_LT(k, threshold.size()) << a.text;
    EXPECT_NEAR(threshold[k], v, 0.005) << a.text << " at " << k;
    // The record before must still hold another threshold, or the change was told too late. A note
    // at record 0 has nothing before it to compare with.
    if (k > 0) {
      EXPECT_GT(std::abs(threshold[k - 1] - v), 0.005) << a.text << " at " << k;
    }
    told.push_back(v);
  }
  // Counts the steps in the signal itself, so a change without a note is caught too: two steps
  // call for three notes, the first threshold's included.
  size_t changes = 0;
  for (size_t k = 1; k < threshold.size(); ++k) changes += std::abs(threshold[k] - threshold[k - 1]) > 0.005;
  EXPECT_EQ(told.size(), changes + 1) << "the first threshold, then every change";
  EXPECT_GE(changes, 1u) << "the automatic threshold moved within 65 blocks";
}

// "Feedback immediato" chosen in the settings dialog before the run, then cleared after
// the third recorded block: the raw file says which block the values describe at its
// start and from the block the change acts on, as the suite's own reader reads it.
TEST_F(Form4RawTest, TheFeedbackTimingIsToldAtTheStartAndAtAChange) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  // Opens the settings dialog, which has to exist before its check box can be used.
  form->BiofeedClick();
  ASSERT_NE(form->SettingsDialog(), nullptr);
  QCheckBox* immediate = form->SettingsDialog()->Check1;
  EXPECT_EQ(immediate->text(), "Feedback immediato");
  EXPECT_FALSE(immediate->isChecked()) << "off until chosen";
  immediate->click();
  Start(*form);
  ASSERT_TRUE(form->SettingsDialog()) << "the dialog stays open while the window acquires";
  onServed = [&](Form4& f) {
    // Clicked while block 2, the third, is being handled, so block 3 is the first one the late
    // timing acts on.
    if (served.size() == 3) f.SettingsDialog()->Check1->click();
  };
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return served.size() >= 6; }, 30));
  Stop(*form);
  // Block 2 was analysed at once. Block 3, under the late timing, takes the block before it, which
  // is block 2 again, so both carry the same value.
  EXPECT_EQ(settings.ImmediateFeedback, 0);
  // The first block analysed late is the one received before it, analysed once more.
  EXPECT_EQ(served[3].value, served[2].value);

  const std::vector<fs::path> edf = Files(".edf");
  ASSERT_EQ(edf.size(), 1u);
  EdfFile file;
  EdfRecordCount count;
  std::string why;
  ASSERT_TRUE(ReadEdf(edf[0].string(), file, count, why)) << why;
  ASSERT_EQ(file.records, static_cast<long long>(served.size()));
  std::vector<std::pair<std::string, long long>> timing;
  // Onsets are in ticks here; dividing by the ticks of a record gives the record's index.
  // Comparing the whole list also shows that blocks without a change add no note.
  for (const EdfNote& n : file.notes)
    if (n.text.rfind("Feedback: ", 0) == 0) timing.emplace_back(n.text, n.onset / file.recordTicks);
  EXPECT_EQ(timing, (std::vector<std::pair<std::string, long long>>{{"Feedback: immediate", 0},
                                                                    {"Feedback: one block late", 3}}));
}

TEST_F(Form4RawTest, AFullDiskStopsTheRawFileWithOneBoxAndTheFedIsWhole) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return served.size() >= 2; }, 30));
  const fs::path journal = form->RawJournalPath();
  ASSERT_FALSE(journal.empty());
  size_t before = 0;
  {
    // The 300 bytes leave room for one more block at most, since two need 512 bytes for their
    // samples alone. The journal therefore fails while the run goes on.
    FileSizeLimit limit(fs::file_size(journal) + 300);
    before = served.size();
    ASSERT_TRUE(RunUntil([&] { return served.size() >= before + 4; }, 30));
  }
  // Two more blocks come with the limit lifted, so the checks below also cover the time when
  // writing would work again: still one box, and no further records.
  ASSERT_TRUE(RunUntil([&] { return served.size() >= before + 6; }, 30));
  Stop(*form);
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 1) << texts.join(" | ").toStdString();
  // Only the start of the message is compared; the rest of its text is left open.
  EXPECT_TRUE(texts[0].startsWith("Errore di scrittura dell'EEG grezzo " +
                                  QString::fromStdString(journal.filename().string())))
      << texts[0].toStdString();
  const FedPage page = OnlyPage();
  EXPECT_EQ(page.Blocks(), static_cast<int>(served.size())) << "the session's own file goes on";
  // The raw file keeps the blocks before the failure, made readable at the run's end.
  const std::vector<fs::path> edf = Files(".edf");
  ASSERT_EQ(edf.size(), 1u);
  const testing::EdfRead r = testing::ReadEdf(edf[0].string());
  ASSERT_TRUE(r.ok);
  // The raw file must reach at least the blocks served when the limit came into force, and end
  // before the fourth one after them.
  EXPECT_GE(r.records, static_cast<long long>(before));
  EXPECT_LT(r.records, static_cast<long long>(before + 4));
}

TEST_F(Form4RawTest, LeftoverFeedbackJournalsAreConvertedAtLoadUnlessInUse) {
  fs::create_directories(Data());
  RawJournalHeader h;
  h.subject = "Anna";
  h.sessionFile = "vecchia.FED";
  // The range 0 to 655.35 spread over 65535 digital steps gives 0.01 uV a step. A value is thus
  // off by at most 0.005 after rounding, which is the tolerance used when 4.5 is read back.
  h.values = {{"Feedback", "uV", 0.0, 655.35, -32768, 32767}};
  const std::vector<uint8_t> samples(256, 140);
  // The caller owns the writer, because its lifetime decides whether the journal counts as in use
  // when the window loads.
  auto journal = [&](const std::string& name, RawJournalWriter& w) {
    ASSERT_TRUE(w.Create(Data() / name, h));
    ASSERT_TRUE(w.AddEvent("Page 1"));
    ASSERT_TRUE(w.AddBlock(samples.data(), {4.5}));
    ASSERT_TRUE(w.AddBlock(samples.data(), {5.5}));
  };
  {
    // Both writers are destroyed at the end of this scope, which leaves their .edf.part files
    // behind with nobody holding them. `running`, below, lives on through Load.
    RawJournalWriter cut, other;
    journal("vecchia.FED.20261215-100000.edf.part", cut);
    journal("notte.CYB.20261215-230000.edf.part", other);
  }
  // Seven bytes less leave the second block incomplete, so the conversion must keep one record:
  // the first block, with its event.
  fs::resize_file(Data() / "vecchia.FED.20261215-100000.edf.part",
                  fs::file_size(Data() / "vecchia.FED.20261215-100000.edf.part") - 7);  // a kill mid-block
  RawJournalWriter running;  // another instance's run, still going
  journal("attiva.FED.20261215-110000.edf.part", running);

  // The conversion happens in FormLoad, inside this call. No run is started, so the block handler
  // never touches the simulator, which is null here.
  auto form = Load();
  EXPECT_FALSE(fs::exists(Data() / "vecchia.FED.20261215-100000.edf.part"));
  const testing::EdfRead r = testing::ReadEdf((Data() / "vecchia.FED.20261215-100000.edf").string());
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.records, 1);
  ASSERT_EQ(r.annotations.size(), 1u);
  EXPECT_EQ(r.annotations[0].text, "Page 1");
  // The sample byte 140 less the zero level of 128.
  EXPECT_EQ(r.series[0].physical[0], 12.0);
  EXPECT_NEAR(r.series[2].physical[0], 4.5, 0.005);
  EXPECT_TRUE(fs::exists(Data() / "notte.CYB.20261215-230000.edf.part")) << "the long recording window's own";
  EXPECT_TRUE(fs::exists(Data() / "attiva.FED.20261215-110000.edf.part")) << "a journal in use is left alone";
  EXPECT_FALSE(fs::exists(Data() / "attiva.FED.20261215-110000.edf"));
  // The cut run's page never reached its .FED: the box names what only the raw EEG kept.
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Una seduta interrotta non ha registrato nel file vecchia.FED:\rpagina 1: 1 blocco"
                        "\rL'EEG grezzo vecchia.FED.20261215-100000.edf li conserva, con i valori di feedback e la "
                        "soglia di ogni blocco."});
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

// With the trainer's reward rules on, the raw file holds the inhibit's value and the
// shares rewarded as signals, and tells the rules at its start and at each change.
TEST_F(Form4RawTest, TheRewardRulesAreToldAndTheInhibitsRecorded) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  settings.Reward.targetShareOn = true;
  settings.Reward.targetShare = 0.5f;
  settings.Reward.shareWindowSeconds = 5;
  // A reference into the shared settings, so the assignment made during the run reaches the window
  // directly.
  InhibitSetting& theta = settings.Reward.inhibits[0];
  theta.on = true;
  theta.lower = 4;
  theta.upper = 8;
  theta.threshold = 20;
  auto form = Load();
  std::vector<float> inhibit;
  std::vector<int> rewarded;
  std::vector<double> pageShare;
  // Fills the three lists in step with `served`, one entry a block. The share is turned into a
  // percentage, as the signal holds it.
  onServed = [&](Form4& f) {
    inhibit.push_back(f.Protocol().Reward.inhibits[0].value);
    rewarded.push_back(f.Protocol().Reward.Rewarded);
    pageShare.push_back(f.Protocol().Reward.PageShare() * 100.0);
    // Four blocks, 0 to 3, have been judged against 20 by now; block 4 is the first judged against
    // 25, which is where the last note is expected.
    if (inhibit.size() == 4) theta.threshold = 25;
  };
  Start(*form);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return served.size() >= 8; }, 30));
  Stop(*form);

  const std::vector<fs::path> edf = Files(".edf");
  ASSERT_EQ(edf.size(), 1u);
  const testing::EdfRead r = testing::ReadEdf(edf[0].string());
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.records, static_cast<long long>(served.size()));
  // Two EEG channels, the three usual signals, one inhibit and two shares. The second inhibit is
  // off and has no signal, although the notes do mention it.
  ASSERT_EQ(r.series.size(), 8u);
  const std::vector<std::string> labels{"C1",    "C2",        "Feedback",  "Threshold",
                                        "Reward", "Inhibit 1", "Share page", "Share 30 s"};
  for (size_t s = 0; s < labels.size(); ++s) EXPECT_EQ(r.series[s].label, labels[s]);
  for (size_t b = 0; b < served.size(); ++b) {
    EXPECT_EQ(r.series[4].physical[b], rewarded[b]) << b;
    EXPECT_NEAR(r.series[5].physical[b], inhibit[b], 0.005) << b;
    EXPECT_NEAR(r.series[6].physical[b], pageShare[b], 0.005) << b;
    // Checked one way only: a value at or above the inhibit's threshold must bar the reward, while
    // a lower one promises nothing. A value of 22 bars it in block 3 but not in block 4, where the
    // threshold is 25.
    if (inhibit[b] >= (b < 4 ? 20.0f : 25.0f)) {
      EXPECT_EQ(rewarded[b], 0) << b;
    }
  }
  std::vector<std::pair<std::string, double>> told;
  for (const auto& a : r.annotations)
    if (a.text.rfind("Threshold mode", 0) == 0 || a.text.rfind("Inhibit", 0) == 0)
      told.emplace_back(a.text, a.onsetSeconds);
  // The whole list is compared, so at the change only the inhibit that moved is told again and the
  // other rules are not repeated.
  EXPECT_EQ(told, (std::vector<std::pair<std::string, double>>{
                      {"Threshold mode: target share 50 %, window 5 s", 0.0},
                      {"Inhibit 1: 4-8 Hz, threshold 20", 0.0},
                      {"Inhibit 2: off", 0.0},
                      {"Inhibit 1: 4-8 Hz, threshold 25", 4.0}}));
}

}  // namespace
}  // namespace velqor
