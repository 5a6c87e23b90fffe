/*
 * Drives the installation window through its buttons, with a simulated instrument on a chosen port
 * or with none. Start tries the ports in turn, a port that answers gets a data test on two
 * channels, and the result goes into the installation record. The tests follow the scan by
 * sampling Picture1 from timers while the event loop runs, then compare window, record and
 * simulator. They also cover the ways out: End and closing the window during the scan, and a new
 * Start after a scan that found nothing.
 */
#include "device/form6.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <set>

#include "ui/palette_color.h"
#include "device/installation_record.h"
#include "sim_fixture.h"

namespace velqor {
namespace {

using testing::LinkTestServices;
using testing::RunUntil;
using testing::StartSim;

// Start, and the event loop served until the scan and the data test have ended.
void ClickStartAndRunTheScan(LinkTestServices& t, Form6& form) {
  // The buttons are found by object name, so renaming them in the form breaks these tests at run
  // time, not at compile time.
  form.findChild<QPushButton*>("Startx")->click();
  EXPECT_TRUE(form.Scanning()) << "Start returns at once";
  // The scan goes on in the event loop after the click, and ends when a port was tested, none was
  // found, or the window was closed.
  ASSERT_TRUE(RunUntil(t, [&] { return !form.Scanning(); }, 120));
}

// Opened without text mode, so line ends stay as written and the check for "\r\n" in the record
// means something. A file that cannot be opened reads as empty.
std::string ReadAll(const std::filesystem::path& p) {
  QFile f(QString::fromStdString(p.string()));
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll().toStdString();
}

TEST(Form6, FindsTheInstrumentOnCom3ShowsBothChannelsAndWritesTheRecord) {
  LinkTestServices t;
  auto sim = StartSim(t.root(), 3, "none", 0.01);
  Form6 form(t.services());
  EXPECT_EQ(form.windowTitle(), "Velquor - Installation  File");
  EXPECT_TRUE(form.Surface().PrintedAt("*** QUARVANE ***", 540, 2));
  EXPECT_TRUE(form.Surface().PrintedAt("Quindi premete START. ", 430, 160));
  EXPECT_TRUE(form.Surface().PrintedAt("Verra' creato un file di informazione.", 430, 180));

  // What Picture1 shows while the scan waits, and at each 1.5-second pause.
  std::set<QString> shown;
  QTimer watch;
  // The texts are replaced as the scan moves on, so they are collected every millisecond. A set
  // takes the repeats but loses the order, which the test without instrument checks instead.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    for (const QString& s : form.Picture1()->Texts()) shown.insert(s);
  });
  watch.start(1);
  struct Channel { QString caption; int lines; bool blue; };
  std::vector<Channel> channels;
  // Takes a picture of Picture1 at each timeout of the form's own timer: the first text as
  // caption, the number of lines, and whether all of them have palette colour 1.
  QObject::connect(form.findChild<QTimer*>("Timer1"), &QTimer::timeout, [&] {
    const DrawingSurface& p = *form.Picture1();
    Channel c{p.Texts().value(0), 0, true};
    for (const DrawItem& item : p.Items())
      if (item.op == DrawItem::Op::Line) {
        ++c.lines;
        // Starts true and turns false at the first line of another colour. With no lines at all it
        // stays true, which is why the number of lines is checked too.
        c.blue = c.blue && item.color == PaletteQColor(1);
      }
    if (!p.Items().empty() && p.Items()[0].op == DrawItem::Op::Print) {
      EXPECT_EQ(p.Items()[0].a, QPointF(2, 4));
    }
    channels.push_back(c);
  });

  ClickStartAndRunTheScan(t, form);
  watch.stop();

  for (const char* text : {"Test Port n 1 ", "Test Port n 2 ", "Test Port n 3 ", "Attendere...",
                           "Found OK port  3 ", " Attendere circa 10 secondi..."})
    EXPECT_TRUE(shown.count(text)) << text;
  // The scan has to stop at the port that answered.
  EXPECT_FALSE(shown.count("Test Port n 4 "));
  ASSERT_EQ(channels.size(), 3u);  // two channels, then the pause after the record
  EXPECT_EQ(channels[0].caption, "Channel= 1 ");
  EXPECT_EQ(channels[1].caption, "Channel= 2 ");
  EXPECT_EQ(channels[0].lines, 600);
  EXPECT_TRUE(channels[0].blue && channels[1].blue);

  EXPECT_EQ(form.PortFound(), 3);
  EXPECT_TRUE(form.Done());
  EXPECT_TRUE(form.Picture1()->PrintedAt(" OK!   Press END", 1, 30));
  const QByteArray& sent = sim->LastAnswer();
  ASSERT_EQ(sent.size(), 1200);
  // The block alternates the two channels: sample i of channel ch is byte (i - 1) * 2 + ch - 1.
  // Sample 1 gives bytes 0 and 1, and sample 600 of channel 2 gives byte 1199, the last of 1200.
  // The cast is needed because char may be signed.
  for (int i = 1; i <= 600; ++i)
    for (int ch = 1; ch <= 2; ++ch)
      ASSERT_EQ(form.Sample(i, ch), static_cast<uint8_t>(sent[(i - 1) * 2 + ch - 1])) << i << "," << ch;

  const std::string record = ReadAll(t.services().root.InstallationRecord());
  // Checks the exact text, quotes and line ends included; reading the record back afterwards shows
  // that the program's own reader accepts it.
  EXPECT_NE(record.find("\r\n\"Serial Port\",3\r\n\"Serial Test = YES\"\r\n"), std::string::npos) << record;
  const RecordReading r = ReadInstallationRecord(t.services().root.InstallationRecord());
  EXPECT_EQ(r.record.port, 3);
  EXPECT_FALSE(r.record.NeedsPortTest());

  // Start a second time: nothing happens.
  const int tests = sim->LinkTests();
  form.findChild<QPushButton*>("Startx")->click();
  // An unchanged count of link tests proves that the second click did not even reach the
  // instrument.
  EXPECT_EQ(sim->LinkTests(), tests);
  EXPECT_FALSE(form.Scanning());
  form.findChild<QPushButton*>("Endx1")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(t.endRequests(), 0);
}

TEST(Form6, ANewPortTestKeepsTheLanguageChosenInTheMenu) {
  LinkTestServices t;
  InstallationRecord chosen;
  // The record exists with a language but no tested port, as after a choice in the menu. The scan
  // must fill in the port without losing that line.
  chosen.language = "Language = english";
  ASSERT_TRUE(WriteInstallationRecord(t.services().root.InstallationRecord(), chosen));
  auto sim = StartSim(t.root(), 3, "none", 0.01);
  Form6 form(t.services());
  ClickStartAndRunTheScan(t, form);
  ASSERT_TRUE(form.Done());
  const RecordReading r = ReadInstallationRecord(t.services().root.InstallationRecord());
  EXPECT_EQ(r.record.port, 3);
  EXPECT_FALSE(r.record.NeedsPortTest());
  EXPECT_EQ(r.record.language, "Language = english");
}

TEST(Form6, EndDuringTheDataTestClosesTheWindowWithoutARecord) {
  LinkTestServices t;
  // Answers the link test, never sends the block: the data test waits until End.
  auto sim = StartSim(t.root(), 2, "no-blocks", 0.01);
  Form6 form(t.services());
  QObject::connect(sim.get(), &sim::SimInstrument::event, [&](const QString& line) {
    // The click comes from a timer and not from within the simulator's signal, so the form is back
    // in the event loop when End arrives. With the form as context, the click is dropped if the
    // form is destroyed first.
    if (line == "request 150")
      QTimer::singleShot(5, &form, [&] { form.findChild<QPushButton*>("Endx1")->click(); });
  });
  ClickStartAndRunTheScan(t, form);
  // One request shows that the link test had passed and that End fell in the data test, not in the
  // search for a port.
  EXPECT_EQ(sim->Requests(), 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(form.Done());
  EXPECT_FALSE(std::filesystem::exists(t.services().root.InstallationRecord()));
  EXPECT_EQ(t.endRequests(), 0);
}

TEST(Form6, ClosingDuringTheScanEndsTheProgramAtTheNextPort) {
  LinkTestServices t;
  Form6 form(t.services());
  // Closes the window itself instead of pressing End. This way the program is asked to end,
  // whereas End leaves the count of end requests at 0.
  QTimer::singleShot(5, &form, [&] { form.close(); });
  ClickStartAndRunTheScan(t, form);
  EXPECT_EQ(t.endRequests(), 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(std::filesystem::exists(t.services().root.InstallationRecord()));
}

TEST(Form6, AScanWithoutInstrumentShowsEachPortInTurnAndStartAndEndWorkAfterIt) {
  LinkTestServices t;
  Form6 form(t.services());
  std::vector<QString> progress;  // each "Porta N di 16" once, in the order shown
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    // Only the text noted last is compared, so a port shown for several milliseconds is noted
    // once, but one that came back after another would appear twice and fail the comparison.
    for (const QString& s : form.Picture1()->Texts())
      if (s.startsWith("Porta ") && (progress.empty() || progress.back() != s)) progress.push_back(s);
  });
  watch.start(1);
  std::vector<QString> expected;
  for (int n = 1; n <= 16; ++n) expected.push_back(QString("Porta %1 di 16").arg(n));

  ClickStartAndRunTheScan(t, form);
  EXPECT_EQ(progress, expected);
  // The whole list is compared, so no progress line may be left beside the closing message.
  EXPECT_EQ(form.Picture1()->Texts(),
            (QStringList{"None serial port usable!", "Please verify the connection between",
                         "the instrument and the computer.", "Premere Start per cercare di nuovo, End per chiudere."}));
  EXPECT_EQ(form.PortFound(), 0);

  // Start again: the instrument plugged in meanwhile is found.
  progress.clear();
  // The instrument appears on port 2 only now. The second scan has to start again from port 1 and
  // stop at 2.
  auto sim = StartSim(t.root(), 2, "none", 0.01);
  ClickStartAndRunTheScan(t, form);
  watch.stop();
  EXPECT_EQ(progress, (std::vector<QString>{"Porta 1 di 16", "Porta 2 di 16"}));
  EXPECT_EQ(form.PortFound(), 2);
  EXPECT_TRUE(form.Done());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(t.endRequests(), 0);
}

TEST(Form6, EndClosesTheWindowAfterAScanThatFoundNothing) {
  LinkTestServices t;
  Form6 form(t.services());
  ClickStartAndRunTheScan(t, form);
  // Makes sure End is pressed after a scan that ended without a port.
  ASSERT_EQ(form.PortFound(), 0);
  form.findChild<QPushButton*>("Endx1")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(t.endRequests(), 0);
}

}  // namespace
}  // namespace velqor
