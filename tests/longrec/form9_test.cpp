/*
 * Drives the long recording window by its buttons, boxes and mouse events and checks what it
 * draws, says and writes. In the live tests a simulated instrument, started before the window and
 * on the same time scale, serves the ticks; Watch copies the stores at each tick's signal, and
 * these copies are later compared with the records of the .CYB file. A stop takes effect at the
 * end of a tick, so the tests wait until Acquiring is false before they open the file. The reading
 * tests need no instrument and page through files built in memory.
 */
#include "longrec/form9.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest/QTest>
#include <algorithm>
#include <cmath>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

#include "common/file_io.h"
#include "common/number_text.h"
#include "device/installation_record.h"
#include "file_size_limit.h"
#include "sim_fixture.h"
#include "liveout/live_out.h"
#include "osc_listener.h"
#include "ui/palette_color.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

FixedDecimal Fx(double v) { return FixedDecimal::FromDouble(v); }
QColor Pal(int n) { return PaletteQColor(n); }
QString BoxQ(float v) { return QString::fromStdString(BoxText(v, '.')); }

// Looks for one drawn item by kind, color and both end points. The points must come in the drawing
// order, so a line from a to b is not found as b to a; 1e-9 takes up the rounding of double
// arithmetic.
bool HasItem(const DrawingSurface* box, DrawItem::Op op, QPointF a, QPointF b, const QColor& color) {
  for (const DrawItem& i : box->Items())
    if (i.op == op && i.color == color && std::abs(i.a.x() - a.x()) < 1e-9 && std::abs(i.a.y() - a.y()) < 1e-9 &&
        std::abs(i.b.x() - b.x()) < 1e-9 && std::abs(i.b.y() - b.y()) < 1e-9)
      return true;
  return false;
}

int CountItems(const DrawingSurface* box, DrawItem::Op op, const QColor& color) {
  const auto& items = box->Items();
  return static_cast<int>(
      std::count_if(items.begin(), items.end(), [&](const DrawItem& i) { return i.op == op && i.color == color; }));
}

using testing::ReadAll;

// What the window computed for one tick, as the record of the file must hold it.
struct TickSnapshot {
  int tick = 0, pageTick = 0;
  bool recorded = false;
  std::array<std::array<FixedDecimal, 65>, 3> spectrum{};
  TrendRow row{};
  QString time;  // Label5
};

using testing::FileSizeLimit;

// Gives a test its set-up files, its data folder and the clock of the services. A form is a local
// of its test and is destroyed before the fixture, which the form's tick slot writes to.
class Form9Test : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallationRecord record;
    record.port = 3;
    record.serialTest = "Serial Test = YES";
    // FormLoad takes the port from this record, so it must be written before Load; port 3 is also
    // the one given to StartSim.
    ASSERT_TRUE(WriteInstallationRecord(t.services().root.InstallationRecord(), record));
    std::string factors;
    for (int i = 1; i <= 64; ++i) factors += (i % 2 ? "1\r\n" : "1.25\r\n");
    t.WriteRootFile("Factors.val", factors);
  }

  std::unique_ptr<Form9> Load() {
    auto form = std::make_unique<Form9>(t.services());
    form->FormLoad();
    return form;
  }

  static void Type(Form9& f, const QString& name, const QString& subject) {
    f.Text1->setText(name);
    f.Text2->setText(subject);
  }

  bool RunUntil(const std::function<bool()>& done, double suiteSeconds) {
    return testing::RunUntil(t, done, suiteSeconds);
  }

  // Keeps what the window computed at every tick.
  void Watch(Form9& f) {
    // The connection ends with the form that sends the signal. The values are copied because a
    // later page writes over the same rows. onTick runs after the copy is stored, so it finds the
    // present tick in ticks.back().
    QObject::connect(&f, &Form9::TickProcessed, [this, &f] {
      TickSnapshot s;
      s.tick = f.TickCount();
      s.pageTick = f.PageTick();
      s.recorded = f.flags().Recording;
      for (int c = 1; c <= 2; ++c)
        for (int k = 1; k <= 64; ++k) s.spectrum[c][k] = f.Stores().TickSpectrum[c][k];
      s.row = f.Stores().TrendTable[f.PageTick()];
      s.time = f.Label5->text();
      ticks.push_back(s);
      if (onTick) onTick(f);
    });
  }

  int Recorded() const {
    return static_cast<int>(std::count_if(ticks.begin(), ticks.end(), [](const TickSnapshot& s) { return s.recorded; }));
  }

  static bool HasTimeAxis(Form9& f) {
    const DrawingSurface& w = f.Surface();
    // The marks stand 19.5 units apart from x = 10, which puts the sixtieth at 10 + 1150.5 =
    // 1160.5; the first mark is 10 units long and the last one 6.
    return HasItem(&w, DrawItem::Op::Line, {10, 800}, {10, 810}, w.ForeColor()) &&
           HasItem(&w, DrawItem::Op::Line, {10 + 19.5 * 59, 800}, {10 + 19.5 * 59, 806}, w.ForeColor()) &&
           w.PrintedAt(" 0 ", -2, 810) && w.PrintedAt(" 9 ", 1051, 810) && w.PrintedAt("10", 1160, 810) &&
           w.PrintedAt("Tempo-minuti", 482, 815);
  }

  fs::path DataFile(const std::string& name) const { return t.root() / "DATAFILE" / name; }

  // Declared before sim, so the simulated instrument is destroyed first and the services are still
  // there while it ends.
  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
  std::vector<TickSnapshot> ticks;
  std::function<void(Form9&)> onTick;
};

const QString kInvalidName = "Nome di file non valido!\rScrivere solo un nome, senza cartelle.";

TEST_F(Form9Test, StartChecksTheNamesInOrder) {
  std::ofstream(DataFile("Test.cyb")) << "x";
  struct Case { QString name, subject, message, nameAfter; };
  // With both boxes empty the file name is asked for first. The ending .CYB is cut off in capitals
  // and with a name before it: TEST.CYB becomes TEST and meets Test.cyb on disk, whereas test.cyb
  // keeps its ending and passes as a new name, as does .CYB alone. The cut happens even when the
  // name is then refused, as ../fuori shows.
  const Case cases[] = {
      {"", "", "Scrivere nome file!", ""},
      {"nuovo", "", "Scrivere nome soggetto!", "nuovo"},
      {"TEST", "Mario", "Questo file esiste gia', cambiare nome del file.", "TEST"},
      {"TEST.CYB", "Mario", "Questo file esiste gia', cambiare nome del file.", "TEST"},
      {"a/b", "Mario", kInvalidName, "a/b"},
      {"../fuori.CYB", "Mario", kInvalidName, "../fuori"},
      // A name kept as typed goes on to the link, which finds no instrument here.
      {"test.cyb", "Mario", "Errore! Non c'e' comunicazione!", "test.cyb"},
      {".CYB", "Mario", "Errore! Non c'e' comunicazione!", ".CYB"},
  };
  auto form = Load();
  for (const Case& c : cases) {
    t.dialogs().ClearLog();
    Type(*form, c.name, c.subject);
    form->Startx1Click();
    EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{c.message}) << c.name.toStdString();
    EXPECT_EQ(form->Text1->text(), c.nameAfter);
    EXPECT_FALSE(form->Acquiring());
  }
  EXPECT_EQ(form->Label3->text(), "Data: " + form->RunDate());
}

TEST_F(Form9Test, LoadShowsTheHelpAndTheScalesFollowTheScrollBar) {
  auto form = Load();
  EXPECT_EQ(form->windowTitle(), "Quarvane Software - Velquor Long Recording");
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty());
  const QStringList help = form->Picture(8)->Texts();
  ASSERT_EQ(help.size(), 19);
  EXPECT_EQ(help[0], " Raccomandazione: Eseguire questo programma in grafica 768x1024");
  EXPECT_EQ(help[18], " dei vari parametri.");
  EXPECT_FALSE(form->Text3->isEnabled());
  EXPECT_EQ(form->Label4->text(), "Scala EEG uV 100");
  EXPECT_TRUE(Form9Test::HasTimeAxis(*form));

  struct Case { int scale; QStringList labels; double lastX5, lastX6; };
  const Case cases[] = {
      {20, {" 5 ", " 10 ", " 15 ", " 20 "}, 0 - 3, 200 - 10},
      {100, {" 20 ", " 40 ", " 60 ", " 80 ", " 100 "}, 0 - 3, 200 - 10},
      {220,
       {" 20 ", " 40 ", " 60 ", " 80 ", " 100 ", " 120 ", " 140 ", " 160 ", " 180 ", " 200 ", " 220 "},
       0 - 3,
       200 - 10},
      {50, {" 10 ", " 20 ", " 30 ", " 40 ", " 50 "}, 0 - 3, 200 - 10},
  };
  for (const Case& c : cases) {
    // A scroll bar signals nothing when it is given the value it already has; going by 110 makes
    // the case of 100 a change whatever value came before.
    form->HScroll1->setValue(c.scale == 100 ? 110 : c.scale);
    form->HScroll1->setValue(c.scale);
    EXPECT_EQ(form->Label4->text(), "Scala EEG uV=" + QString::fromStdString(CaptionText(c.scale)));
    for (int box : {5, 6}) {
      QStringList texts = form->Picture(box)->Texts();
      ASSERT_FALSE(texts.isEmpty());
      EXPECT_EQ(texts.takeFirst(), "0");
      EXPECT_EQ(texts, c.labels) << c.scale << " Picture" << box;
    }
    // The number at each axis' end stays by its mark, and whole inside its box ("10(" was
    // once all of 100 that showed).
    for (auto [box, mark] : {std::pair{5, c.lastX5}, std::pair{6, c.lastX6}}) {
      const DrawingSurface* p = form->Picture(box);
      const QString last = c.labels.last(), digits = last.trimmed();
      const auto item = std::find_if(p->Items().begin(), p->Items().end(),
                                     [&](const DrawItem& i) { return i.op == DrawItem::Op::Print && i.text == last; });
      ASSERT_NE(item, p->Items().end());
      // The labels have a blank on both sides, so the left edge of the digits is the print
      // position plus the width of the leading blank; the blanks themselves may stick out of the
      // box.
      const double left = item->a.x() + p->TextWidth(last.left(last.indexOf(digits)));
      EXPECT_GE(left, 0) << c.scale << " Picture" << box;
      EXPECT_LE(left + p->TextWidth(digits), p->ScaleWidth()) << c.scale << " Picture" << box;
      EXPECT_NEAR(item->a.x(), mark, p->TextWidth(last)) << c.scale << " Picture" << box;
    }
  }
  // 100: a mark every 20 units; 20: every 50, the first labelled at 150 - 8.
  form->HScroll1->setValue(100);
  // Picture 5 counts from its right edge at 200 and picture 6 from the left. At scale 100 a value
  // of 20 lies 200 * 20 / 100 = 40 from zero, so the marks are at 160 and 40, with the labels 8
  // further left at 152 and 32.
  EXPECT_TRUE(HasItem(form->Picture(5), DrawItem::Op::Line, {160, 1}, {160, 5}, Pal(1)));
  EXPECT_TRUE(form->Picture(5)->PrintedAt(" 20 ", 152, 5));
  EXPECT_TRUE(form->Picture(6)->PrintedAt(" 20 ", 32, 5));
  form->HScroll1->setValue(20);
  EXPECT_TRUE(form->Picture(5)->PrintedAt(" 5 ", 142, 5));

  form->UscitaClick();
  EXPECT_FALSE(form->isVisible()) << "Exit closes an idle window";
}

TEST_F(Form9Test, MissingRecordAndFactorsAreReportedAtLoad) {
  // SetUp has written the files, so they are removed before the load. Without the record the port
  // is 1.
  t.RemoveSetupFiles();
  auto form = Load();
  EXPECT_TRUE(t.SetupFilesReported());
  EXPECT_EQ(form->PortNumber(), 1);
}

TEST_F(Form9Test, ARunTicksDrawsStopsAndExits) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  QStringList times;
  bool checked = false;
  onTick = [&](Form9& f) {
    times << f.Label5->text();
    // Checks the third tick of the first page once. The flag also lets the test prove below that
    // the checks ran, since a slot that was not called would let them pass unseen.
    if (f.PageTick() != 3 || checked) return;
    checked = true;
    // The drawings of the third tick, at their exact coordinates.
    const LongRecordingStores& st = f.Stores();
    const FixedDecimal g = Fx(1.95), r = Fx(2.046);
    for (int i : {1, 10, 64}) {
      EXPECT_TRUE(HasItem(f.Picture(3), DrawItem::Op::FilledBox, {200 - (g * st.TickSpectrum[1][i]).ToDouble(),
                          128.0 - 2 * i}, {200, 129.0 - 2 * i}, Pal(i <= 6 ? 4 : i <= 14 ? 12 : i <= 24 ? 10 : 13)))
          << i;
      EXPECT_TRUE(HasItem(f.Picture(4), DrawItem::Op::FilledBox, {1, 128.0 - 2 * i},
                          {(g * st.TickSpectrum[2][i]).ToDouble(), 129.0 - 2 * i},
                          Pal(i <= 6 ? 4 : i <= 14 ? 12 : i <= 24 ? 10 : 13)))
          << i;
    }
    // The mean curve is held inside the box: a mean of 110 gives 200 - 214.5 = -14.5 and is drawn
    // at 1.
    const double m1 = std::max(1.0, 200 - (g * st.PageMeanSpectrum[1][1]).ToDouble());
    const double m2 = std::max(1.0, 200 - (g * st.PageMeanSpectrum[1][2]).ToDouble());
    EXPECT_TRUE(HasItem(f.Picture(3), DrawItem::Op::Line, {m1, 128}, {m2, 126}, Pal(1)));
    EXPECT_EQ(CountItems(f.Picture(3), DrawItem::Op::Line, Pal(0)), 21) << "marks every 10 units at scale 100";
    EXPECT_EQ(CountItems(f.Picture(1), DrawItem::Op::Line, Pal(1)), 255);
    EXPECT_TRUE(f.Picture(9)->PrintedAt("Disturbo 50Hz", 70, 1));
    EXPECT_EQ(f.Picture(9)->Texts().size(), 3);
    EXPECT_TRUE(f.Picture(3)->PrintedAt("Valori media", 2, 6));
    EXPECT_TRUE(f.Picture(3)->PrintedAt("Delta=" + BoxQ(st.BandMean[1][0]), 2, 41));
    EXPECT_TRUE(f.Picture(4)->PrintedAt("Beta2=" + BoxQ(st.BandMean[2][4]), 135, 13));
    EXPECT_TRUE(f.Picture(3)->PrintedAt("Syncro=" + BoxQ(st.TrendTable[3][1].ToFloat()), 2, 49));
    // Segment j joins rows j - 1 and j, so the first one starts from row 0. Synchrony is drawn
    // about the middle, +30 at y = 70; the alpha means rise from the bottom, where 50 gives 200 -
    // 102.3 = 97.7.
    for (int j = 1; j <= 3; ++j) {
      EXPECT_TRUE(HasItem(f.Picture(8), DrawItem::Op::Line, {j - 1.0, 100 - st.TrendTable[j - 1][1].ToDouble()},
                          {double(j), 100 - st.TrendTable[j][1].ToDouble()}, Pal(1)));
      EXPECT_TRUE(HasItem(f.Picture(8), DrawItem::Op::Line,
                          {j - 1.0, 200 - (r * st.TrendTable[j - 1][4]).ToDouble()},
                          {double(j), 200 - (r * st.TrendTable[j][4]).ToDouble()}, Pal(10)))
          << "alpha means";
    }
  };
  Type(*form, "corsa", "Mario");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->Acquiring(); }, 30)) << "the link is set up";
  EXPECT_TRUE(form->LinkOk());
  ASSERT_TRUE(RunUntil([&] { return form->TickCount() >= 4; }, 30));
  EXPECT_TRUE(checked);
  ASSERT_GE(times.size(), 2);
  EXPECT_EQ(times[0], "Tempo= 0min. 2s");
  EXPECT_EQ(times[1], "Tempo= 0min. 4s");

  form->UscitaClick();
  EXPECT_TRUE(form->isVisible()) << "Exit during a run does nothing";
  // Opening a file during a run is refused; this gives the first of the two messages compared
  // below, and the early Reg OFF gives the second.
  form->OpenFileClick();
  form->PRecONClick();
  EXPECT_TRUE(RunUntil([&] { return form->flags().Recording; }, 1)) << "a tenth of a second later";
  form->PRecOFFClick();
  EXPECT_TRUE(form->flags().Recording) << "less than a minute";
  EXPECT_EQ(form->Label6->text(), "Registraz. minima=1 minuto!");
  EXPECT_EQ(t.dialogs().MessageTexts(),
            (QStringList{"Chiudere la registrazione dati!\rPremere il tasto Stop ", "Registrazione minima=1 minuto!"}));
  EXPECT_TRUE(fs::exists(DataFile("corsa.CYB")));
  ASSERT_TRUE(RunUntil([&] { return form->PageTick() == 1; }, 30)) << "Reg ON restarts the page";
  ASSERT_TRUE(RunUntil([&] { return form->PageTick() >= 3; }, 30));
  // The tick in progress still belongs to the old page: with N here, tick N + 1 ends that page and
  // N + 2 is tick 1 of the new one.
  const int beforeAzzera = form->TickCount();
  form->Azzera1Click();
  ASSERT_TRUE(RunUntil([&] { return form->PageTick() == 1; }, 30)) << "Azzera restarts the page";
  EXPECT_EQ(form->TickCount(), beforeAzzera + 2) << "at the end of the tick in progress";
  EXPECT_TRUE(form->flags().Recording) << "a page restart does not end the recording";

  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  EXPECT_EQ(form->Label6->text(), "Stopped..");
  EXPECT_FALSE(form->flags().Recording);
  EXPECT_TRUE(form->Picture(1)->Items().empty());
  EXPECT_TRUE(RunUntil([&] { return sim->Stops() >= 1; }, 5));
  const int ticksAtStop = form->TickCount();
  // A real tenth of a second, not the suite's time, gives a timer left running the chance to bring
  // another tick.
  QTest::qWait(100);
  EXPECT_EQ(form->TickCount(), ticksAtStop) << "no tick after the stop";
  std::printf("[ measured ] last tick: %.2f ms of processing and drawing\n", form->LastProcessingMs());

  QDir().mkpath(VELQOR_ARTIFACTS);
  form->grab().save(QString(VELQOR_ARTIFACTS) + "/form9-after-run.png");

  t.dialogs().ClearLog();
  // The answer is queued before the click because the box asks for it within StampaClick. Cancel
  // keeps the test from printing, and the print request stays unset since no tick is waited for.
  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form->StampaClick();  // stopped: prints at once
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  EXPECT_EQ(t.dialogs().Shown()[0].text, "Accendere la stampante.  Viene stampata l'immagine attuale.");
  EXPECT_EQ(t.dialogs().Shown()[0].title, "Stampa Immagine");
  EXPECT_FALSE(form->Session().requests().print);

  form->UscitaClick();
  EXPECT_FALSE(form->isVisible());
}

TEST_F(Form9Test, AStartPressedWhileAStopWaitsForItsTickStartsANewRunAfterIt) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  Type(*form, "dopo", "Mario");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->TickCount() >= 3; }, 30));
  form->Stopx1Click();
  form->Startx1Click();  // the tick in progress has not ended yet
  // The new run counts from 1, and the old one could only go on above this number, so a later tick
  // with a smaller number belongs to the new run. Acquiring alone would not tell the two runs
  // apart.
  const int ticksAtStop = form->TickCount();
  ASSERT_TRUE(RunUntil([&] { return sim->Stops() >= 1; }, 30)) << "the Stop is not lost";
  ASSERT_TRUE(RunUntil([&] { return form->Acquiring() && !ticks.empty() && ticks.back().tick < ticksAtStop; }, 30))
      << "the Start is not lost either: a new run counts its ticks from 1";
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << t.dialogs().MessageTexts().join("|").toStdString();
}

TEST_F(Form9Test, EveryTickSendsItsTrendRowToOtherPrograms) {
  testing::OscListener listener;
  LiveOut out(listener.Target());
  t.services().outputs = {&out};
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  Type(*form, "tendenze", "Mario");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->TickCount() >= 4; }, 30));
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  ASSERT_TRUE(QTest::qWaitFor([&] { return listener.Drain().size() >= ticks.size(); }, 5000));
  // The wait above ends as soon as there are enough messages; this pause lets a surplus one
  // arrive, which the exact count would then show.
  QTest::qWait(100);
  const auto& messages = listener.Drain();
  ASSERT_EQ(messages.size(), ticks.size());
  for (size_t i = 0; i < ticks.size(); ++i) {
    std::vector<float> row;
    for (int column = 1; column <= 11; ++column) row.push_back(ticks[i].row[column].ToFloat());
    EXPECT_EQ(messages[i].address, "/velquor/trend");
    EXPECT_EQ(messages[i].arguments, row) << ticks[i].tick;
  }
  // The services hold a plain pointer to a local of this test, so the list is emptied before out
  // is destroyed, as the fixture lives on a little longer.
  t.services().outputs.clear();
}

TEST_F(Form9Test, AFullPageIsRecordedAndTheNextTickBeginsANewPage) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  bool lastOfPageDrawn = false;
  onTick = [&](Form9& f) {
    // Checked within the tick's signal, because the next tick begins a new page.
    if (f.PageTick() == 300)
      lastOfPageDrawn = HasItem(f.Picture(8), DrawItem::Op::Line,
                                {299, 100 - f.Stores().TrendTable[299][1].ToDouble()},
                                {300, 100 - f.Stores().TrendTable[300][1].ToDouble()}, Pal(1));
  };
  Type(*form, "TEST.CYB", "Mario Rossi");
  form->Startx1Click();
  EXPECT_EQ(form->Text1->text(), "TEST");
  ASSERT_TRUE(RunUntil([&] { return form->TickCount() >= 2; }, 30));
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return Recorded() >= 1 && form->PageTick() >= 5; }, 60));
  // The event loop does not run between this count and Text3Enter, so the note goes into the
  // record of the next tick.
  const int notedTick = form->TickCount() + 1;
  form->Notax1Click();
  EXPECT_EQ(form->Label6->text(), "Scrivi una nota poi premi Invio");
  form->Text3->setText("occhi chiusi");
  form->Text3Enter();
  EXPECT_FALSE(form->Text3->isEnabled());
  EXPECT_EQ(form->PendingNote(), "occhi chiusi");

  // Searches anew on each call, since a new tick may move the vector and leave an old iterator
  // dangling. Reg ON restarted the page after at least two ticks, so the full page ends at a tick
  // above 300.
  auto it = [&](int pageTick) {
    return std::find_if(ticks.begin(), ticks.end(), [&](const TickSnapshot& s) { return s.pageTick == pageTick && s.tick > 300; });
  };
  // 300 ticks of 2 seconds take 600 seconds of the suite's time; 700 leaves room for the tick
  // after the page.
  ASSERT_TRUE(RunUntil([&] { return it(300) != ticks.end() && std::next(it(300)) != ticks.end(); }, 700));
  EXPECT_TRUE(lastOfPageDrawn);
  const TickSnapshot& last = *it(300);
  const TickSnapshot& next = *std::next(it(300));
  EXPECT_TRUE(last.recorded);
  EXPECT_EQ(next.pageTick, 1);
  EXPECT_EQ(next.tick, last.tick + 1);
  EXPECT_EQ(next.time, "Tempo= " + QString::number(next.tick * 2 / 60) + "min. " +
                           QString::number(next.tick * 2 % 60) + "s")
      << "the time counts on from Start";
  form->PRecOFFClick();
  EXPECT_FALSE(form->flags().Recording) << "accepted after a minute";
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));

  // The file holds the header and, in order, the record of every recorded tick.
  const std::string text = ReadAll(DataFile("TEST.CYB"));
  EXPECT_EQ(text.rfind(CybHeaderText("Mario Rossi", form->RunDate().toStdString()), 0), 0u);
  std::vector<TickSnapshot> recorded;
  std::copy_if(ticks.begin(), ticks.end(), std::back_inserter(recorded), [](const TickSnapshot& s) { return s.recorded; });
  const CybPageCount count = CountFilePages(text);
  EXPECT_FALSE(count.readError);
  ASSERT_EQ(count.records, static_cast<int>(recorded.size()));
  ASSERT_GT(count.records, 300);
  EXPECT_EQ(count.pages, 2);
  auto page = std::make_unique<CybPage>();
  int noted = 0;
  for (int p = 1; p <= 2; ++p) {
    ASSERT_TRUE(LoadFilePage(text, p, *page).loaded);
    for (int pos = 1; pos <= page->records; ++pos) {
      const TickSnapshot& s = recorded[(p - 1) * 300 + pos - 1];
      // The file holds whole numbers, with a half rounded up: 5000 raw units are 0.5, so 2.5 is
      // expected as 3.
      for (int c = 1; c <= 2; ++c)
        for (int k = 1; k <= 64; ++k)
          ASSERT_EQ(page->spectra[c][k][pos], static_cast<float>((s.spectrum[c][k] + FixedDecimal::FromRaw(5000)).Floor()))
              << "tick " << s.tick << " channel " << c << " line " << k;
      // Trend values are cut down to a tenth: -2.35 times ten is -23.5, its floor is -24, and -2.4
      // is expected.
      for (int col = 1; col <= 11; ++col)
        ASSERT_EQ(page->trend[pos][col], Fx(static_cast<double>(s.row[col].TimesInt(10).Floor()) / 10))
            << s.tick << " " << col;
    }
    for (const CybNote& n : page->notes) {
      EXPECT_EQ(n.text, "occhi chiusi");
      EXPECT_EQ(recorded[(p - 1) * 300 + n.record - 1].tick, notedTick);
      ++noted;
    }
  }
  EXPECT_EQ(noted, 1);
}

TEST_F(Form9Test, ANameTypedDuringARunDoesNotMoveTheRecording) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  Type(*form, "corsa", "Mario");
  form->Startx1Click();
  EXPECT_TRUE(form->Text1->isReadOnly()) << "from Start on, while the link is set up";
  ASSERT_TRUE(RunUntil([&] { return form->Acquiring(); }, 30));
  EXPECT_TRUE(form->Text1->isReadOnly());
  EXPECT_TRUE(form->Text2->isReadOnly());
  QTest::keyClicks(form->Text1, "altro");
  EXPECT_EQ(form->Text1->text(), "corsa") << "the name box takes no typing while acquiring";
  // setText gets past the read-only state, which bars typing alone, so this shows that the file
  // and its header depend on the names taken at Start and not on the boxes.
  form->Text1->setText("altro");  // before Reg ON: the file is still the one named at Start
  form->Text2->setText("Luigi");
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return Recorded() >= 2; }, 30));
  form->Text1->setText("altro2");
  ASSERT_TRUE(RunUntil([&] { return Recorded() >= 4; }, 30));
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  EXPECT_FALSE(form->Text1->isReadOnly());
  EXPECT_FALSE(form->Text2->isReadOnly());
  EXPECT_FALSE(fs::exists(DataFile("altro.CYB")));
  EXPECT_FALSE(fs::exists(DataFile("altro2.CYB")));
  const std::string text = ReadAll(DataFile("corsa.CYB"));
  EXPECT_EQ(text.rfind(CybHeaderText("Mario", form->RunDate().toStdString()), 0), 0u);
  EXPECT_EQ(CountFilePages(text).records, Recorded());
}

// A full disk loses no record: the records wait in memory, one box says so, and they
// reach the file, in order, once there is room again.
TEST_F(Form9Test, AFullDiskKeepsTheRecordsInMemoryUntilThereIsRoom) {
  sim = testing::StartSim(t.root(), 3, "none", t.time().Scale());
  auto form = Load();
  Watch(*form);
  Type(*form, "pieno", "Mario");
  form->Startx1Click();
  ASSERT_TRUE(RunUntil([&] { return form->TickCount() >= 1; }, 30));
  form->PRecONClick();
  ASSERT_TRUE(RunUntil([&] { return Recorded() >= 3; }, 60));
  {
    // A record's two spectrum lines alone take at least 258 bytes, so with 100 bytes left the next
    // one cannot be written whole. The limit ends with this block, which gives the room back.
    FileSizeLimit limit(fs::file_size(DataFile("pieno.CYB")) + 100);
    const int before = Recorded();
    ASSERT_TRUE(RunUntil([&] { return form->HasUnwrittenRecords() && Recorded() >= before + 3; }, 30));
    EXPECT_TRUE(form->flags().Recording) << "the recording goes on";
  }
  // One box for the records, and the raw EEG's own one box for the run (its file fills
  // up too, and stops).
  const QStringList texts = t.dialogs().MessageTexts();
  ASSERT_EQ(texts.size(), 2) << texts.join(" | ").toStdString();
  const QStringList cyb = texts.filter("Errore di scrittura del file pieno.CYB (disco pieno?)");
  ASSERT_EQ(cyb.size(), 1) << texts.join(" | ").toStdString();
  EXPECT_TRUE(cyb[0].startsWith("Errore di scrittura del file pieno.CYB (disco pieno?)"));
  EXPECT_TRUE(cyb[0].contains("restano in memoria"));
  EXPECT_EQ(texts.filter("Errore di scrittura dell'EEG grezzo pieno.CYB.").size(), 1);
  ASSERT_TRUE(RunUntil([&] { return !form->HasUnwrittenRecords(); }, 30)) << "the next tick writes them";
  form->Stopx1Click();
  ASSERT_TRUE(RunUntil([&] { return !form->Acquiring(); }, 30));
  // A record begun in the last 100 bytes must not stay in the file as a fragment, as the reader
  // would stop there and report it.
  const CybPageCount count = CountFilePages(ReadAll(DataFile("pieno.CYB")));
  EXPECT_FALSE(count.readError) << count.error;
  EXPECT_EQ(count.records, Recorded());
  EXPECT_EQ(t.dialogs().MessageTexts().size(), 2);
}

// A recording of 450 records: synchrony and band values follow the record's number,
// channel 1's line 1 is the number itself; notes on records 3 and 7 and on record 305.
std::string Recording450() {
  auto s = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("Anna Bianchi", "14/12/2026");
  for (int k = 1; k <= 450; ++k) {
    for (int line = 1; line <= 64; ++line) {
      s->TickSpectrum[1][line] = FixedDecimal(k % 40 + line % 5);
      s->TickSpectrum[2][line] = FixedDecimal(line % 9);
    }
    s->TickSpectrum[1][1] = FixedDecimal(k);
    s->TrendTable[1][1] = Fx((k % 21) - 10);
    for (int col = 2; col <= 11; ++col) s->TrendTable[1][col] = Fx(k == 1 ? 50 : (k % 13) * 0.5 + col);
    const std::string note = k == 3 ? "primo" : k == 7 ? "secondo" : k == 305 ? "  " : kNoNote;
    text += CybRecordText(*s, 1, note);
  }
  return text;
}

TEST_F(Form9Test, AFileIsReadPageByPageWithNotesAndIntervals) {
  auto form = Load();
  form->NextPClick();
  form->BackPClick();
  form->NotexClick();
  EXPECT_EQ(t.dialogs().MessageTexts(),
            (QStringList{"Prima apri un file!", "Prima apri un file!", "Attivo in lettura files!"}));
  form->OpenFileClick();  // the dialog closed without a choice
  EXPECT_FALSE(form->flags().Reading);

  const fs::path path = DataFile("lettura.CYB");
  ASSERT_TRUE(AppendToFile(path, Recording450()));
  t.dialogs().ClearLog();
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(path.string()));
  form->OpenFileClick();
  ASSERT_EQ(t.dialogs().Shown().size(), 1u);
  EXPECT_EQ(t.dialogs().Shown()[0].title, "Open a recorded file");
  EXPECT_TRUE(form->flags().Reading);
  EXPECT_TRUE(form->PageLoaded());
  EXPECT_EQ(form->Label6->text(), "Pagina 1  di  2");
  EXPECT_EQ(form->Text1->text(), "lettura.CYB");
  EXPECT_EQ(form->Text2->text(), "Anna Bianchi");
  EXPECT_EQ(form->Label3->text(), "Data: 14/12/2026");
  EXPECT_EQ(form->Label5->text(), " 10 minuti");
  EXPECT_EQ(form->NumbersToggle(), 3);
  EXPECT_EQ(form->PageRecords(), 300);
  EXPECT_EQ(form->IntervalFirst(), 1);
  EXPECT_EQ(form->IntervalLast(), 300);

  // The chart: at scale 100 the gain is 2.046, so record 1's 50 lies at 97.7.
  const DrawingSurface* p8 = form->Picture(8);
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {0, 200}, {1, 97.7}, Pal(4)));
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {0, 100}, {300, 100}, Pal(14)));
  // Synchrony is k % 21 - 10 about the middle line at 100: record 299 gives -5 and lies at 105,
  // record 300 gives -4 and lies at 104.
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {299, 100 - (299 % 21 - 10)}, {300, 100 - (300 % 21 - 10)}, Pal(1)));
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {3, 0}, {3, 5}, Pal(1)));
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {7, 0}, {7, 5}, Pal(1)));
  // The page's mean spectrum: channel 1's line 1 is the mean of 1..300.
  EXPECT_TRUE(HasItem(form->Picture(3), DrawItem::Op::FilledBox, {200 - 293.475, 126}, {200, 127}, Pal(4)));
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori medi", 2, 6));
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Syncro=" + BoxQ(float(300 % 21 - 10)), 2, 49))
      << "the page's last record after a load";
  EXPECT_EQ(form->DisplayedValue(1, 0), 42.5f) << "delta: the mean of lines 1..6 of the page's mean spectrum";

  // Notes walk in order and wrap around.
  struct NoteCase { QString text; double current, previous; };
  // A step puts the new note's mark in color 12 and gives the one before its color 1 back. Before
  // the first step there is no note, so the previous place is 0; the third step wraps from 7 to 3.
  for (const NoteCase& n : {NoteCase{"primo", 3, 0}, NoteCase{"secondo", 7, 3}, NoteCase{"primo", 3, 7}}) {
    form->NotexClick();
    EXPECT_EQ(form->Text3->text(), n.text);
    EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {n.current, 0}, {n.current, 5}, Pal(12))) << n.text.toStdString();
    EXPECT_TRUE(HasItem(p8, DrawItem::Op::Line, {n.previous, 0}, {n.previous, 5}, Pal(1)));
  }

  // An interval dragged from right to left.
  form->Picture8MouseDown(10.7, 50);
  form->Picture8MouseMove(4.2, 50);
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::FilledBox, {10, 198}, {4, 200}, Pal(12)));
  form->Picture8MouseUp(5.9, 50);
  EXPECT_EQ(form->Label6->text(), "Z1= 5  Z2= 10");
  float sync = 0;
  // Records 5 to 10 give -5, -4, -3, -2, -1 and 0, so the mean is -15 / 6 = -2.5, taken down to
  // the tenth below.
  for (int k = 5; k <= 10; ++k) sync += float(k % 21 - 10);
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Syncro=" + BoxQ(float(std::floor(10 * sync / 6) / 10)), 2, 49));
  EXPECT_TRUE(HasItem(form->Picture(3), DrawItem::Op::FilledBox, {200 - 14.625, 126}, {200, 127}, Pal(4)));
  EXPECT_TRUE(HasItem(p8, DrawItem::Op::FilledBox, {5, 198}, {10, 200}, Pal(12)));
  form->Option2->click();
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori max", 2, 6));
  // Back to the means, since the check after the page change expects their heading.
  form->Option1->click();

  form->NextPClick();
  EXPECT_EQ(form->Label6->text(), "Pagina n.  2 di 2");
  EXPECT_EQ(form->Label5->text(), " 15 minuti");
  EXPECT_EQ(form->PageRecords(), 150);
  EXPECT_EQ(form->LoadedPage().notes.size(), 1u) << "two blanks are a note";
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Valori medi", 2, 6)) << "the numbers are shown after a page change";
  // A selection wholly beyond the page's last record averages nothing.
  form->Picture8MouseDown(200.2, 50);
  form->Picture8MouseUp(250.2, 50);
  EXPECT_EQ(form->Label6->text(), "Z1= 200  Z2= 150");
  EXPECT_TRUE(form->Picture(3)->PrintedAt("Syncro= 0 ", 2, 49));
  EXPECT_EQ(form->DisplayedValue(2, 4), 0.0f);

  t.dialogs().ClearLog();
  form->NextPClick();
  EXPECT_EQ(t.dialogs().MessageTexts(), QStringList{"Non ci sono altre pagine!"});
  form->BackPClick();
  form->BackPClick();
  EXPECT_EQ(form->CurrentPage(), 1);
  EXPECT_EQ(form->Label6->text(), "Pagina n.  1 di 2");

  t.dialogs().QueueMessageAnswer(MsgResult::Cancel);
  form->StampaClick();  // reading: prints at once
  EXPECT_EQ(t.dialogs().Shown().back().title, "Stampa Immagine");
  EXPECT_FALSE(form->Session().requests().print);
}

TEST_F(Form9Test, ASecondRegOnAndACutRecordAreReadOnAndShown) {
  auto form = Load();
  // Reg ON, Reg OFF, Reg ON in one run, then a power failure inside the last record.
  const std::string first = Recording450();
  const std::string text = first + first.substr(0, first.size() - 100);
  const fs::path path = DataFile("spezzato.CYB");
  ASSERT_TRUE(AppendToFile(path, text));
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(path.string()));
  form->OpenFileClick();
  // The first segment has a header and 450 records of four lines, the second a header and 449
  // whole records. The 100 characters cut reach back into the last record's second line, the
  // spectrum of channel 2: 1 + 1800 + 1 + 1796 + 2 = 3600.
  const int damageLine = 1 + 450 * 4 + 1 + 449 * 4 + 2;
  EXPECT_EQ(t.dialogs().MessageTexts(),
            QStringList{QString("Letti 899 record: il file e' danneggiato alla riga %1.").arg(damageLine)});
  EXPECT_EQ(form->Label6->text(), "Pagina 1  di  3");
  EXPECT_TRUE(form->PageLoaded());
  form->NextPClick();
  form->NextPClick();
  EXPECT_EQ(form->Label6->text(), "Pagina n.  3 di 3");
  EXPECT_TRUE(form->PageLoaded()) << "the page holding the damage shows its whole records";
  EXPECT_EQ(form->PageRecords(), 899 - 600);
  EXPECT_EQ(form->Label5->text(), " 29.9 minuti");
  QDir().mkpath(VELQOR_ARTIFACTS);
  form->grab().save(QString(VELQOR_ARTIFACTS) + "/form9-page-cut-by-damage.png");

  // The file gone: the label keeps naming the page that is drawn.
  fs::remove(path);
  form->BackPClick();
  EXPECT_EQ(form->Label6->text(), "Pagina n.  3 di 3");
  // A page change goes back to the file, and the page number moves only together with a page that
  // was read.
  EXPECT_EQ(form->CurrentPage(), 3);
}

TEST_F(Form9Test, AFileOfALaterVersionIsRefusedByBothReaders) {
  auto form = Load();
  const fs::path path = DataFile("nuovo.CYB");
  ASSERT_TRUE(AppendToFile(path, "\"Version=4\",\"Anna\",\"01/02/2027\",2\r\n"));
  t.dialogs().QueueOpenFileAnswer(QString::fromStdString(path.string()));
  form->OpenFileClick();
  // Counting the pages and loading the first one are two separate readings, and each gives its own
  // box.
  EXPECT_EQ(t.dialogs().MessageTexts(), (QStringList{"Versione file errata!", "Versione file errata!"}));
  EXPECT_TRUE(form->flags().Reading);
  EXPECT_FALSE(form->PageLoaded());
  // The header's name and date are shown even though the version is refused and no page is loaded.
  EXPECT_EQ(form->Text2->text(), "Anna");
  EXPECT_EQ(form->Label3->text(), "Data: 01/02/2027");
}

}  // namespace
}  // namespace velqor
