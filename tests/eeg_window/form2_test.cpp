/*
 * Runs Form2 against a simulated instrument and follows whole acquisitions from Start to the
 * finished results, including recording, notes, rejected blocks, a cut cable and failed writes.
 * Each test starts the simulator if it needs one, loads the window, fills in file name and
 * subject, and then waits until a condition on the window or the simulator holds. Acquisition goes
 * on while the test waits, so counts are compared only after ResultsReady or the end request. The
 * files left in DATAFILE are read directly or through the command-line tool and must agree with
 * the values in the window's stores. A few tests need no instrument and check only dialogs,
 * rounding and axes.
 */
#include "eeg_window/form2.h"

#include <gtest/gtest.h>

#include "common/file_io.h"

#include <QCheckBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <fstream>

#include "common/number_text.h"
#include "ui/palette_color.h"
#include "device/installation_record.h"
#include "file_size_limit.h"
#include "sim_fixture.h"
#include "analysis/bands.h"
#include "liveout/live_out.h"
#include "osc_listener.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

using testing::ReadAll;

// A quiet EEG-like signal; from the second answer on, every answer carries one
// electrode pop (a sample far from the zero line) on channel 1.
class PopSource : public sim::SignalSource {
 public:
  // The signal stays between 120 and 135 on channel 1 and between 122 and 133 on channel 2. An
  // answer takes 260 pairs, so the first pop comes at n = 270, the 11th pair of the second answer;
  // n = 10 is spared by the lower limit. The count runs on across answers, which gives repeated
  // requests a pop as well.
  std::pair<uint8_t, uint8_t> NextPair() override {
    const long n = n_++;
    const uint8_t a = static_cast<uint8_t>(128 + (n % 16) - 8), b = static_cast<uint8_t>(128 + (n % 12) - 6);
    if (n >= 260 && n % 260 == 10) return {250, b};
    return {a, b};
  }

 private:
  long n_ = 0;
};

// Holds the services and the simulator, while each test creates its own form. The form is local to
// the test and so is destroyed before both.
class Form2Test : public ::testing::Test {
 protected:
  // The 3 matches the port given to the simulator in StartInstrument; with different numbers the
  // window and the instrument would not meet.
  void SetUp() override { testing::WriteSetupFiles(t, 3); }

  // Without a source the standard simulator is started with no fault. A source of one's own needs
  // the simulator built by hand, with the same ports folder, port and time scale.
  void StartInstrument(std::unique_ptr<sim::SignalSource> source = nullptr) {
    if (!source) {
      sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
      return;
    }
    sim::SimOptions options;
    options.portsFolder = QString::fromStdString((t.root() / "ports").string());
    options.port = 3;
    // The simulator has to run on the same time scale as the window's services, or its answers
    // would come at the wrong pace for the window's waiting times.
    options.timeScale = t.time().Scale();
    sim = std::make_unique<sim::SimInstrument>(options, std::move(source));
    QString error;
    ASSERT_TRUE(sim->Start(&error)) << error.toStdString();
  }

  // Kept out of SetUp so that a test can first start the instrument, remove setup files or
  // register outputs.
  std::unique_ptr<Form2> Load() {
    auto form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    return form;
  }

  static void Type(Form2& f, const QString& name, const QString& subject) {
    f.Text2->setText(name);
    f.Text3->setText(subject);
  }

  // Waits until the condition holds or the time is used up, and returns whether it held; the limit
  // is in the suite's scaled seconds.
  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }

  // Declared before the simulator, so it outlives it.
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
};

// The cases fix the order of the checks. "rossi" with an empty subject gets the duplicate message,
// so the file name is judged first, and it matches ROSSI.EGS, so case and a left-out extension
// make no difference. Each refusal shows exactly one box and starts nothing.
TEST_F(Form2Test, StartChecksTheNameBeforeTheSubjectAndRefusesPaths) {
  std::ofstream(t.root() / "DATAFILE" / "ROSSI.EGS") << "x";
  struct Case { QString name, subject, message; };
  const Case cases[] = {
      {"", "", "Scrivere nome del file!"},
      {"rossi", "", "Questo nome di file esiste gia'!Cambiare nome!"},
      {"ROSSI.EGS", "Mario", "Questo nome di file esiste gia'!Cambiare nome!"},
      {"nuovo", "", "Scrivere nome del soggetto!"},
      {"../fuori", "Mario", "Nome di file non valido!\rScrivere solo un nome, senza cartelle."},
      {"a/b", "Mario", "Nome di file non valido!\rScrivere solo un nome, senza cartelle."},
  };
  auto form = Load();
  for (const Case& c : cases) {
    t.dialogs().ClearLog();
    Type(*form, c.name, c.subject);
    form->Starts1Click();
    EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{c.message}) << c.name.toStdString();
    EXPECT_FALSE(form->flags().Acquiring);
  }
}

// Stop is required before End even when nothing has been started; once it has been pressed, the
// same End click closes the window.
TEST_F(Form2Test, EndInAFreshWindowAsksForStopAndStopLetsItClose) {
  auto form = Load();
  form->Endx1Click();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Prima premere Stop.."});
  EXPECT_TRUE(form->isVisible());
  form->Stopd1Click();
  form->Endx1Click();
  EXPECT_FALSE(form->isVisible());
  EXPECT_TRUE(form->Picture(1)->PrintedAt("Attendere..", 1, 1));
}

TEST_F(Form2Test, MissingRecordAndFactorsAreReportedAtLoad) {
  // Takes away what SetUp wrote. This has to come before Load, where missing files are reported.
  t.RemoveSetupFiles();
  auto form = Load();
  EXPECT_TRUE(t.SetupFilesReported());
}

TEST_F(Form2Test, RunLeftAloneEndsAfterThe241stBlock) {
  StartInstrument();
  auto form = Load();
  Type(*form, "lungo", "Mario");
  form->Starts1Click();
  // Waiting for the link separately makes a failed connection show up within 30 seconds instead of
  // after the limit for the whole run.
  ASSERT_TRUE(RunUntil([&] { return form->LinkOk(); }, 30));
  // A block counts 2.5 s, so 2.6 s for each of the 241 blocks plus 30 s leaves some room. The same
  // 2.5 s gives the 602.5 s in the label below.
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 241 * 2.6 + 30)) << form->BlockCount();
  EXPECT_EQ(form->BlockCount(), 241);
  EXPECT_EQ(form->BlockTotal(), 241);
  EXPECT_EQ(form->IntervalFirst(), 1);
  EXPECT_EQ(form->IntervalLast(), 241);
  EXPECT_FALSE(form->flags().Acquiring);
  EXPECT_EQ(form->Label8->text(), "Totale= 602.5s");
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Attenzione: per una Analisi affidabile \roccorrono almeno 7 minuti di dati eeg!\r"});
  EXPECT_TRUE(form->Picture(1)->PrintedAt("Fine della registrazione!", 10, 1));
  // The window may have its results before the simulator has seen the stop command, so this is
  // waited for and not checked at once.
  EXPECT_TRUE(RunUntil([&] { return sim->Stops() >= 1; }, 5)) << "the stop command ends the instrument's output";

  // The record's synchrony: one segment per block from the centre line, and its mean.
  const auto& items = form->Picture(6)->Items();
  const auto& s = form->Stores().SynchronyValues;
  int segments = 0;
  // Only the segment expected next is accepted: number 0 runs from x = 0 to 3, number 240 from 720
  // to 723. Other lines in the box are passed over, and a gap would stop the count short of 241.
  for (const DrawItem& item : items)
    if (item.op == DrawItem::Op::Line && item.color == PaletteQColor(1) && item.b.x() == 3 * (segments + 1) &&
        item.a.x() == 3 * segments) {
      EXPECT_EQ(item.a.y(), 100 - s[segments]);
      EXPECT_EQ(item.b.y(), 100 - s[segments + 1]);
      ++segments;
    }
  EXPECT_EQ(segments, 241);
  EXPECT_TRUE(form->Picture(6)->PrintedAt(
      "Syncro=" + QString::fromStdString(BoxText(form->Stores().SynchronyMean, '.')), 450, 170));

  QDir().mkpath(VELQOR_ARTIFACTS);
  form->grab().save(QString(VELQOR_ARTIFACTS) + "/form2-after-run.png");
}

// A rejected block is requested again and not counted, so with this source the run can never get
// beyond its first block by itself.
TEST_F(Form2Test, ThresholdRejectsPopsAndStopDuringTheReRequestEndsTheRun) {
  StartInstrument(std::make_unique<PopSource>());
  auto form = Load();
  form->Check2->click();  // automatic repair off: the threshold can be set
  // 65 lies below the lowest threshold allowed and is raised to 70. The pop of 250 is 122 away
  // from 128, while the quiet signal stays within 8 of it.
  t.dialogs().QueueInputAnswer("65");
  form->ArtefactClick();
  EXPECT_EQ(form->ArtefactThreshold(), 70);
  Type(*form, "pop", "Mario");
  form->Starts1Click();
  // Every answer after the first carries a pop: the first block is the only one counted.
  ASSERT_TRUE(RunUntil([&] { return sim->Requests() >= 4; }, 30));
  EXPECT_EQ(form->BlockCount(), 1);
  EXPECT_TRUE(form->flags().ArtefactFound);
  EXPECT_TRUE(form->Picture(1)->PrintedAt("Artefatto!", 1, 1));
  // Samples are drawn at y = 255 - value, so the pop, 11th in its answer, ends a line at x = 11, y
  // = 5.
  const auto& rejected = form->Picture(1)->Items();
  EXPECT_TRUE(std::any_of(rejected.begin(), rejected.end(), [&](const DrawItem& i) {
    return i.op == DrawItem::Op::Line && i.color == PaletteQColor(1) && i.b.x() == 11 && i.b.y() == 255 - 250;
  })) << "the rejected block is drawn in blue, its pop included";

  // Stop arrives while a block is being asked for again. The run must still finish, with the one
  // good block and its 2.5 s.
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));
  EXPECT_EQ(form->BlockCount(), 1);
  EXPECT_EQ(form->Label8->text(), "Totale= 2.5s");
}

TEST_F(Form2Test, EveryBlockSendsItsBandsAndSynchronyToOtherPrograms) {
  testing::OscListener listener;
  LiveOut out(listener.Target());
  // The services keep the address of a local object, which is why the list is emptied again at the
  // end of the test.
  t.services().outputs = {&out};
  StartInstrument();
  auto form = Load();
  Type(*form, "uscita", "Mario Rossi");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 4; }, 30));
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));
  // Read only after the results are ready, since a block can still be completed between the Stop
  // click and the end of the run.
  const int n = form->BlockCount();
  ASSERT_TRUE(QTest::qWaitFor([&] { return listener.Drain().size() >= 2u * n; }, 5000));
  // The extra wait gives surplus messages time to arrive; without it the exact count below could
  // pass too early.
  QTest::qWait(100);
  const auto& messages = listener.Drain();
  ASSERT_EQ(messages.size(), 2u * n) << "two messages per block, none for the overall results";
  const AnalysisStores& st = form->Stores();
  for (int b = 1; b <= n; ++b) {
    // The block's own bands, from its stored spectrum.
    std::array<ChannelLines, 5> spectrum{};
    for (int c = 1; c <= 2; ++c)
      for (int k = 1; k <= 64; ++k) spectrum[c][k] = st.SpectrumStore[b][c][k];
    // The expected bands are computed afresh from the stored spectrum, because the stores' own
    // band values belong to the overall results by now.
    BandTable bands{};
    ComputeBlockBands(spectrum, bands);
    // Two messages a block: block 1 has entries 0 and 1, block 4 has 6 and 7. The bands come
    // first, the four of channel 1 before the four of channel 2, followed by the synchrony.
    const auto& m = messages[2 * (b - 1)];
    EXPECT_EQ(m.address, "/velquor/eeg/bands");
    EXPECT_EQ(m.arguments, (std::vector<float>{bands[kDelta][1], bands[kTheta][1], bands[kAlpha][1], bands[kBeta][1],
                                               bands[kDelta][2], bands[kTheta][2], bands[kAlpha][2], bands[kBeta][2]}))
        << b;
    EXPECT_EQ(messages[2 * b - 1].address, "/velquor/eeg/synchrony");
    EXPECT_EQ(messages[2 * b - 1].arguments, std::vector<float>{st.SynchronyValues[b]}) << b;
  }
  t.services().outputs.clear();
}

// Registra takes effect in two steps: the flag and the label change at once, the restart from
// block 0 follows later. What was acquired before the restart is not part of the recording.
TEST_F(Form2Test, RecordingRestartsTheRunAndTheToolFindsTheSameNumbers) {
  StartInstrument();
  auto form = Load();
  Type(*form, "registrata", "Mario Rossi");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 3; }, 30));
  form->RegistraClick();
  EXPECT_TRUE(form->flags().Recording);
  EXPECT_EQ(form->Label1->text(), "Registrazione Attiva");
  ASSERT_TRUE(RunUntil([&] { return form->flags().Acquiring && form->BlockCount() == 0; }, 30))
      << "Registra restarts the run from block 0";
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 4; }, 30));
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));
  const int blocks = form->BlockCount();
  // The temporary file must be gone once the recording has been written under its own name.
  EXPECT_FALSE(fs::exists(t.root() / "DATAFILE" / "Tempor1.XXX"));

  const fs::path egs = t.root() / "DATAFILE" / "registrata.EGS";
  const std::string text = ReadAll(egs);
  // The header repeats the text of Label4 from its seventh character on, followed by the layout
  // mark V4. The final 1 counts the single note line, which is written even though no note was
  // taken.
  const std::string header = "\"Mario Rossi\",\"" + form->Label4->text().mid(6).toStdString() +
                             " V4\",\"2canali-128Hz\",1\r\n1,\"Nota: \"\r\n";
  ASSERT_EQ(text.substr(0, header.size()), header);
  // Two header lines and two lines for each block: 4 blocks make 10.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 2 * blocks);

  QProcess tool;
  // The tool gets the window's own factors file; with other factors the exact comparisons below
  // could not hold.
  tool.start(VELQOR_TOOL_PROGRAM, {"analyze", "--factors", QString::fromStdString((t.root() / "Factors.val").string()),
                                   QString::fromStdString(egs.string())});
  ASSERT_TRUE(tool.waitForFinished(20000));
  ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  const QJsonObject json = QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
  ASSERT_EQ(json["block_total"].toInt(), blocks);
  const QJsonArray jsonBlocks = json["blocks"].toArray();
  const AnalysisStores& st = form->Stores();
  for (int b = 1; b <= blocks; ++b) {
    const QJsonObject jb = jsonBlocks[b - 1].toObject();
    EXPECT_EQ(static_cast<float>(jb["synchrony"].toDouble()), st.SynchronyValues[b]) << "block " << b;
    const QJsonArray spectrum = jb["spectrum"].toArray();
    for (int c = 1; c <= 2; ++c)
      for (int k = 1; k <= 64; ++k)
        ASSERT_EQ(static_cast<float>(spectrum[c - 1].toArray()[k - 1].toDouble()), st.SpectrumStore[b][c][k])
            << "block " << b << " channel " << c << " line " << k;
    const QJsonArray coherence = jb["coherence"].toArray();
    for (int k = 1; k <= 64; ++k)
      ASSERT_EQ(static_cast<float>(coherence[k - 1].toDouble()), st.CoherenceStore[b][k]) << "line " << k;
  }
  EXPECT_EQ(static_cast<float>(json["interval"].toObject()["synchrony_mean"].toDouble()), st.SynchronyMean);
}

// Follows two notes from the window to the file, one with quotation marks and one whose text was
// never entered.
TEST_F(Form2Test, NotesOfARecordingRunReachTheFile) {
  StartInstrument();
  auto form = Load();
  Type(*form, "annotata", "Anna");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 1; }, 30));
  form->RegistraClick();
  ASSERT_TRUE(RunUntil([&] { return form->flags().Acquiring && form->BlockCount() == 0; }, 30));
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 3; }, 30));
  form->AnnotaxClick();
  // Text in the file is enclosed in double quotes, so those inside a note are written as single
  // quotes.
  form->Text1->setText("occhi \"chiusi\"");
  form->Text1Enter();
  EXPECT_EQ(form->Label1->text(), "Registrazione Attiva");
  form->AnnotaxClick();  // left without a text
  ASSERT_EQ(form->Notes().size(), 2u);
  // The block numbers depend on when the clicks fell in the run, so they are taken from the window
  // and not fixed in the test.
  const int64_t first = form->Notes()[0].block, second = form->Notes()[1].block;
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));

  const std::string text = ReadAll(t.root() / "DATAFILE" / "annotata.EGS");
  // Begins with the last header field, the count of 2, so a match also shows that the real notes
  // took the place of the default note line.
  const std::string notes = ",2\r\n" + std::to_string(first) + ",\"occhi 'chiusi'\"\r\n" + std::to_string(second) +
                            ",\"\"\r\n";
  EXPECT_NE(text.find(notes), std::string::npos) << text.substr(0, 120);

  t.dialogs().ClearLog();
  form->Check1->click();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Solo su lettura file!"}) << "the curve needs a file";
}

// Whole blocks in a temporary recording file (header line, then two lines a block).
int TempBlocks(const fs::path& temp) {
  const std::string text = ReadAll(temp);
  return static_cast<int>(std::count(text.begin(), text.end(), '\n') - 1) / 2;
}

TEST_F(Form2Test, ACutCableLeavesEveryAppendedBlockInTheTemporaryFile) {
  sim = testing::StartSim(t.root(), 3, "cut:5", t.time().Scale());
  auto form = Load();
  // The accented letter checks that the subject survives the way through the temporary file, the
  // recovery and the analysis unchanged.
  Type(*form, "tagliato", "Niccolò");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 1; }, 30));
  form->RegistraClick();
  // Queued after Registra and ahead of the time-out, which comes up while the test is waiting
  // below.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);  // the time-out box: end the program
  ASSERT_TRUE(RunUntil([&] { return t.endRequests() > 0; }, 60));
  ASSERT_FALSE(t.dialogs().Shown().empty());
  EXPECT_EQ(t.dialogs().Shown().back().title, "Error!");
  const fs::path temp = t.root() / "DATAFILE" / "Tempor1.XXX";
  ASSERT_TRUE(fs::exists(temp));
  // The count began again at 0 with the restart, so it can be compared directly with the blocks in
  // the temporary file.
  const int blocks = form->BlockCount();
  EXPECT_GE(blocks, 1);
  EXPECT_EQ(TempBlocks(temp), blocks) << "every accepted block since the restart, and only those";

  // The tool turns what the run left into a recording; a block cut by the crash is left out.
  ASSERT_TRUE(AppendToFile(temp, "128,127,126"));
  auto tool = [](const QStringList& args) {
    QProcess p;
    p.start(VELQOR_TOOL_PROGRAM, args);
    EXPECT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  };
  const QString root = QString::fromStdString(t.root().string());
  // Recover writes the recording under the given name in the root's DATAFILE folder, where the
  // analyze call then reads it.
  const QJsonObject recovered = tool({"recover", QString::fromStdString(temp.string()), "tagliato", "--root", root});
  EXPECT_EQ(recovered["blocks"].toInt(), blocks);
  EXPECT_EQ(recovered["subject"].toString(), "Niccolò");
  const QJsonObject analysed = tool({"analyze", root + "/DATAFILE/tagliato.EGS"});
  EXPECT_EQ(analysed["block_total"].toInt(), blocks);
  EXPECT_FALSE(analysed["read_error"].toBool());
  EXPECT_EQ(analysed["header"].toObject()["subject"].toString(), "Niccolò");
}

using testing::FileSizeLimit;

TEST_F(Form2Test, AFullDiskSuspendsTheRecordingAndKeepsTheBlocksWrittenBefore) {
  StartInstrument();
  auto form = Load();
  Type(*form, "pieno", "Mario");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 1; }, 30));
  {
    // With 256 samples on two channels and about four characters a sample, a block takes some 2048
    // bytes: three need about 6144 and fit with the header, a fourth would pass 7000. The limit
    // stays in force until the results are ready, so the final recording is written under it too.
    FileSizeLimit limit(7000);  // the temporary file's header and three blocks
    form->RegistraClick();
    // Five blocks are more than the file can take, which shows that acquisition goes on after the
    // recording has been suspended.
    ASSERT_TRUE(RunUntil([&] { return form->flags().Acquiring && form->BlockCount() >= 5; }, 60));
    form->Stopd1Click();
    ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));
  }
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts[0].startsWith("Errore di scrittura della registrazione (disco pieno?)"));
  RecordingReader reader(ReadAll(t.root() / "DATAFILE" / "pieno.EGS"));
  RecordingHeader header;
  ASSERT_TRUE(reader.ReadRecordingHeader(header));
  SampleBlock block;
  int blocks = 0;
  while (!reader.AtEnd() && reader.ReadRecordedBlock(block)) ++blocks;
  EXPECT_EQ(blocks, 3);
}

TEST_F(Form2Test, ARecordingThatCannotBeWrittenStaysInTheTemporaryFile) {
  StartInstrument();
  auto form = Load();
  Type(*form, "bloccato", "Mario");
  form->Starts1Click();
  ASSERT_TRUE(RunUntil([&] { return form->BlockCount() >= 1; }, 30));
  form->RegistraClick();
  ASSERT_TRUE(RunUntil([&] { return form->flags().Acquiring && form->BlockCount() >= 3; }, 60));
  // Made during the run, because Starts1Click checks the name before it begins and would not
  // accept one already in use.
  fs::create_directory(t.root() / "DATAFILE" / "bloccato.EGS");  // the name is taken by a folder
  form->Stopd1Click();
  ASSERT_TRUE(RunUntil([&] { return form->flags().ResultsReady; }, 30));
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  EXPECT_TRUE(texts[0].startsWith("Impossibile scrivere la registrazione bloccato.EGS"));
  // With the final write refused, the temporary file is the only copy and must still hold each
  // block counted by the window.
  EXPECT_EQ(TempBlocks(t.root() / "DATAFILE" / "Tempor1.XXX"), form->BlockCount());
  EXPECT_FALSE(form->flags().Recording);
}

TEST_F(Form2Test, ArtefactThresholdDialog) {
  auto form = Load();
  form->ArtefactClick();  // the repair is on: the threshold cannot be changed
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{"Funzione attiva solo se si esclude\rla rimozione automatica artefatti"});
  form->Check2->click();
  struct Case { QString answer; int before, after; };
  // Accepted values are kept between 70 and 130 and rounded half to even, so 99.5 and 100.5 both
  // give 100. A text counts by its leading number, as in "85 gradi". Empty text, text without a
  // number, zero and negative values leave the threshold as it was and are not raised to 70.
  const Case cases[] = {{"65", 100, 70},   {"131", 100, 130}, {"99.5", 90, 100}, {"100.5", 90, 100},
                        {"40000", 90, 130}, {"", 90, 90},      {"abc", 90, 90},   {"0", 90, 90},
                        {"-5", 90, 90},    {"85 gradi", 90, 85}};
  for (const Case& c : cases) {
    // Each case first sets its starting value through the same dialog, so that an unchanged
    // threshold can be told from one left over from the case before.
    t.dialogs().QueueInputAnswer(QString::number(c.before));
    form->ArtefactClick();
    ASSERT_EQ(form->ArtefactThreshold(), c.before);
    t.dialogs().QueueInputAnswer(c.answer);
    form->ArtefactClick();
    EXPECT_EQ(form->ArtefactThreshold(), c.after) << c.answer.toStdString();
  }
  // The last box belongs to the last case, which started from 90: the prompt names the value
  // before the change.
  const ShownBox& box = t.dialogs().Shown().back();
  EXPECT_EQ(box.title, "Artefacts");
  EXPECT_TRUE(box.text.startsWith("Modifica soglia degli artefatti: valore attuale= 90\r"));
  // The last case left 85. The first click turns the repair on again and the second turns it off.
  form->Check2->click();
  form->Check2->click();
  EXPECT_EQ(form->ArtefactThreshold(), 130) << "each click of the repair box restores 130";
}

TEST_F(Form2Test, SpectrumBarsAreRoundedHalfToEvenAndKeptInTheBox) {
  auto form = Load();
  // Written straight into the window's stores, so the panels can be drawn from known values
  // without a run.
  AnalysisStores& st = form->Stores();
  st.BlockSpectrum[1][5] = 20;   // 255 - 3.125 * 20 = 192.5 -> 192
  st.BlockSpectrum[2][5] = 20;   // 3.125 * 20 + 1 = 63.5 -> 64
  st.BlockSpectrum[1][6] = 100;  // beyond the box: drawn to 1
  st.BlockSpectrum[2][6] = 100;  // drawn to 258
  form->DrawBlockPanels(false);
  auto bar = [&](int box, int k) {
    for (const DrawItem& i : form->Picture(box)->Items())
      if (i.op == DrawItem::Op::FilledBox && i.a.y() == 258 - 4 * k) return i.b.x();
    return -1.0;
  };
  EXPECT_EQ(bar(3, 5), 192);
  EXPECT_EQ(bar(4, 5), 64);
  EXPECT_EQ(bar(3, 6), 1);
  EXPECT_EQ(bar(4, 6), 258);
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori numerici max", 5, 15));
}

TEST_F(Form2Test, AmplitudeAxesFollowTheScale) {
  auto form = Load();
  struct Case { int scale; int ticks; QString last; };
  // Channel 2's axis: x = 0 up to 196 in steps of D.
  for (const Case& c : {Case{50, 10, " 45 "}, Case{55, 6, " 50 "}, Case{220, 11, " 200 "}}) {
    form->HScroll1->setValue(c.scale);
    int ticks = 0;
    QString last;
    for (const DrawItem& i : form->Picture(9)->Items()) {
      if (i.op == DrawItem::Op::Line) ++ticks;
      // Each later label replaces the one before, which leaves the outermost; the zero is left
      // out.
      if (i.op == DrawItem::Op::Print && i.text != "0") last = i.text;
    }
    EXPECT_EQ(ticks, c.ticks) << c.scale;
    EXPECT_EQ(last, c.last) << c.scale;
  }
  EXPECT_EQ(form->Label6->text(), "EEG microvolts 220");
}

}  // namespace
}  // namespace velqor
