#include "feedback/form4.h"

#include "feedback/feedback_sound.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <cmath>
#include <fstream>

#include "common/file_io.h"
#include "common/number_text.h"
#include "device/installation_record.h"
#include "platform/sound_device.h"
#include "sim_fixture.h"
#include "ui/palette_color.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;
using Log = std::vector<RecordingSoundDevice::Entry>;

QColor Pal(int n) { return PaletteQColor(n); }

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
  int16_t wanted = 0;
  FixedDecimal synchrony;
  size_t logSize = 0;
  float f1 = 0, f2 = 0;
  float recomputed = 0;  // the kernel's value for the block under the settings of the moment
};

class Form4Test : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallationRecord record;
    record.port = 3;
    record.serialTest = "Serial Test = YES";
    ASSERT_TRUE(WriteInstallationRecord(t.services().root.InstallationRecord(), record));
    fs::create_directories(t.root() / "SOUNDS");
    for (const char* name : {"MELODY1.WAV", "MELODY2.WAV", "PIANOS.WAV", "FLUTES.WAV"})
      t.WriteRootFile(std::string("SOUNDS/") + name, "RIFF");
  }

  std::unique_ptr<Form4> Load() {
    auto form = std::make_unique<Form4>(t.services(), settings, &sound);
    form->SetRandom([this] { return r; });
    form->FormLoad();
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
      FeedbackSettings copy = f->Settings();
      auto state = std::make_unique<FeedbackProtocolState>(f->Protocol());
      ComputeFeedbackValue(s.block, f->Analysis(), copy, *state);
      s.recomputed = state->FeedbackValues[s.block];
      blocks.push_back(s);
      if (onBlock) onBlock(*f);
    });
    return form;
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return QTest::qWaitFor(done, static_cast<int>(suiteSeconds * 1000 * t.time().Scale()) * 5 + 5000);
  }

  fs::path DataFile(const std::string& name) const { return t.root() / "DATAFILE" / name; }
  std::string Sounds(const std::string& name) const { return (t.root() / "SOUNDS" / name).string(); }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  double r = 0.5;
  std::vector<BlockSnapshot> blocks;
  std::function<void(Form4&)> onBlock;
};

TEST_F(Form4Test, StartChecksTheNamesInOrder) {
  std::ofstream(DataFile("ABC.FED")) << "x";
  struct Case { QString name, subject; MsgResult answer; QStringList messages; };
  const QString exists = "Questo nome di file esiste gia'. Se non viene cambiato \ri nuovi dati saranno aggiunti in questo file.";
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
  const Case cases[] = {{50, 20, {" 0 ", " 5 ", " 10 "}}, {51, 2000.0 / 51, {" 0 ", " 10 ", " 20 "}},
                        {101, 4000.0 / 101, {" 0 ", " 20 ", " 40 "}}};
  for (const Case& c : cases) {
    form->HScroll1->setValue(c.scale);
    EXPECT_EQ(form->Label2->text(), "Scala EEG " + QString::number(c.scale) + " microvolts");
    EXPECT_EQ(form->Picture(10)->Texts().mid(0, 3), c.first) << c.scale;
    EXPECT_TRUE(HasItem(form->Picture(10), DrawItem::Op::Line, {199 - c.step, 0}, {199 - c.step, 5}, Pal(1)));
    EXPECT_TRUE(HasItem(form->Picture(11), DrawItem::Op::Line, {c.step, 0}, {c.step, 5}, Pal(1)));
  }
}

TEST_F(Form4Test, SessionDrivesTheSoundRecordsAndReadsBack) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text2->setText("seduta");
  form->Text3->setText("Mario");
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  EXPECT_FALSE(form->Option1->isEnabled());
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 3; }, 30));

  // Every block's commands are those of the sound step for its decision (Alpha: the melody).
  {
    FeedbackSettings reference;
    FeedbackProtocolState state;
    ApplyProtocolDefaults(FeedbackProtocol::kAlpha, reference, state);
    RecordingSoundDevice expected;
    int16_t playing = 0, previous = 0;
    for (const BlockSnapshot& b : blocks) {
      EXPECT_EQ(b.wanted, b.value > b.threshold ? 1 : b.value < b.threshold ? 0 : previous) << b.block;
      previous = b.wanted;
      DriveFeedbackSound(b.wanted, playing, reference, expected, t.root() / "SOUNDS", [] { return 0.0; });
      EXPECT_EQ(Log(sound.log.begin(), sound.log.begin() + b.logSize), expected.log) << b.block;
    }
    ASSERT_GE(sound.log.size(), 3u) << "the simulated alpha is above the threshold of 1";
    EXPECT_EQ(sound.log[1], (RecordingSoundDevice::Entry{Sounds("MELODY1.WAV"), "Open"}));
  }
  EXPECT_EQ(settings.SoundLoaded, 1);
  sound.EmitDone();  // the melody has played to its end
  EXPECT_EQ(settings.SoundLoaded, 0);
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori numerici max", 5, 15));
  EXPECT_TRUE(form->Picture(7)->PrintedAt(" Disturbo a 50 Hz ", 40, 4));

  // One-second sounds chosen in the dialog: a variant at every wanted block from the next one.
  form->BiofeedClick();
  ASSERT_NE(form->SettingsDialog(), nullptr);
  form->SettingsDialog()->Option1->click();
  EXPECT_EQ(settings.SoundOneSecond, kFlagSet);
  settings.Threshold = 0;  // every value is above: the sound is wanted at every block
  settings.SoundFile = "pianos.wav";
  r = 0.99;
  const size_t before = sound.log.size();
  const int at = form->BlockCounter();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= at + 2; }, 30));
  const Log tail(sound.log.begin() + before, sound.log.begin() + before + 3);
  EXPECT_EQ(tail[1], (RecordingSoundDevice::Entry{Sounds("PX7.WAV"), "Open"}));
  EXPECT_EQ(tail[2], (RecordingSoundDevice::Entry{Sounds("PX7.WAV"), "Play"}));
  EXPECT_EQ(form->SoundPlaying(), 1);

  // The band and the side changed in the dialog act at the next block.
  auto* dialog = form->SettingsDialog();
  dialog->List1->setCurrentRow(32 - 9);
  emit dialog->List1->itemClicked(dialog->List1->currentItem());
  dialog->List2->setCurrentRow(32 - 11);
  emit dialog->List2->itemClicked(dialog->List2->currentItem());
  dialog->Option5->click();
  const size_t mark = sound.log.size();
  const int at2 = form->BlockCounter();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= at2 + 1; }, 30));
  EXPECT_EQ(blocks.back().f1, 9.0f);
  EXPECT_EQ(blocks.back().f2, 11.0f);
  EXPECT_EQ(sound.log.at(mark).word, "Pause") << "a value above the threshold, sound below it";
  EXPECT_EQ(form->SoundPlaying(), 0);
  for (const BlockSnapshot& b : blocks) EXPECT_EQ(b.value, b.recomputed) << b.block;

  // Registra restarts the page with recording on; a note, then Stop writes the page.
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() == 1; }, 30));
  EXPECT_TRUE(form->Surface().PrintedAt("Registrazione Attiva ", 948, 415));
  ASSERT_TRUE(RunUntil([&] { return form->BlockCounter() >= 4; }, 30));
  form->Annota1Click();
  EXPECT_EQ(form->Label3->text(), "Scrivere poi premere Invio");
  form->Text1->setText("occhi chiusi");
  QTest::keyClick(form->Text1, Qt::Key_Return);
  EXPECT_FALSE(form->Text1->isEnabled());
  form->EndxbutClick();
  EXPECT_EQ(t.dialogs().MessageTexts().last(), "Prima premere Stop!");
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().StopRequested && !form->Timer1.isActive(); }, 30));
  const int n = form->BlockCounter();
  EXPECT_EQ(Log(sound.log.end() - 2, sound.log.end()),
            (Log{{sound.log.back().file, "Stop"}, {sound.log.back().file, "Close"}}));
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
  EXPECT_EQ(form->Label3->text(), "Page= 1  of  3");
  EXPECT_EQ(form->Text2->text(), "seduta.FED");
  EXPECT_TRUE(form->Picture(6)->PrintedAt("Alpha Rhythm  Valore medio=", 2, 2) ||
              form->Picture(6)->Texts().last().startsWith("Alpha Rhythm  Valore medio="));
  form->PavantiClick();
  EXPECT_EQ(form->Label3->text(), "Page= 2 of  3");
  EXPECT_EQ(settings.Threshold, 7.0f);
  ASSERT_EQ(form->Notes().size(), 1u);
  EXPECT_EQ(form->Notes()[0].text, "seconda");
  form->PavantiClick();
  t.dialogs().ClearLog();
  form->PavantiClick();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Non ci sono altre pagine!"});
  EXPECT_EQ(form->CurrentPage(), 3);
  form->PdietroClick();
  form->PdietroClick();
  form->PdietroClick();
  EXPECT_EQ(form->CurrentPage(), 1);
  form->NotexClick();
  EXPECT_EQ(form->Text1->text(), "occhi chiusi");
  EXPECT_TRUE(HasItem(form->Picture(5), DrawItem::Op::Line, {double(page.notes[0].position), 0},
                      {double(page.notes[0].position), 10}, Pal(12)));

  t.dialogs().ClearLog();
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
  EXPECT_EQ(sound.log, (Log{{sound.log.empty() ? "" : sound.log[0].file, "Close"}}));
}

TEST_F(Form4Test, AFullRecordedPageHoldsSixHundredBlocksAndTheNextPageBegins) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  form->Text2->setText("pagina");
  form->Text3->setText("Anna");
  form->Startp1Click();
  ASSERT_TRUE(form->flags().Running);
  form->RegistxClick();
  ASSERT_TRUE(RunUntil([&] { return form->PageNumber() == 2 && form->BlockCounter() >= 1; }, 700));
  int highest = 0;
  for (const BlockSnapshot& b : blocks) highest = std::max(highest, b.block);
  EXPECT_EQ(highest, 600);
  EXPECT_TRUE(form->Surface().PrintedAt("Tempo= 1 s   Iter= 2 ", 948, 390));
  std::string content;
  ASSERT_TRUE(ReadWholeFile(DataFile("pagina.FED"), content));
  FedPage page;
  ASSERT_TRUE(LoadFedPage(content, 1, page));
  EXPECT_EQ(CountFedPages(content).pages, 1);
  EXPECT_EQ(page.Blocks(), 600);
  ASSERT_EQ(page.notes.size(), 1u);
  EXPECT_EQ(page.notes[0].position, 2);
  EXPECT_EQ(page.notes[0].text, "Note: ");
  form->Stopxx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Timer1.isActive(); }, 30));
  ASSERT_TRUE(ReadWholeFile(DataFile("pagina.FED"), content));
  EXPECT_EQ(CountFedPages(content).pages, 2) << "the Stop appends the partial page";
}

}  // namespace
}  // namespace velqor
