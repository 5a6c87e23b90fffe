/*
 * Drives a loaded Form2 with stored recordings, no instrument needed, and compares what it draws
 * and computes with the results of a separate command-line tool. The fixture writes synthetic
 * recordings into the DATAFILE folder of the test root, opens them through a dialog answered in
 * advance and calls the window's handlers directly. Results are then read back from labels, drawn
 * items and the analysis stores, while the tool analyses the same file in its own process and
 * prints JSON. Dialog answers have to be queued before the call that asks for them, since the
 * handlers run to their end before the test continues.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSlider>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <fstream>

#include "ui/palette_color.h"
#include "eeg_window/form2.h"
#include "eeg_window/text_windows.h"
#include "common/number_text.h"
#include "drawn_texts.h"
#include "recording_fixture.h"
#include "test_services.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// Runs the tool to its end, for at most 20 seconds, and parses its standard output. Output that is
// not a JSON object gives an empty object, so later lookups read 0 or empty text. The checks are
// EXPECT because ASSERT cannot be used in a function that returns a value.
QJsonObject Tool(const QStringList& args) {
  QProcess tool;
  tool.start(VELQOR_TOOL_PROGRAM, args);
  EXPECT_TRUE(tool.waitForFinished(20000));
  EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
  return QJsonDocument::fromJson(tool.readAllStandardOutput()).object();
}

// A recording in the old character-coded layout: per block and channel 256
// characters whose codes are the samples, then 3 skipped characters.
std::string V3Recording(const std::vector<SampleBlock>& blocks, int channels) {
  // The last header field, 1, is the number of note lines that follow before the samples begin.
  std::string text = "\"Vecchio\",\"02/03/2009 V3\",\"" + std::to_string(channels) + "canali-128Hz\",1\r\n1,\"Nota: \"\r\n";
  for (const SampleBlock& b : blocks)
    for (int c = 1; c <= channels; ++c) {
      // Blocks hold two channels, so with four the index (c - 1) % 2 + 1 gives 1, 2, 1, 2:
      // channels 3 and 4 repeat the first two.
      for (int i = 1; i <= 256; ++i) text += static_cast<char>(static_cast<int>(b(i, (c - 1) % 2 + 1)));
      text += "\r\n ";
    }
  return text;
}

// Gives each test a loaded window with setup files in place and an empty dialog log, so the boxes
// a test counts are those it caused itself.
class Form2ReviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The setup files must exist before FormLoad runs. The 64 factors are all 1.
    t.WriteRootFile("INSTAL8S.VAL", "\"h\"\r\n\"Serial Port\",3\r\n\"Serial Test = YES\"\r\n");
    std::string ones;
    for (int i = 0; i < 64; ++i) ones += "1,";
    t.WriteRootFile("Factors.val", ones);
    form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    t.dialogs().ClearLog();
  }

  // The stream is a temporary that closes at the end of its statement, so the file is complete on
  // disk before the path is returned. Binary mode keeps the \r\n line ends exactly as given.
  fs::path WriteRecording(const std::string& name, const std::string& text) {
    const fs::path p = t.root() / "DATAFILE" / name;
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // The answer is queued first because OpenxClick asks for the file and reads it within the same
  // call.
  void Open(const fs::path& p) {
    t.dialogs().QueueOpenFileAnswer(QString::fromStdString(p.string()));
    form->OpenxClick();
  }

  // Plays a whole mouse gesture: press at the start, one move halfway, release at the end. The
  // interval is taken from the x positions; y stays at 100 throughout.
  void Drag(double from, double to) {
    form->Picture6MouseDown(from, 100);
    form->Picture6MouseMove((from + to) / 2, 100);
    form->Picture6MouseUp(to, 100);
  }

  // Declared before the form so that it is destroyed after it: the form is built on these
  // services.
  testing::TestServices t{0.01};
  std::unique_ptr<Form2> form;
};

// Blocks lie three units apart along x, so 100 blocks end at x = 300. The tests below depend on
// that scale for the interval, the limit at the last block and the press beyond the data.
TEST_F(Form2ReviewTest, OpeningReadsTheWholeFileAndIntervalsFollowTheMouse) {
  const fs::path p = WriteRecording("cento.EGS", testing::RecordingText(testing::SyntheticBlocks(100, 256), 2));
  Open(p);
  EXPECT_EQ(t.dialogs().Shown().at(0).text, QString::fromStdString((t.root() / "DATAFILE").string()));
  ASSERT_TRUE(form->flags().ResultsReady);
  EXPECT_TRUE(form->flags().Stopped);
  EXPECT_EQ(form->BlockTotal(), 100);
  // 100 blocks of 256 samples at 128 Hz are 2 s each, hence 200 s. The interval label counts 2.5 s
  // a block instead, so the same 100 blocks read 250 s there.
  EXPECT_EQ(form->Label8->text(), "Totale= 200s");
  EXPECT_EQ(form->Text2->text(), "cento.EGS");
  EXPECT_TRUE(form->Picture(1)->PrintedAt(" Nome file=cento.EGS", 0, 0));
  EXPECT_EQ(form->Picture(1)->Items().back().color, PaletteQColor(1));

  Drag(0, 400);  // the release is lowered to the last block
  EXPECT_EQ(form->Label4->text(), "Intervallo= 250s");

  // 8.7 / 3 = 2.9 gives block 2 and 31.9 / 3 = 10.6 gives block 10, both rounded down. Both ends
  // count: 9 blocks at 2.5 s make 22.5 s.
  Drag(8.7, 31.9);
  EXPECT_EQ(form->IntervalFirst(), 2);
  EXPECT_EQ(form->IntervalLast(), 10);
  EXPECT_EQ(form->Label4->text(), "Intervallo= 22.5s");
  const QJsonObject json = Tool({"analyze", "--interval", "2:10", QString::fromStdString(p.string())});
  const QJsonObject interval = json["interval"].toObject();
  // A reference, so after each drag it shows the stores as they are then; the value kept in
  // "before" further down is a copy for that reason.
  const AnalysisStores& st = form->Stores();
  // The stores count channels and lines from 1, the JSON arrays from 0. JSON numbers are doubles,
  // so they are narrowed to float before the exact comparison.
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 64; ++k)
      ASSERT_EQ(static_cast<float>(interval["mean_spectrum"].toArray()[c - 1].toArray()[k - 1].toDouble()),
                st.MeanSpectrum[c][k]);
  const char* bands[] = {"delta", "theta", "alpha", "beta"};
  for (int b = 0; b < 4; ++b)
    for (int e = 1; e <= 4; ++e)
      EXPECT_EQ(static_cast<float>(interval["bands"].toObject()[bands[b]].toArray()[e - 1].toDouble()),
                st.BandValues[b][e]);
  EXPECT_EQ(static_cast<float>(interval["synchrony_mean"].toDouble()), st.SynchronyMean);
  EXPECT_TRUE(form->Picture(3)->PrintedAt(
      "Alfa(verde)=" + QString::fromStdString(BoxText(st.BandValues[2][3])) + "uV", 5, 70));

  // The interval is still 2 to 10 here. Comments are given for the whole recording only, so the
  // click must end in a message.
  form->Command1Click();
  EXPECT_EQ(t.dialogs().MessageTexts().last(), "Commento solo sulla media globale");

  // A press beyond the data resets the interval and recomputes nothing.
  const float before = st.MeanSpectrum[1][20];
  Drag(301, 310);
  EXPECT_EQ(form->Label4->text(), "Intervallo non valido");
  EXPECT_EQ(form->IntervalFirst(), 1);
  EXPECT_EQ(form->IntervalLast(), 100);
  EXPECT_EQ(st.MeanSpectrum[1][20], before);

  // setValue runs the slider's handler at once, so the corrected position and the redrawn block
  // can be checked on the next lines.
  form->Slider1->setValue(150);
  EXPECT_EQ(form->Slider1->value(), 100) << "the slider snaps back to the last block";
  EXPECT_EQ(form->BlockCount(), 100);
  EXPECT_TRUE(form->Picture(6)->PrintedAt(
      "Syncro = " + QString::fromStdString(BoxText(st.SynchronyValues[100])), 470, 170));
}

// Looks at each drawing surface of the window after a file is opened, and requires that no text
// runs past its box or is printed over another.
TEST_F(Form2ReviewTest, TheOpenedFilesTextsAndTheReplayHelpFitTheirBoxes) {
  Open(WriteRecording("aiuto.EGS", testing::RecordingText(testing::SyntheticBlocks(4, 256))));
  ASSERT_TRUE(form->flags().ResultsReady);
  ASSERT_EQ(form->Picture(2)->Texts().size(), 4);
  EXPECT_TRUE(form->Picture(2)->Texts()[1].endsWith("un intervallo di dati qualsiasi"));
  for (const DrawingSurface* box : form->findChildren<DrawingSurface*>()) {
    const QString name = box->objectName() + ": ";
    EXPECT_TRUE(testing::TextsPastTheEdge(*box).isEmpty()) << (name + testing::TextsPastTheEdge(*box).join("|")).toStdString();
    EXPECT_TRUE(testing::OverprintedTexts(*box).isEmpty()) << (name + testing::OverprintedTexts(*box).join("|")).toStdString();
  }
}

TEST_F(Form2ReviewTest, CommentaryAndBackgroundCurveMatchTheTool) {
  const fs::path p = WriteRecording("intero.EGS", testing::RecordingText(testing::SyntheticBlocks(30, 256, 5)));
  Open(p);
  form->Command1Click();
  auto* form3 = qobject_cast<Form3*>(form->Form3Window());
  ASSERT_NE(form3, nullptr);
  const QJsonObject texts = Tool({"analyze", QString::fromStdString(p.string())})["commentary"].toObject()["texts"].toObject();
  const QStringList lines = form3->Surface().Texts();
  ASSERT_EQ(lines.size(), 10);
  EXPECT_EQ(lines[2], " Livello attuale Ansia = " + texts["anxiety"].toString());
  EXPECT_EQ(lines[3], " Bilanciamento fra gli emisferi = " + texts["balance"].toString());
  EXPECT_EQ(lines[4], " Sincronia attivita' fra gli emisferi = " + texts["synchrony"].toString());
  EXPECT_EQ(lines[5], " Livello ritmo Alfa = " + texts["alpha"].toString());
  form->Command1Click();
  EXPECT_EQ(form3->Surface().Texts().size(), 20) << "a second comment is printed below the first";

  form->Check1->click();
  const QJsonArray curve = Tool({"analyze", QString::fromStdString(p.string())})["background_curve"].toArray();
  // Compared as doubles and not narrowed to float, unlike the spectra; entry 0 of the JSON array
  // is channel 1.
  for (int k = 1; k <= 64; ++k)
    ASSERT_DOUBLE_EQ(form->Stores().BackgroundCurve[1][k].ToDouble(), curve[0].toArray()[k - 1].toDouble());
  const auto& items = form->Picture(3)->Items();
  // The curve must add exactly one line in colour 2 for each of the 64 spectrum lines.
  EXPECT_EQ(std::count_if(items.begin(), items.end(),
                          [&](const DrawItem& i) { return i.op == DrawItem::Op::Line && i.color == PaletteQColor(2); }),
            64);

  // Saving an image does not create folders, so the artifacts folder is made first.
  QDir().mkpath(VELQOR_ARTIFACTS);
  form->grab().save(QString(VELQOR_ARTIFACTS) + "/form2-review-background.png");
  form3->grab().save(QString(VELQOR_ARTIFACTS) + "/form3-commentary.png");
  form->Command2Click();
  // The second click must not print the text again: the surface is expected to hold
  // Form10::Lines() exactly once.
  form->Command2Click();
  ASSERT_NE(form->Form10Window(), nullptr);
  EXPECT_EQ(qobject_cast<Form10*>(form->Form10Window())->Surface().Texts(), Form10::Lines());
  form->Form10Window()->grab().save(QString(VELQOR_ARTIFACTS) + "/form10-information.png");
}

TEST_F(Form2ReviewTest, CheckOneNeedsAnOpenFile) {
  form->Check1->click();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Solo su lettura file!"});
}

// One window opens all four files in turn, so each opening must also replace what the previous
// file left behind.
TEST_F(Form2ReviewTest, OldAndFourChannelFilesAndDamagedFiles) {
  const auto blocks = testing::SyntheticBlocks(12, 256, 3);
  Open(WriteRecording("v3.EGS", V3Recording(blocks, 2)));
  EXPECT_EQ(form->BlockTotal(), 12);
  // A value in the last block's spectrum shows that it was analysed and not merely counted.
  EXPECT_EQ(form->Stores().SpectrumStore[12][1][20] > 0, true);
  // The four-channel file holds twice the characters for the same 12 blocks. Reading it as
  // two-channel data would not give 12.
  Open(WriteRecording("v3quattro.EGS", V3Recording(blocks, 4)));
  EXPECT_EQ(form->BlockTotal(), 12);

  std::string text = testing::RecordingText(blocks);
  // The search starts before the final \r\n and so finds the line end preceding the last line.
  // Cutting there drops that line, and the values appended next include the unreadable x4, which
  // leaves 11 of the 12 blocks whole.
  const size_t cut = text.rfind("\r\n", text.size() - 3);  // inside the last block
  text = text.substr(0, cut) + ",12,x4,5\r\n";
  t.dialogs().ClearLog();
  Open(WriteRecording("rotto.EGS", text));
  EXPECT_EQ(form->BlockTotal(), 11);
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(t.dialogs().MessageTexts()[0].startsWith("Il file e' danneggiato: sono stati letti 11 blocchi."));

  t.dialogs().ClearLog();
  // The header announces 500 notes but only two follow and no samples come after them, so there is
  // nothing to analyse and no results may be reported.
  Open(WriteRecording("vuoto.EGS", "\"S\",\"01/01/2020 V4\",\"2canali-128Hz\",500\r\n1,\"a\"\r\n2,\"b\"\r\n"));
  EXPECT_FALSE(form->flags().ResultsReady);
  ASSERT_EQ(t.dialogs().MessageTexts().size(), 1);
  EXPECT_TRUE(t.dialogs().MessageTexts()[0].startsWith("Il file non e' una registrazione leggibile:"));
}

// DisplayClick returns only when the replay is over, yet events are handled while it runs.
// Whatever has to happen during a replay is therefore put on a timer before the call.
TEST_F(Form2ReviewTest, ReplayShowsEveryBlockAndStopsOnStop) {
  Open(WriteRecording("replay.EGS", testing::RecordingText(testing::SyntheticBlocks(8, 256))));
  form->HScroll2->setValue(12);
  form->Slider1->setValue(1);
  form->DisplayClick();  // runs to the end of the file
  EXPECT_TRUE(form->flags().Replaying);
  EXPECT_EQ(form->BlockCount(), 8);
  EXPECT_EQ(form->Slider1->value(), 1);
  // Reaching the last block does not clear Replaying; until Stop is pressed, another Display is
  // refused with a message.
  form->DisplayClick();
  EXPECT_EQ(t.dialogs().MessageTexts().last(), "Premere prima Stop!");

  form->Stopd1Click();
  QTimer::singleShot(1, [&] { form->Stopd1Click(); });
  form->DisplayClick();
  EXPECT_LT(form->BlockCount(), 8);
  EXPECT_TRUE(form->Picture(1)->PrintedAt("Stop data...", 1, 1));

  // Closing the window during a replay stops it; the window closes once the replay returns.
  form->show();
  form->Stopd1Click();
  bool visibleDuringReplay = false;
  QTimer::singleShot(1, [&] {
    // Visibility is noted inside the timer callback because the window is already hidden by the
    // time DisplayClick returns.
    form->close();
    visibleDuringReplay = form->isVisible();
  });
  form->DisplayClick();
  EXPECT_TRUE(visibleDuringReplay);
  EXPECT_FALSE(form->isVisible());
  EXPECT_LT(form->BlockCount(), 8);
}

TEST_F(Form2ReviewTest, NotesDuringALiveRunAndTheSixtyNoteLimit) {
  // Notes are taken while no file is open; the count and positions do not need the instrument.
  form->AnnotaxClick();
  EXPECT_TRUE(form->Text1->isEnabled());
  EXPECT_EQ(form->Label1->text(), "Scrivi una nota poi premi Invio");
  ASSERT_EQ(form->Notes().size(), 1u);
  EXPECT_EQ(form->Notes()[0].block, 2) << "a note before block 2 is placed at block 2";
  form->Text1Enter();
  EXPECT_TRUE(form->Text1->isEnabled()) << "Enter in an empty box does nothing";
  form->Text1->setText("occhi \"chiusi\"");
  form->Text1Enter();
  EXPECT_FALSE(form->Text1->isEnabled());
  EXPECT_EQ(form->Label1->text(), "Registrazione Disattiva");
  // The first note is already there, so 59 more reach the limit of 60. The click after the loop is
  // the 61st and must add nothing.
  for (int i = 1; i < 60; ++i) form->AnnotaxClick();
  EXPECT_EQ(form->Notes().size(), 60u);
  form->AnnotaxClick();
  EXPECT_EQ(form->Notes().size(), 60u);
  EXPECT_EQ(t.dialogs().MessageTexts().last(), "Raggiunto il numero massimo di 60 note!");
}

// Prints twice, first refused and then accepted, and measures the dark area of the resulting page.
// It is skipped where the program that renders the PDF is not installed.
TEST_F(Form2ReviewTest, PrintingPlacesTheWindowImageOnThePage) {
  if (QStandardPaths::findExecutable("pdftoppm").isEmpty()) GTEST_SKIP() << "no pdftoppm";
  Open(WriteRecording("stampa.EGS", testing::RecordingText(testing::SyntheticBlocks(4, 256))));
  // Cancel in the box shown before printing must leave no PDF in the folder. The second attempt
  // has no queued answer and goes through.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form->StampaClick();
  EXPECT_TRUE(QDir(QString::fromStdString((t.root() / "DATAFILE").string())).entryList({"*.pdf"}).isEmpty());

  t.dialogs().ClearLog();
  form->StampaClick();
  ASSERT_EQ(t.dialogs().Shown().size(), 2u);
  EXPECT_EQ(t.dialogs().Shown()[0].text, "Accendere la stampante. Viene stampata l'immagine attuale.");
  EXPECT_EQ(t.dialogs().Shown()[0].title, "Printing");
  const QStringList pdfs = QDir(QString::fromStdString((t.root() / "DATAFILE").string())).entryList({"*.pdf"});
  ASSERT_EQ(pdfs.size(), 1);
  const QString pdf = QString::fromStdString((t.root() / "DATAFILE").string()) + "/" + pdfs[0];
  EXPECT_TRUE(t.dialogs().Shown()[1].text.contains(pdf));

  // Rendered at 254 dots per inch, one millimetre is ten pixels; into the test's own root,
  // never a name shared with another run of the suite on the machine.
  const QString png = QString::fromStdString((t.root() / "printed-page").string());
  ASSERT_EQ(QProcess::execute("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, png}), 0);
  const QImage page(png + ".png");
  ASSERT_FALSE(page.isNull());
  EXPECT_NEAR(page.width(), 2100, 2);
  // The bounds start inverted, so the first dark pixel found sets them. Checking every second
  // pixel can miss an edge by one, which the tolerance of 4 below allows for.
  int left = page.width(), top = page.height(), right = 0, bottom = 0;
  for (int y = 0; y < page.height(); y += 2)
    for (int x = 0; x < page.width(); x += 2)
      if (page.pixelColor(x, y).lightness() < 250) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  // At ten pixels a millimetre the image starts 10 mm from the left and top edges and ends at 200
  // mm across and 155 mm down, so it measures 190 by 145 mm.
  EXPECT_NEAR(left, 100, 4);
  EXPECT_NEAR(top, 100, 4);
  EXPECT_NEAR(right, 2000, 4);
  EXPECT_NEAR(bottom, 1550, 4);
  QFile::remove(png + ".png");
}

}  // namespace
}  // namespace velqor
