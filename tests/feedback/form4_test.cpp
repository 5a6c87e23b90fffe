/*
 * Drives the feedback window through its own click handlers and widgets, with a simulated
 * instrument in place of the real one, a sound device that logs its calls, and dialogs whose
 * answers are queued beforehand. The fixture's Load builds the window and hooks BlockProcessed, so
 * that every processed block leaves a snapshot in `blocks` and then runs the test's own `onBlock`
 * hook. Tests start the simulator before pressing Start, wait with RunUntil while the event loop
 * works, then compare snapshots, sound log, drawn items and the .FED pages on disk. The window and
 * the test share one settings object, so a write to it in mid-run reaches the next blocks. One
 * helper also replays the received blocks through the command line tool and expects equal results.
 */
#include "feedback/form4.h"

#include "feedback/feedback_sound.h"
#include "feedback/trainee_display.h"
#include "liveout/live_out.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <fstream>

#include "common/dates.h"
#include "common/file_io.h"
#include "common/number_text.h"
#include "device/installation_record.h"
#include "osc_listener.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"
#include "ui/drawing_surface.h"
#include "ui/palette_color.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;
using Log = std::vector<RecordingSoundDevice::Entry>;

QColor Pal(int n) { return PaletteQColor(n); }

// Looks through everything the surface has recorded, not just the last drawing. Coordinates are
// compared with a tolerance because callers derive them, as in 199 - 2000 / 51, while the
// operation and the colour must match exactly. A point is looked up with the same position for
// both ends.
bool HasItem(const DrawingSurface* box, DrawItem::Op op, QPointF a, QPointF b, const QColor& color) {
  for (const DrawItem& i : box->Items())
    if (i.op == op && i.color == color && std::abs(i.a.x() - a.x()) < 1e-9 && std::abs(i.a.y() - a.y()) < 1e-9 &&
        std::abs(i.b.x() - b.x()) < 1e-9 && std::abs(i.b.y() - b.y()) < 1e-9)
      return true;
  return false;
}

// What the window computed at one block.
struct BlockSnapshot {
  int block = 0;
  float value = 0, threshold = 0;
  // The verdict of the threshold alone: an inhibit can hold the reward back while this is still 1.
  int16_t wanted = 0;
  FixedDecimal synchrony;
  // Length of the sound log when the block was processed, so a test can cut the log to what had
  // been asked of the device by then.
  size_t logSize = 0;
  float f1 = 0, f2 = 0;
  float bandMean = 0;  // the mean of both channels' spectrum lines f1..f2, worked out here
};

// The band protocols' value by its definition: both channels' spectrum lines f1..f2
// added, divided by the lines' count, cut to two decimals.
float BandMeanOf(const FeedbackBlockState& analysis, float f1, float f2) {
  // The divisor counts the lines of one channel, so the two channels are added and not averaged:
  // with 8 to 12 Hz and 0.5 on every line of both, the sum is 5, the count is 5 and the result is
  // 1.
  double sum = 0;
  for (int k = static_cast<int>(f1); k <= static_cast<int>(f2); ++k)
    sum += analysis.BlockSpectrum[1][k].ToDouble() + analysis.BlockSpectrum[2][k].ToDouble();
  // The cut is a floor, not a rounding: a sum of 12.349 over five lines is 2.4698 and gives 2.46.
  return static_cast<float>(std::floor(sum / (f2 - f1 + 1) * 100) / 100);
}

// Holds all that the window points to. The window itself is a local of the test body, so it is
// destroyed before the services, the settings and the sound device kept here. Each test gets a new
// fixture, but a test that calls Load twice keeps the `blocks` of the first window unless it
// clears them.
class Form4Test : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteSetupFiles(t, 3);
    fs::create_directories(t.root() / "SOUNDS");
    // Four bytes are not playable audio. The tests read file names and calls from the device's log
    // and never listen to a sound.
    for (const char* name : {"MELODY1.WAV", "MELODY2.WAV", "PIANOS.WAV", "FLUTES.WAV"})
      t.WriteRootFile(std::string("SOUNDS/") + name, "RIFF");
  }

  std::unique_ptr<Form4> Load() {
    auto form = std::make_unique<Form4>(t.services(), settings, &sound);
    // The window asks this function at the time it needs a number, so a test can change `r` in the
    // middle of a run and steer the next choice.
    form->SetRandom([this] { return r; });
    form->FormLoad();
    // The block counter is the index into the value arrays, so value and synchrony belong to the
    // block just finished. Threshold and band are copied too, because a test may change them
    // before it looks at the snapshot.
    QObject::connect(form.get(), &Form4::BlockProcessed, [this, f = form.get()] {
      BlockSnapshot s;
      s.block = f->BlockCounter();
      s.value = f->Protocol().FeedbackValues[s.block];
      s.threshold = f->Settings().Threshold;
      s.wanted = f->Protocol().SoundWanted;
      s.synchrony = f->Analysis().SynchronyValues[s.block];
      s.logSize = sound.log.size();
      s.f1 = f->Settings().LowerFrequency;
      s.f2 = f->Settings().UpperFrequency;
      s.bandMean = BandMeanOf(f->Analysis(), s.f1, s.f2);
      // Pushed before the hook runs, so `blocks.back()` is already the current block inside
      // `onBlock`.
      blocks.push_back(s);
      if (onBlock) onBlock(*f);
    });
    return form;
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }

  fs::path DataFile(const std::string& name) const { return t.root() / "DATAFILE" / name; }

  // Types the names and presses Start against the simulated instrument.
  // Waits until the link is set up (or has failed), as a user sees the run begin.
  void Start(Form4& form, const QString& name = "seduta", const QString& subject = "Mario") {
    form.Text2->setText(name);
    form.Text3->setText(subject);
    form.Startp1Click();
    // The result is not returned: a failed link also leaves the Linking state. A test that needs
    // the run must check `flags().Running` or wait for blocks itself.
    RunUntil([&] { return form.Session().state() != RunSession::State::Linking; }, 30);
  }
  // The acquisition has ended and no block is due.
  bool WaitIdle(Form4& form) {
    return RunUntil([&] { return !form.Acquiring() && !form.Session().Active(); }, 30);
  }
  // No block is processed for a while.
  void ExpectNoMoreBlocks(Form4& form) {
    const size_t seen = blocks.size();
    // The wait keeps the event loop turning, so a timer left over from the run would fire here and
    // add a snapshot.
    QTest::qWait(100);
    EXPECT_EQ(blocks.size(), seen);
    EXPECT_FALSE(form.Session().Active());
  }
  std::vector<FedPage> Pages(const std::string& file) {
    std::string content;
    std::vector<FedPage> pages;
    // A file that can't be read yet gives an empty list and no failure, which lets a test poll for
    // the moment a page appears. Pages are numbered from 1.
    if (!ReadWholeFile(DataFile(file), content)) return pages;
    const int n = CountFedPages(content).pages;
    for (int k = 1; k <= n; ++k) {
      FedPage page;
      EXPECT_TRUE(LoadFedPage(content, k, page));
      pages.push_back(page);
    }
    return pages;
  }
  std::string Sounds(const std::string& name) const { return (t.root() / "SOUNDS" / name).string(); }
  void ToolFindsTheWindowsValues(bool immediate, bool rewardRules = false);

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  // Shared with the window by reference: the window's changes, such as SoundLoaded, are read here,
  // and a Threshold written here is used by the blocks that follow.
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  double r = 0.5;
  std::vector<BlockSnapshot> blocks;
  // Runs inside the BlockProcessed signal, while the window is still handling that block. Clicks
  // made from here therefore arrive before the block has ended, which the tests of button order
  // rely on.
  std::function<void(Form4&)> onBlock;
};

TEST_F(Form4Test, StartChecksTheNamesInOrder) {
  FedPage page;
  page.subject = "Mario";
  page.protocolName = "Alpha Rhythm";
  // Index 0 of these arrays is unused, so a length of 3 makes a page of two blocks. Both arrays
  // get the same length.
  page.feedbackValues.assign(3, 1.0f);
  page.synchronyValues.assign(3, FixedDecimal());
  std::ofstream(DataFile("ABC.FED"), std::ios::binary) << FedPageText(page);  // whole: a damaged one asks otherwise
  struct Case { QString name, subject; MsgResult answer; QStringList messages; };
  const QString exists = "Questo nome di file esiste gia'. Se non viene cambiato \ri nuovi dati saranno aggiunti in questo file.";
  // The rows pin the order of the checks. "abc" finds ABC.FED, so letter case and the missing
  // extension make no difference, and Cancel ends the attempt with no question about the subject.
  // With Ok the same file leads on to the empty subject. A path out of the data folder is refused
  // even when a subject is given.
  const Case cases[] = {
      {"", "", MsgResult::Ok, {"Scrivere il nome del file!"}},
      {"abc", "", MsgResult::Cancel, {exists}},
      {"ABC.FED", "", MsgResult::Ok, {exists, "Scrivere nome del soggetto!"}},
      {"nuovo", "", MsgResult::Ok, {"Scrivere nome del soggetto!"}},
      {"../fuori", "Mario", MsgResult::Ok, {"Nome di file non valido!\rScrivere solo un nome, senza cartelle."}},
  };
  auto form = Load();
  EXPECT_EQ(form->windowTitle(), "Velquor  - EEG Biofeedback");
  for (const Case& c : cases) {
    t.dialogs().ClearLog();
    t.dialogs().QueueMessageAnswer(c.answer);
    form->Text2->setText(c.name);
    form->Text3->setText(c.subject);
    form->Startp1Click();
    EXPECT_EQ(t.dialogs().MessageTexts(), c.messages) << c.name.toStdString();
    EXPECT_FALSE(form->flags().Running);
  }
  // The refused starts must not touch the sound device, not even with the Close that a real start
  // begins with.
  EXPECT_TRUE(sound.log.empty());
}

TEST_F(Form4Test, LayoutAndScalesAreDrawnAtTheirPlaces) {
  auto form = Load();
  const DrawingSurface& w = form->Surface();
  EXPECT_TRUE(w.PrintedAt("Tempo", 170, 82));
  EXPECT_TRUE(w.PrintedAt("0.25", 115.5, 82));
  EXPECT_TRUE(w.PrintedAt(" 10 ", 915, 793));
  EXPECT_TRUE(w.PrintedAt("Registrazione Disattiva", 948, 415));
  EXPECT_TRUE(w.PrintedAt("Soglia feedback= 1 uV", 948, 440));
  EXPECT_EQ(form->Label1->text(), "F1= 8Hz    F2= 12Hz");
  EXPECT_TRUE(form->Picture(8)->PrintedAt("Hz", 2, 6));
  EXPECT_TRUE(HasItem(form->Picture(1), DrawItem::Op::Line, {1, 128}, {258, 128}, Pal(2)));
  EXPECT_TRUE(HasItem(form->Picture(6), DrawItem::Op::Line, {595, 33.33}, {600, 33.33}, Pal(1)));
  struct Case { int scale; double step; QStringList first; };
  // The full width of 200 units stands for the chosen scale, so a tick step is 200 × label step /
  // scale: 200 × 5 / 50 = 20, 200 × 10 / 51 ≈ 39.2 and 200 × 20 / 101 ≈ 39.6. The rows 50 and 51
  // sit on both sides of the change from labels every 5 to labels every 10.
  const Case cases[] = {{50, 20, {" 0 ", " 5 ", " 10 "}}, {51, 2000.0 / 51, {" 0 ", " 10 ", " 20 "}},
                        {101, 4000.0 / 101, {" 0 ", " 20 ", " 40 "}}};
  for (const Case& c : cases) {
    form->HScroll1->setValue(c.scale);
    EXPECT_EQ(form->Label2->text(), "Scala EEG " + QString::number(c.scale) + " microvolts");
    EXPECT_EQ(form->Picture(10)->Texts().mid(0, 3), c.first) << c.scale;
    // The two scales mirror each other: picture 10 counts leftwards from 199, picture 11
    // rightwards from 0.
    EXPECT_TRUE(HasItem(form->Picture(10), DrawItem::Op::Line, {199 - c.step, 0}, {199 - c.step, 5}, Pal(1)));
    EXPECT_TRUE(HasItem(form->Picture(11), DrawItem::Op::Line, {c.step, 0}, {c.step, 5}, Pal(1)));
  }
}

// One long session in which each stage builds on the one before: sound at every block, changes
// from the settings dialog, recording with a note, then reading the file back, turning its pages,
// printing and closing. Moving a stage changes what the later ones find, for example the number of
// pages in the file or the last entries of the sound log.
TEST_F(Form4Test, SessionDrivesTheSoundRecordsAndReadsBack) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text2->setText("seduta");
  form->Text3->setText("Mario");
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  EXPECT_FALSE(form->Option1->isEnabled());
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 3; }, 30));

  // The simulated alpha is above the threshold of 1 at every block, so the sound is
  // wanted at every block (Alpha: the melody): the first loads the melody and plays it,
  // each later one plays on.
  {
    const std::string melody = Sounds("MELODY1.WAV");
    // The expected log grows with the blocks: 3 entries after block 1, then 2 more for each later
    // block, so 7 after block 3. A single Close at the start shows that the melody is not reloaded
    // in between.
    Log expected = {{"", "Close"}, {melody, "Open"}, {melody, "Play"}};
    for (const BlockSnapshot& b : blocks) {
      SCOPED_TRACE(b.block);
      EXPECT_GT(b.value, 1.0f);
      EXPECT_EQ(b.threshold, 1.0f);
      EXPECT_EQ(b.wanted, 1);
      if (b.block > 1) expected.insert(expected.end(), {{melody, "Open"}, {melody, "Play"}});
      EXPECT_EQ(Log(sound.log.begin(), sound.log.begin() + b.logSize), expected);
    }
  }
  EXPECT_EQ(settings.SoundLoaded, 1);
  // The melody has played to its end while still wanted: it starts again at once from its
  // start, not at the next block.
  const size_t atEnd = sound.log.size();
  // The log is compared straight after this call with no turn of the event loop, so the restart
  // has to happen inside the notification itself.
  sound.EmitDone();
  EXPECT_EQ(Log(sound.log.begin() + atEnd, sound.log.end()),
            (Log{{Sounds("MELODY1.WAV"), "Close"}, {Sounds("MELODY1.WAV"), "Open"}, {Sounds("MELODY1.WAV"), "Play"}}));
  EXPECT_EQ(settings.SoundLoaded, 1);
  EXPECT_EQ(form->SoundState->text(), "Suono: in riproduzione");
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori numerici max", 5, 15));
  EXPECT_TRUE(form->Picture(7)->PrintedAt(" Disturbo a 50 Hz ", 40, 4));

  // One-second sounds chosen in the dialog: a variant at every wanted block from the next one.
  form->BiofeedClick();
  ASSERT_NE(form->SettingsDialog(), nullptr);
  form->SettingsDialog()->Option1->click();
  EXPECT_EQ(settings.SoundOneSecond, kFlagSet);
  settings.Threshold = 0;  // every value is above: the sound is wanted at every block
  settings.SoundFile = "pianos.wav";
  // A number close to 1 selects the variant PX7, so the file name expected below is fixed.
  r = 0.99;
  const size_t before = sound.log.size();
  const int at = form->BlockCounter();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= at + 2; }, 30));
  // Three entries are copied, which is why two more blocks are awaited first. The entry at index 0
  // is not compared.
  const Log tail(sound.log.begin() + before, sound.log.begin() + before + 3);
  EXPECT_EQ(tail[1], (RecordingSoundDevice::Entry{Sounds("PX7.WAV"), "Open"}));
  EXPECT_EQ(tail[2], (RecordingSoundDevice::Entry{Sounds("PX7.WAV"), "Play"}));
  EXPECT_EQ(form->SoundPlaying(), 1);

  // The band and the side changed in the dialog act at the next block.
  auto* dialog = form->SettingsDialog();
  // The frequency lists run downwards from 32 Hz, so a frequency's row is 32 minus it: 9 Hz is row
  // 23 and 11 Hz is row 21. Setting the current row does not emit itemClicked, so the signal is
  // emitted by hand to reach the dialog's handler.
  dialog->List1->setCurrentRow(32 - 9);
  emit dialog->List1->itemClicked(dialog->List1->currentItem());
  dialog->List2->setCurrentRow(32 - 11);
  emit dialog->List2->itemClicked(dialog->List2->currentItem());
  dialog->Option5->click();
  // Index of the next log entry to come. With the threshold at 0 and the sound now wanted below
  // it, the first thing the next block asks of the device must be a Pause.
  const size_t mark = sound.log.size();
  const int at2 = form->BlockCounter();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= at2 + 1; }, 30));
  EXPECT_EQ(blocks.back().f1, 9.0f);
  EXPECT_EQ(blocks.back().f2, 11.0f);
  EXPECT_EQ(sound.log.at(mark).word, "Pause") << "a value above the threshold, sound below it";
  EXPECT_EQ(form->SoundPlaying(), 0);
  // Every value so far is the mean of its band: 8..12 Hz, then 9..11 Hz from the dialog.
  for (const BlockSnapshot& b : blocks) EXPECT_NEAR(b.value, b.bandMean, 0.0101) << b.block;

  // Registra restarts the page with recording on; a note, then Stop writes the page.
  form->RegistxClick();
  // Waits for exactly 1, not for at least 1: the counter is already past 3 from the unrecorded
  // page, and its return to 1 shows that the page has restarted.
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() == 1; }, 30));
  EXPECT_TRUE(form->Surface().PrintedAt("Registrazione Attiva ", 948, 415));
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 4; }, 30));
  form->Annota1Click();
  EXPECT_EQ(form->Label3->text(), "Scrivere poi premere Invio");
  form->Text1->setText("occhi chiusi");
  // Return is what commits the note; the box is then disabled until a note is asked for again.
  QTest::keyClick(form->Text1, Qt::Key_Return);
  EXPECT_FALSE(form->Text1->isEnabled());
  // Closing is refused while a run is on: the window only shows the message, and the run goes on
  // until Stop.
  form->EndxbutClick();
  EXPECT_EQ(t.dialogs().MessageTexts().last(), "Prima premere Stop!");
  form->Stopxx1Click();
  // The stop request stays set after it has been carried out, so the condition pairs it with the
  // session no longer being active. The block count is read after that, when it can't grow any
  // more.
  ASSERT_TRUE(RunUntil([&] { return form->Session().requests().stop && !form->Session().Active(); }, 30));
  const int n = form->BlockCounter();
  // The file name is taken from the log itself, so this pins the order Stop then Close, both on
  // the same file, whichever sound was last in use.
  EXPECT_EQ(Log(sound.log.end() - 2, sound.log.end()),
            (Log{{sound.log.back().file, "Stop"}, {sound.log.back().file, "Close"}}));
  // Blocks are stored from index 1, so the values of the page are the elements 1 to n.
  std::vector<float> values(form->Protocol().FeedbackValues.begin() + 1, form->Protocol().FeedbackValues.begin() + n + 1);

  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("seduta.FED"), content));
  EXPECT_EQ(CountFedPages(content).pages, 1);
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  EXPECT_EQ(page.subject, "Mario");
  EXPECT_EQ(page.protocolName, "Alpha Rhythm");
  EXPECT_EQ(page.Blocks(), n);
  EXPECT_EQ(std::vector<float>(page.feedbackValues.begin() + 1, page.feedbackValues.end()), values);
  ASSERT_EQ(page.notes.size(), 1u);
  EXPECT_EQ(page.notes[0].text, "occhi chiusi");
  // A lower bound, because the run was still going while the note was typed and more blocks may
  // have passed since the fourth.
  EXPECT_GE(page.notes[0].position, 4);

  QDir().mkpath(VELQOR_ARTIFACTS);
  form->grab().save(QString(VELQOR_ARTIFACTS) + "/form4-after-session.png");

  // Two more pages appended by hand; the file is read back page by page.
  FedPage second = page;
  second.threshold = 7;
  second.notes = {{5, "seconda"}};
  ASSERT_TRUE(AppendToFile(DataFile("seduta.FED"), FedPageText(second) + FedPageText(second)));
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(DataFile("seduta.FED").string()));
  form->OpenfilClick();
  // The label's spacing differs between opening a file ("1  of  3") and turning a page ("2 of
  // 3"), and both texts are compared exactly.
  EXPECT_EQ(form->Label3->text(), "Page= 1  of  3");
  EXPECT_EQ(form->Text2->text(), "seduta.FED");
  EXPECT_TRUE(form->Picture(6)->PrintedAt("Alpha Rhythm  Valore medio=", 2, 2) ||
              form->Picture(6)->Texts().last().startsWith("Alpha Rhythm  Valore medio="));
  form->PavantiClick();
  EXPECT_EQ(form->Label3->text(), "Page= 2 of  3");
  EXPECT_EQ(settings.Threshold, 7.0f);
  ASSERT_EQ(form->Notes().size(), 1u);
  EXPECT_EQ(form->Notes()[0].text, "seconda");
  // Goes on to page 3, the last. The next press must show the message and stay there.
  form->PavantiClick();
  t.dialogs().ClearLog();
  form->PavantiClick();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Non ci sono altre pagine!"});
  EXPECT_EQ(form->CurrentPage(), 3);
  // Three steps back from page 3 go to 2, to 1, and then stay at 1, since there is no page 0.
  form->PdietroClick();
  form->PdietroClick();
  form->PdietroClick();
  EXPECT_EQ(form->CurrentPage(), 1);
  form->NotexClick();
  EXPECT_EQ(form->Text1->text(), "occhi chiusi");
  // The note is marked on picture 5 by a short line whose x is the note's block number.
  EXPECT_TRUE(HasItem(form->Picture(5), DrawItem::Op::Line, {double(page.notes[0].position), 0},
                      {double(page.notes[0].position), 10}, Pal(12)));

  t.dialogs().ClearLog();
  // With the answer Cancel, printing ends at its first box, so exactly one box is shown.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form->PrintexClick();
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  EXPECT_EQ(t.dialogs().Shown()[0].title, "Printing");
  form->VolumexClick();
  ASSERT_EQ(t.launcher().started.size(), 1u);
  EXPECT_TRUE(t.launcher().started[0].arguments.isEmpty());
  sound.log.clear();
  form->EndxbutClick();
  EXPECT_FALSE(form->isVisible());
  // Closing the window must release the sound with one Close and nothing else. The file name is
  // copied from the log, and the test for an empty log keeps the index valid when nothing was
  // written.
  EXPECT_EQ(sound.log, (Log{{sound.log.empty() ? "" : sound.log[0].file, "Close"}}));
}

TEST_F(Form4Test, AnAccentedNameIsTheFileNameTheSystemShowsAndReadsBack) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form, "Città", "Niccolò");
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 2; }, 30));
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
  // The name on disk is UTF-8, where "à" takes the two bytes C3 A0. The text inside the pages uses
  // one byte per character instead, so the two must not be compared with each other directly.
  const fs::path written = DataFile("Citt\xC3\xA0.FED");  // as every other program spells "Città"
  ASSERT_TRUE(fs::exists(written));
  // Beside it only the run's raw EEG, named after it.
  std::vector<std::string> others;
  for (const auto& e : fs::directory_iterator(t.root() / "DATAFILE"))
    if (e.path() != written) others.push_back(e.path().filename().string());
  ASSERT_EQ(others.size(), 1u);
  // A search limited to position 0 is a test for the prefix: the raw EEG file carries the whole
  // page file name, extension included, and ends in .edf.
  EXPECT_EQ(others[0].rfind("Citt\xC3\xA0.FED.", 0), 0u) << others[0];
  EXPECT_EQ(others[0].substr(others[0].size() - 4), ".edf") << others[0];

  // Chosen in the file dialog by the name the system shows, it is read back.
  t.dialogs().QueueOpenFileAnswer(QDir(QString::fromStdString((t.root() / "DATAFILE").string())).filePath("Città.FED"));
  form->OpenfilClick();
  EXPECT_EQ(form->Text2->text(), "Città.FED");
  EXPECT_EQ(form->Text3->text(), "Niccolò");
  EXPECT_EQ(form->Label3->text(), QString("Page= 1  of  1"));
}

// A page read from a file is drawn, labelled and summed by the protocol its stored name
// gives: Beta at 3.33 although it was drawn at 2 live, Syncro at 2 without a unit, a
// name no protocol has as a band page; Alpha and Theta show the mean of their maxima.
TEST_F(Form4Test, APageFromAFileIsDrawnAndSummedByItsProtocol) {
  struct Case {
    std::string name;
    // For the band protocols u is 3.33, so a threshold of 10 is at 200 - 33.3 = 166.7, drawn at
    // 167. For Syncro u is 2, which gives 180.
    int thresholdY;  // 200 − u × 10, rounded
    bool ticksEvery20;
    QString thresholdText, summary;
  };
  const Case cases[] = {
      {"Alpha Rhythm", 167, false, "Soglia feedback= 10 uV", "Alpha Rhythm  Valore medio= 5 uV"},
      {"Theta Rhythm", 167, false, "Soglia feedback= 10 uV", "Theta Rhythm  Valore medio= 2.5 uV"},
      {"Beta band", 167, false, "Soglia feedback= 10 uV", "Beta band  Valore medio= 1.5 uV"},
      {"Syncro EEG", 180, true, "Soglia feedback= 10 ", "Syncro EEG  Valore medio= 1.5 uV"},
      {"Free band", 167, false, "Soglia feedback= 10 uV", "Free band  Valore medio= 1.5 uV"},
  };
  auto form = Load();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FedPage page = NewFeedbackPage();
    page.subject = "Anna";
    page.protocolName = c.name;
    page.f1 = 8;
    page.f2 = 12;
    page.threshold = 10;
    // A low flat floor on both channels with a few peaks above it, so the maxima are known: Alpha
    // gives (6 + 4) / 2 = 5 and Theta (2 + 3) / 2 = 2.5. The other protocols show the mean of the
    // block values, 1.5, and must ignore these peaks.
    for (int ch : {1, 2})
      for (int k = 1; k <= 32; ++k) page.meanSpectrum[ch][k] = 0.5f;
    page.meanSpectrum[1][10] = 6;  // alpha maxima 6 and 4
    page.meanSpectrum[2][9] = 4;
    page.meanSpectrum[1][5] = 2;  // theta maxima 2 and 3
    page.meanSpectrum[2][6] = 3;
    page.feedbackValues.assign(5, 1.5f);
    page.synchronyValues.assign(5, FixedDecimal());
    page.notes = {{2, "Note: "}};
    // The case's index in the table gives every case its own file. In a shared file the new page
    // would be appended, and opening shows the first page, which would be that of an earlier case.
    const fs::path file = DataFile("P" + std::to_string(&c - cases) + ".FED");
    ASSERT_TRUE(AppendToFile(file, FedPageText(page)));
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString(file.string()));
    form->OpenfilClick();
    EXPECT_TRUE(HasItem(form->Picture(6), DrawItem::Op::Point, {0, double(c.thresholdY)}, {0, double(c.thresholdY)}, Pal(1)));
    EXPECT_EQ(HasItem(form->Picture(6), DrawItem::Op::Line, {595, 20}, {600, 20}, Pal(1)), c.ticksEvery20);
    EXPECT_TRUE(form->Surface().PrintedAt(c.thresholdText, 948, 440));
    EXPECT_TRUE(form->Picture(6)->PrintedAt(c.summary, 2, 2)) << form->Picture(6)->Texts().join("|").toStdString();
  }
}

TEST_F(Form4Test, ASessionAfterReadingAFileIsDatedTodayAndAppendedToTheExistingName) {
  // An old page on file; reading it makes its date the window's.
  FedPage old = NewFeedbackPage();
  old.subject = "Niccol\xF2";  // "Niccolò" as the files hold it
  old.date = "01/01/2000";
  old.protocolName = "Alpha Rhythm";
  old.feedbackValues.assign(3, 1.0f);
  old.synchronyValues.assign(3, FixedDecimal());
  old.notes = {{2, "Note: "}};
  ASSERT_TRUE(AppendToFile(DataFile("ABC.FED"), FedPageText(old)));
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(DataFile("ABC.FED").string()));
  form->OpenfilClick();
  ASSERT_EQ(form->SessionDate(), "01/01/2000");
  EXPECT_EQ(form->Text3->text(), "Niccolò");

  // Typed in lower case on purpose: the start must find ABC.FED and append to it. A second file
  // spelled "abc" would show up in the folder listing below.
  form->Text2->setText("abc");
  t.dialogs().ClearLog();
  t.dialogs().QueueMessageAnswer(MsgResult::Ok);  // the name exists: the pages go into that file
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 2; }, 30));
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->Session().requests().stop && !form->Session().Active(); }, 30));

  // Beside ABC.FED only the run's raw EEG, named after it.
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(t.root() / "DATAFILE")) names.push_back(e.path().filename().string());
  // The sorted order is known in advance, because a name that is a prefix of another sorts before
  // it: "ABC.FED" comes first and the .edf file second.
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), 2u) << "no second file beside ABC.FED";
  EXPECT_EQ(names[0], "ABC.FED");
  EXPECT_EQ(names[1].rfind("ABC.FED.", 0), 0u) << names[1];
  EXPECT_EQ(names[1].substr(names[1].size() - 4), ".edf") << names[1];
  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("ABC.FED"), content));
  ASSERT_EQ(CountFedPages(content).pages, 2);
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 2, page));
  // The window took over 01/01/2000 when it read the old page; a new session must set its own date
  // again before the page is written.
  EXPECT_EQ(page.date, TodayDate());
  EXPECT_EQ(page.subject, "Niccol\xF2") << "one byte per character, as the files have always held it";

  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(DataFile("ABC.FED").string()));
  form->OpenfilClick();
  form->PavantiClick();
  EXPECT_EQ(form->CurrentPage(), 2);
  EXPECT_EQ(form->SessionDate(), QString::fromStdString(TodayDate()));
}

TEST_F(Form4Test, EveryBlockGoesToOtherProgramsAndToTheTraineeDisplay) {
  testing::OscListener listener;
  LiveOut out(listener.Target());
  // The services keep a pointer to this local object. It is declared before the window, so it
  // outlives it, and the list is emptied at the end of the test.
  t.services().outputs = {&out};
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();

  auto* button = form->findChild<QPushButton*>("SchermoAllievo");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Schermo allievo");
  ASSERT_NE(button->menu(), nullptr);
  ASSERT_GE(button->menu()->actions().size(), 2) << "a window, or the whole of a screen";
  button->menu()->actions().at(0)->trigger();
  // A guarded pointer turns null when the display is destroyed. The last check of the test waits
  // for exactly that, since closing the window need not delete the display at once.
  QPointer<TraineeDisplay> display = form->findChild<TraineeDisplay*>("TraineeDisplay");
  ASSERT_TRUE(display);
  EXPECT_TRUE(display->isVisible());
  EXPECT_FALSE(display->Animating()) << "no run yet";

  std::vector<TraineeDisplay::State> shown;
  int animating = 0;
  // The display's state is read inside the block's signal, so the comparison further down requires
  // the display to have been updated before the signal was sent.
  onBlock = [&](Form4&) {
    shown.push_back(display->state());
    animating += display->Animating();
    listener.Drain();  // keeps the socket's buffer from filling
  };
  form->Text2->setText("allievo");
  form->Text3->setText("Luca");
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 120; }, 200));
  QDir().mkpath(VELQOR_ARTIFACTS);
  display->grab().save(QString(VELQOR_ARTIFACTS) + "/trainee-display.png");
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Session().Active(); }, 30));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !display->Animating(); }, 5000)) << "frames stop with the run";

  // One message per block, with the values the window recorded, and nothing else.
  ASSERT_TRUE(QTest::qWaitFor([&] { return listener.Drain().size() >= blocks.size(); }, 5000));
  // The wait above ends as soon as enough messages are in. This extra pause gives a surplus
  // message time to arrive, so that the equality below can catch it.
  QTest::qWait(100);
  const auto& messages = listener.Drain();
  ASSERT_EQ(messages.size(), blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    const BlockSnapshot& b = blocks[i];
    EXPECT_TRUE(messages[i].decoded);
    EXPECT_EQ(messages[i].address, "/velquor/feedback");
    // All four arguments travel as floats, in the order value, threshold, wanted, block. They can
    // be compared exactly: the first two are floats already and the others are small whole
    // numbers.
    EXPECT_EQ(messages[i].arguments, (std::vector<float>{b.value, b.threshold, float(b.wanted), float(b.block)}))
        << b.block;
  }
  EXPECT_EQ(out.Dropped(), 0u);

  // The display showed every block as the window judged it, and moved while the run was on.
  ASSERT_EQ(shown.size(), blocks.size());
  for (size_t i = 0; i < blocks.size(); ++i) {
    EXPECT_EQ(shown[i].value, blocks[i].value);
    EXPECT_EQ(shown[i].threshold, blocks[i].threshold);
    EXPECT_EQ(shown[i].rewarded, blocks[i].wanted != 0);
    // The display counts one second for each block, so its clock and the block counter must agree.
    EXPECT_EQ(shown[i].sessionSeconds, blocks[i].block);
  }
  EXPECT_GE(animating, int(blocks.size()) - 1) << "the last block ends the run";
  EXPECT_GT(display->state().growth, 0.0) << "the simulated alpha is above the threshold of 1";

  // A page read back from the file neither drives the display nor goes out.
  const TraineeDisplay::State before = display->state();
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(DataFile("allievo.FED").string()));
  form->OpenfilClick();
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_EQ(display->state().value, before.value);
  EXPECT_EQ(display->state().sessionSeconds, before.sessionSeconds);
  EXPECT_FALSE(display->Animating());
  QTest::qWait(100);
  // Drain returns everything received since the start, not just the new messages, so an unchanged
  // size shows that reading the page sent nothing.
  EXPECT_EQ(listener.Drain().size(), blocks.size());

  // It closes with the window.
  form->EndxbutClick();
  EXPECT_FALSE(form->isVisible());
  ASSERT_TRUE(QTest::qWaitFor([&] { return display.isNull(); }, 5000));
  // Takes the pointer out of the services before `out` goes out of scope.
  t.services().outputs.clear();
}

TEST_F(Form4Test, AFullRecordedPageHoldsSixHundredBlocksAndTheNextPageBegins) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text2->setText("pagina");
  form->Text3->setText("Anna");
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  form->RegistxClick();
  // Page 2 with at least one block means that page 1 is complete and written. The page in progress
  // is not in the file yet, which is why one page is counted below and two after the Stop.
  ASSERT_TRUE(RunUntil([&] { return form->PageNumber() == 2 && form->BlockCounter() >= 1; }, 700));
  int highest = 0;
  for (const BlockSnapshot& b : blocks) highest = std::max(highest, b.block);
  EXPECT_EQ(highest, 600);
  EXPECT_TRUE(form->Surface().PrintedAt("Tempo= 1 s   Iter= 2 ", 948, 390));
  EXPECT_TRUE(form->RewardLabel->isHidden()) << "without a reward rule the window is as it always was";
  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("pagina.FED"), content));
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  EXPECT_EQ(CountFedPages(content).pages, 1);
  EXPECT_EQ(page.Blocks(), 600);
  // A page to which no note was added still holds one entry, the bare "Note: " at position 2. The
  // hand-made pages of other tests carry the same entry.
  ASSERT_EQ(page.notes.size(), 1u);
  EXPECT_EQ(page.notes[0].position, 2);
  EXPECT_EQ(page.notes[0].text, "Note: ");
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Session().Active(); }, 30));
  ASSERT_TRUE(ReadWholeFile(DataFile("pagina.FED"), content));
  EXPECT_EQ(CountFedPages(content).pages, 2) << "the Stop appends the partial page";
}

TEST_F(Form4Test, MissingRecordAndFactorsAreReportedAtLoad) {
  // SetUp has already written these files, so they have to go before Load, which is when the
  // window reads them.
  t.RemoveSetupFiles();
  auto form = Load();
  EXPECT_TRUE(t.SetupFilesReported());
}

// Factors of -5 or 0 everywhere would make every feedback value 0: the file is named
// as damaged at load and the run goes on without correction.
TEST_F(Form4Test, ImplausibleFactorsAreReportedAsDamagedAndLeftOut) {
  for (const char* value : {"-5", "0"}) {
    std::string text;
    for (int i = 0; i < 64; ++i) text += std::string(value) + "\r\n";
    t.WriteRootFile("Factors.val", text);
    t.dialogs().ClearLog();
    // Both passes of the loop share one fixture, and Load does not empty the list. Without this
    // the second pass would count the blocks of the first.
    blocks.clear();
    sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
    auto form = Load();
    const QStringList texts = t.dialogs().MessageTexts();
    ASSERT_EQ(texts.size(), 1) << value;
    EXPECT_TRUE(texts[0].startsWith("File dei fattori di correzione mancante o danneggiato:")) << texts[0].toStdString();
    EXPECT_TRUE(texts[0].contains("Factors.val: factor 1 is")) << texts[0].toStdString();
    Start(*form);
    ASSERT_TRUE(RunUntil([&] { return blocks.size() >= 3; }, 30)) << value;
    form->Stopxx1Click();
    EXPECT_TRUE(WaitIdle(*form));
    // A correction with the factor 0 would leave every value at 0, so a single value other than 0
    // shows that the damaged factors are not applied.
    int nonZero = 0;
    for (const BlockSnapshot& b : blocks) nonZero += b.value != 0.0f;
    EXPECT_GT(nonZero, 0) << value;
  }
}

TEST_F(Form4Test, StampaDuringARunShowsOneBoxAndPrintsOnePage) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 2; }, 30));
  // The count starts at -1, so a box that never appears can't pass for one during which no block
  // was processed.
  int boxes = 0, blocksWhileShown = -1;
  t.dialogs().onShow = [&](const ShownBox& box) {
    // The counter rises for the print box alone, because the text is tested first. Just the first
    // such box is held open; a second would still be counted and fail the check below.
    if (!box.text.startsWith("Accendere la stampante.") || ++boxes > 1) return;
    // A slow answer: several block intervals pass while the box is up.
    const size_t before = blocks.size();
    // Five block intervals of 990 ms at the test's time scale, plus a margin: at a scale of 0.01
    // that is 49 + 50 = 99 ms. The wait runs the event loop, so a block that was not held back
    // would be processed here.
    QTest::qWait(static_cast<int>(5 * 990 * t.time().Scale()) + 50);
    blocksWhileShown = static_cast<int>(blocks.size() - before);
  };
  t.dialogs().QueueMessageAnswer(MsgResult::Ok);
  form->PrintexClick();
  // During a run the click leaves a request that is carried out later, so the test waits for the
  // box to have been shown and for the request to be cleared.
  ASSERT_TRUE(RunUntil([&] { return boxes >= 1 && !form->Session().requests().print; }, 30));
  const int after = form->BlockCounter();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= after + 3; }, 30)) << "the run goes on after the print";
  // The callback refers to local variables of this test, so it is removed before they go.
  t.dialogs().onShow = nullptr;
  EXPECT_EQ(boxes, 1);
  EXPECT_EQ(blocksWhileShown, 0);
  EXPECT_EQ(QDir(QString::fromStdString(DataFile("").string())).entryList({"Stampa-*.pdf"}).size(), 1);
  form->Stopxx1Click();
  EXPECT_TRUE(WaitIdle(*form));
}

TEST_F(Form4Test, ANameTypedDuringARunDoesNotMoveTheRecording) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form, "seduta", "Mario");
  ASSERT_TRUE(form->flags().Running);
  EXPECT_TRUE(form->Text2->isReadOnly());
  EXPECT_TRUE(form->Text3->isReadOnly());
  QTest::keyClicks(form->Text2, "altro");
  EXPECT_EQ(form->Text2->text(), "seduta") << "the name box takes no typing while acquiring";
  form->RegistxClick();
  // Waits until the recorded page has begun, so the names below change in the middle of a
  // recording.
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() == 1; }, 30));
  // Unlike key presses, setText works on a read-only box. The text really changes here, and the
  // recording must still keep the names it was started with.
  form->Text2->setText("altro");
  form->Text3->setText("Luigi");
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 3; }, 30));
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_FALSE(form->Text2->isReadOnly());
  EXPECT_FALSE(form->Text3->isReadOnly());
  EXPECT_FALSE(fs::exists(DataFile("altro.FED")));
  const std::vector<FedPage> pages = Pages("seduta.FED");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].subject, "Mario");
  EXPECT_GE(pages[0].Blocks(), 3);
}

// Every order of Start, Stop and Registra ends as the window's state table says.
TEST_F(Form4Test, StopPressedWhileTheLinkIsSetUpStartsNothing) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text2->setText("seduta");
  form->Text3->setText("Mario");
  form->Startp1Click();
  EXPECT_EQ(form->Session().state(), RunSession::State::Linking);
  // A zero timer fires at the next turn of the event loop, which happens inside RunUntil. The Stop
  // therefore arrives after the click handler has returned but while the link is still being set
  // up.
  QTimer::singleShot(0, form.get(), [&] { form->Stopxx1Click(); });  // while the lines settle
  ASSERT_TRUE(RunUntil([&] { return !form->Session().Active(); }, 30));
  // The simulator has seen no link test, so the Stop took effect before anything was asked of the
  // instrument.
  EXPECT_EQ(sim->LinkTests(), 0);
  EXPECT_FALSE(form->flags().Running);
  EXPECT_FALSE(form->Acquiring());
  EXPECT_TRUE(form->Option1->isEnabled());
  EXPECT_FALSE(form->Text2->isReadOnly());
  ExpectNoMoreBlocks(*form);
  EXPECT_TRUE(blocks.empty());
}

TEST_F(Form4Test, StopThenStartInOneBlockEndsTheRunThenStartsANewSession) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 3; }, 30));
  const int stops = sim->Stops();  // Registra's restart sent one
  onBlock = [&](Form4& f) {
    if (!f.flags().Running) return;
    onBlock = nullptr;
    f.Stopxx1Click();
    f.Startp1Click();  // the block has not ended yet
  };
  // The stop count is compared with the number taken earlier, as the restart by Registra has
  // already sent one. The page is awaited together with it, since the file may not exist at the
  // first polls.
  ASSERT_TRUE(RunUntil([&] { return sim->Stops() > stops && Pages("seduta.FED").size() == 1; }, 30))
      << "the Stop is not lost: the run stops and writes its partial page";
  ASSERT_TRUE(RunUntil([&] { return form->flags().Running && form->Acquiring() && form->BlockCounter() >= 2; }, 30))
      << "the Start is not lost either";
  // The second Start opens a new session, so its page number begins at 1 again, even though its
  // page goes into the same file as the first.
  EXPECT_EQ(form->PageNumber(), 1);
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_TRUE(RunUntil([&] { return sim->Stops() >= stops + 2; }, 30));
  EXPECT_EQ(Pages("seduta.FED").size(), 2u) << "recording stays on for the new session";
  ExpectNoMoreBlocks(*form);
}

TEST_F(Form4Test, RegistraAndStopInOneBlockStopWithoutRecording) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 3; }, 30));
  onBlock = [&](Form4& f) {
    onBlock = nullptr;
    // The order of the clicks matters: Registra asks for a restart with recording, and the Stop
    // that follows in the same block must win. Recording stays switched on, but no page is written
    // and no restart is left waiting.
    f.RegistxClick();
    f.Stopxx1Click();
  };
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_FALSE(form->flags().Running);
  EXPECT_TRUE(form->flags().RecordingOn) << "nothing clears it while the window stays loaded";
  EXPECT_EQ(form->Registx->property("backColor").value<QColor>(), Pal(7));
  EXPECT_TRUE(form->Picture(1)->PrintedAt(" Stop signals...", 0, 0));
  EXPECT_FALSE(fs::exists(DataFile("seduta.FED"))) << "the page measured before Registra is not recorded";
  EXPECT_TRUE(RunUntil([&] { return sim->Stops() >= 1; }, 30));
  ExpectNoMoreBlocks(*form);
  EXPECT_FALSE(form->Session().requests().restart) << "no restart";
}

TEST_F(Form4Test, AStopAfterThePagesLastBlockEndsTheSessionWithThePageWrittenOnce) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form, "ultimo", "Anna");
  form->RegistxClick();
  onBlock = [&](Form4& f) {
    if (f.BlockCounter() != kFeedbackPageBlocks) return;
    onBlock = nullptr;
    // After the 600th block's tick, before the page ends.
    QTimer::singleShot(0, &f, [&f] { f.Stopxx1Click(); });
  };
  // Waits for the stop request as well as for the end of the acquisition, so that a moment without
  // acquisition between two pages is not taken for the end of the session.
  ASSERT_TRUE(RunUntil([&] { return form->Session().requests().stop && !form->Acquiring(); }, 700));
  ASSERT_TRUE(WaitIdle(*form));
  EXPECT_FALSE(form->flags().Running);
  const std::vector<FedPage> pages = Pages("ultimo.FED");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].Blocks(), kFeedbackPageBlocks);
  EXPECT_EQ(blocks.back().block, kFeedbackPageBlocks);
  EXPECT_TRUE(RunUntil([&] { return sim->Stops() >= 2; }, 30)) << "Registra's restart, then the Stop: " << sim->Stops();
  ExpectNoMoreBlocks(*form);
}

// The window against the simulated instrument, then velqor-tool on the blocks it
// received: the same values, block by block. `immediate` is "Feedback immediato" in the
// window and the tool's --immediate.
TEST_F(Form4Test, TheToolFindsTheWindowsValuesOnTheSameBlocks) { ToolFindsTheWindowsValues(false); }

// At once, each block's values are those of the block that arrived.
TEST_F(Form4Test, FeedbackImmediatoGivesTheToolsImmediateValues) { ToolFindsTheWindowsValues(true); }

// The target share and an inhibit: the tool with the same options rewards the same blocks.
TEST_F(Form4Test, TheToolRewardsTheBlocksTheWindowRewards) { ToolFindsTheWindowsValues(false, true); }

// Records what the window received and computed at each block, writes the received samples to a
// text file, runs the tool on it and compares the tool's JSON with the window's numbers. The
// comparison is exact, so a change in the arithmetic of one side alone fails here. The settings
// made below and the tool's options must describe the same rules.
void Form4Test::ToolFindsTheWindowsValues(bool immediate, bool rewardRules) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  settings.ImmediateFeedback = immediate ? kFlagSet : 0;
  if (rewardRules) {
    // These values are repeated as text in the tool's arguments: a share of 0.5, a window of 5
    // seconds and an inhibit on 4 to 8 Hz at 20. Changing one side alone makes the comparison
    // fail.
    settings.Reward.targetShareOn = true;
    settings.Reward.targetShare = 0.5f;
    settings.Reward.shareWindowSeconds = 5;
    settings.Reward.inhibits[0] = {true, 4, 8, 20, false, 0.8f};
  }
  struct Seen {
    SampleBlock received;
    float value = 0, threshold = 0;
    int16_t wanted = 0, rewarded = 0;
    float inhibit = 0;
    FixedDecimal synchrony;
    // Channels and lines are numbered from 1, so the sizes 3 and 65 leave index 0 unused.
    std::array<std::array<FixedDecimal, 65>, 3> spectrum{};
    size_t boxes = 0;  // a read that timed out reads no block and shows a box
  };
  std::vector<Seen> seen;
  onBlock = [&](Form4& f) {
    Seen s;
    s.received = f.ReceivedBlock();
    s.value = f.Protocol().FeedbackValues[f.BlockCounter()];
    s.threshold = f.Settings().Threshold;
    s.wanted = f.Protocol().SoundWanted;
    s.rewarded = f.Protocol().Reward.Rewarded;
    s.inhibit = f.Protocol().Reward.inhibits[0].value;
    s.synchrony = f.Analysis().SynchronyValues[f.BlockCounter()];
    s.spectrum = f.Analysis().BlockSpectrum;
    s.boxes = t.dialogs().Shown().size();
    seen.push_back(s);
  };
  Start(*form);
  ASSERT_TRUE(RunUntil([&] { return seen.size() >= 12; }, 60));
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
  // Counts the leading blocks at which no further box had appeared since the first one. If the
  // count of boxes first rises at index 7, blocks 0 to 6 are used. Boxes shown before the first
  // block, for example at load, make no difference because the comparison is with that block's own
  // count.
  size_t fresh = 0;  // blocks up to the first time-out, if any
  while (fresh < seen.size() && seen[fresh].boxes == seen[0].boxes) ++fresh;
  ASSERT_GE(fresh, 4u);

  std::string lines;
  // Each block becomes two lines, channel 1 and then channel 2, with the samples as whole numbers
  // separated by commas. The tool depends on this order to pair the channels.
  for (size_t b = 0; b < fresh; ++b)
    for (int c = 1; c <= 2; ++c) {
      for (int i = 1; i <= kFeedbackSamples; ++i)
        lines += (i > 1 ? "," : "") + std::to_string(static_cast<int>(seen[b].received(i, c)));
      lines += "\r\n";
    }
  t.WriteRootFile("blocks.txt", lines);
  QProcess tool;
  // The tool is given the same factor file that the window loads; other factors would change every
  // spectrum line and all that follows from it.
  QStringList arguments{"feedback", "--factors", QString::fromStdString((t.root() / "Factors.val").string())};
  if (immediate) arguments << "--immediate";
  if (rewardRules) arguments << "--target-share" << "0.5" << "--share-window" << "5" << "--inhibit" << "4-8:20";
  tool.start(VELQOR_TOOL_PROGRAM, arguments << QString::fromStdString((t.root() / "blocks.txt").string()));
  ASSERT_TRUE(tool.waitForFinished(20000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QJsonArray json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object()["blocks"].toArray();
  ASSERT_EQ(json.size(), static_cast<int>(fresh));
  // Turns a JSON number back into the stored whole number of ten-thousandths, so that equality is
  // exact. The product for 12.3456 may come out slightly under 123456, and rounding restores it
  // where a plain cast would lose one.
  auto fixed = [](const QJsonValue& v) { return FixedDecimal::FromRaw(std::llround(v.toDouble() * 10000)); };
  for (size_t b = 0; b < fresh; ++b) {
    const QJsonObject jb = json[static_cast<int>(b)].toObject();
    EXPECT_EQ(static_cast<float>(jb["value"].toDouble()), seen[b].value) << "block " << b + 1;
    EXPECT_EQ(static_cast<float>(jb["threshold"].toDouble()), seen[b].threshold) << "block " << b + 1;
    EXPECT_EQ(jb["sound_wanted"].toInt(), seen[b].wanted) << "block " << b + 1;
    // No inhibit or target share is set in this mode, so the reward is the same as the threshold's
    // verdict. The default of -1 makes an absent field fail, as it equals neither 0 nor 1.
    if (immediate) {
      EXPECT_EQ(jb["rewarded"].toInt(-1), seen[b].wanted) << "block " << b + 1;
    }
    if (rewardRules) {
      EXPECT_EQ(jb["rewarded"].toInt(-1), seen[b].rewarded) << "block " << b + 1;
      const QJsonObject in = jb["inhibits"].toArray()[0].toObject();
      EXPECT_EQ(static_cast<float>(in["value"].toDouble()), seen[b].inhibit) << "block " << b + 1;
      EXPECT_EQ(in["threshold"].toDouble(), 20.0) << "block " << b + 1;
    }
    EXPECT_EQ(fixed(jb["synchrony"]), seen[b].synchrony) << "block " << b + 1;
    const QJsonArray spectrum = jb["spectrum"].toArray();
    // The JSON arrays start at 0 and the window's at 1, hence the shifted indices. The check stops
    // the test at the first difference, as one wrong block could otherwise report up to 128 lines.
    for (int c = 1; c <= 2; ++c)
      for (int k = 1; k <= 64; ++k)
        ASSERT_EQ(fixed(spectrum[c - 1].toArray()[k - 1]), seen[b].spectrum[c][k])
            << "block " << b + 1 << " channel " << c << " line " << k;
  }
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

// The threshold line of the feedback chart: the arrow keys on the chart and a drag of
// the line move the threshold by the protocol's step, within the settings list's range,
// and the next block is judged against it.
TEST_F(Form4Test, TheThresholdLineMovesByTheProtocolsStep) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Start(*form);
  ASSERT_TRUE(form->flags().Running);
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 1; }, 30));
  // The settings dialog open beside the chart shows the threshold as it moves.
  form->BiofeedClick();
  ASSERT_TRUE(form->SettingsDialog());
  // Reads the number at the start of the list entry currently selected, or -1 when none is, a
  // value no threshold in this test takes.
  auto dialogShows = [&] {
    const QListWidgetItem* entry = form->SettingsDialog()->List3->currentItem();
    return entry ? static_cast<float>(LeadingNumber(entry->text().toStdString())) : -1.0f;
  };
  DrawingSurface* chart = form->Picture(6);
  chart->setFocus();
  EXPECT_EQ(settings.Threshold, 1.0f);
  QTest::keyClick(chart, Qt::Key_Up);
  QTest::keyClick(chart, Qt::Key_Up);
  EXPECT_EQ(settings.Threshold, 3.0f);
  EXPECT_EQ(dialogShows(), 3.0f);
  // One press more than the way back needs: 3 goes to 2, then to 1, and the last press must leave
  // it at 1.
  for (int i = 0; i < 3; ++i) QTest::keyClick(chart, Qt::Key_Down);
  EXPECT_EQ(settings.Threshold, 1.0f) << "never under the list's lowest entry";
  // Chart units per unit of threshold: a threshold t is drawn at 200 - u × t, so larger thresholds
  // lie higher up.
  const double u = RowOf(settings.Protocol()).liveScale;
  // Converts a height in the chart's own units into a widget pixel, at the middle of the width. On
  // a chart 400 pixels high with a scale height of 200, unit 100 is at pixel 200.
  auto shown = [&](double units) {
    return QPoint(chart->width() / 2, static_cast<int>(std::lround(units * chart->height() / chart->ScaleHeight())));
  };
  // Away from the line a press takes nothing; on it, the line follows the mouse.
  QTest::mousePress(chart, Qt::LeftButton, {}, shown(100));
  QTest::mouseMove(chart, shown(200 - u * 7));
  QTest::mouseRelease(chart, Qt::LeftButton, {}, shown(200 - u * 7));
  EXPECT_EQ(settings.Threshold, 1.0f);
  QTest::mousePress(chart, Qt::LeftButton, {}, shown(200 - u * 1));
  QTest::mouseMove(chart, shown(200 - u * 7));
  QTest::mouseRelease(chart, Qt::LeftButton, {}, shown(200 - u * 7));
  EXPECT_EQ(settings.Threshold, 7.0f);
  EXPECT_EQ(dialogShows(), 7.0f);
  QTest::mousePress(chart, Qt::LeftButton, {}, shown(200 - u * 7));
  // A target above the upper edge of the chart stands for more than the list offers, so the
  // threshold must stop at the highest choice.
  QTest::mouseMove(chart, shown(-50));
  QTest::mouseRelease(chart, Qt::LeftButton, {}, shown(-50));
  EXPECT_EQ(settings.Threshold, static_cast<float>(RowOf(settings.Protocol()).thresholdChoices));
  // Steps off the upper limit, so the blocks below are judged against a value that a key press has
  // set.
  QTest::keyClick(chart, Qt::Key_Down);
  const float moved = settings.Threshold;
  // Taken after the last change of the threshold, so every snapshot from this index on belongs to
  // a block judged against it.
  const size_t before = blocks.size();
  ASSERT_TRUE(RunUntil([&] { return blocks.size() >= before + 2; }, 30));
  for (size_t i = before; i < blocks.size(); ++i) {
    EXPECT_EQ(blocks[i].threshold, moved);
    // The comparison is strict: a value equal to the threshold does not ask for the sound.
    EXPECT_EQ(blocks[i].wanted, blocks[i].value > moved ? 1 : 0) << "judged against the moved threshold";
  }
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
}

// An inhibit at a threshold every value passes holds every reward back; the window says
// so, and the share rewarded it shows is none.
TEST_F(Form4Test, AnInhibitHoldsTheRewardBackAndTheWindowSaysSo) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  settings.Reward.inhibits[0].on = true;
  settings.Reward.inhibits[0].lower = 4;
  settings.Reward.inhibits[0].upper = 8;
  // With a threshold of 0 the activity measured from 4 to 8 Hz is over the limit at every block,
  // so this inhibit applies throughout the run.
  settings.Reward.inhibits[0].threshold = 0;
  auto form = Load();
  Start(*form);
  ASSERT_TRUE(form->flags().Running);
  settings.Threshold = 0;  // every value past the reward threshold
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 4; }, 30));
  // The two results must differ here: the value passes its own threshold, so the sound is wanted,
  // and yet the inhibit keeps the reward at 0.
  EXPECT_EQ(form->Protocol().SoundWanted, 1);
  EXPECT_EQ(form->Protocol().Reward.Rewarded, 0);
  const QString text = form->RewardLabel->text();
  // The label is checked in pieces, because the activity measured for the inhibit stands between
  // "Hz: " and " soglia" and changes from block to block. Both shares are 0% although every value
  // passed the threshold, so they count rewarded blocks and not wanted ones.
  EXPECT_TRUE(text.startsWith("Premiati: pagina 0%, ultimi 30 s 0%")) << text.toStdString();
  EXPECT_TRUE(text.contains("Inibizione 4-8 Hz: ")) << text.toStdString();
  EXPECT_TRUE(text.contains(" soglia 0 >")) << text.toStdString();
  EXPECT_TRUE(text.endsWith("Premio trattenuto")) << text.toStdString();
  EXPECT_FALSE(form->RewardLabel->isHidden());
  form->Stopxx1Click();
  ASSERT_TRUE(WaitIdle(*form));
}

}  // namespace
}  // namespace velqor
