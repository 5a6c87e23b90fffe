// The course window on a record made from real session files, and the course report from
// the window and from velqor-tool.
#include "course_window/course_window.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTranslator>
#include <QtTest/QTest>
#include <fstream>

#include "course/course_record.h"
#include "course/ratings_dialog.h"
#include "course_files.h"
#include "course_window/course_chart_view.h"
#include "course_window/course_report.h"
#include "eeg_window/form2.h"
#include "feedback/form4.h"
#include "longrec/form9.h"
#include "platform/sound_device.h"
#include "shell_command.h"
#include "test_services.h"
#include "course_window/course_chart.h"
#include "ui/suite_language.h"
#include "ui/window_placement.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

// Days from 1970-01-01 (local time) of the sessions' starts.
constexpr double kDec1 = 20788, kDec4 = 20791, kDec8 = 20795;

// Each test gets its own record root with five session files of two trainees, and the three
// windows a session can open in. A test calls Open() first, then Choose() to bring one trainee's
// sessions into the tables and charts; the helpers that read the window need it open.
class CourseWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A place remembered from an earlier run would otherwise decide where the window opens, which
    // the screen test checks.
    ForgetPlace(CourseWindow::kName);
    // Must come before the writers: an ofstream does not create a missing folder, and Raw() does
    // not report a failed open.
    fs::create_directories(Data());
    // One trainee in three spellings over three feedback sessions and a long recording,
    // another with an analysis recording; each dated by its raw EEG file's name.
    WriteFed(Data() / "ROSSI1.FED", {{"Niccol\xF2 Rossi", "Alpha Rhythm", 1.5, {1, 2, 3}},
                                     {"Niccol\xF2 Rossi", "Alpha Rhythm", 5, {4, 6}}});
    Raw("ROSSI1.FED.20261201-100000.edf");
    WriteFed(Data() / "ROSSI2.FED", {{"niccolo_rossi", "Theta Rhythm", 2, {1, 3, 3, 1}}});
    Raw("ROSSI2.FED.20261204-093000.edf");
    WriteFed(Data() / "ROSSI3.FED", {{"NICCOLO  ROSSI", "Alpha Rhythm", 1, {2, 2, 2, 0.5}}});
    Raw("ROSSI3.FED.20261208-180000.edf");
    WriteCyb(Data() / "ROSSI.CYB", "Niccol\xF2 Rossi", {40, 60});
    Raw("ROSSI.CYB.20261210-080000.edf");
    WriteEgs(Data() / "BIANCHI.EGS", "Anna Bianchi", 3);
    Raw("BIANCHI.EGS.20261202-110000.edf");

    t.registry().Register("Form2", [](Services& s, QWidget* owner) {
      auto* w = new Form2(s, owner);
      w->FormLoad();
      return w;
    });
    // Form4 also takes the settings and the sound device, so this factory captures the fixture;
    // both members must outlive the form it builds.
    t.registry().Register("Form4", [this](Services& s, QWidget* owner) {
      auto* w = new Form4(s, settings, &sound, owner);
      w->FormLoad();
      return w;
    });
    t.registry().Register("Form9", [](Services& s, QWidget* owner) {
      auto* w = new Form9(s, owner);
      w->FormLoad();
      return w;
    });
  }
  // The course window goes first, then the session windows, all while the services, settings and
  // sound device they were given still exist. Left to the destructors, a Form4 still held by the
  // registry would outlast the settings and the sound device, which are declared after it.
  void TearDown() override {
    window.reset();
    for (const char* name : {"Form2", "Form4", "Form9"}) t.registry().Unload(name);
  }

  fs::path Data() const { return t.root() / "DATAFILE"; }
  // Only the name matters here, since it carries the date and time; the content is a single filler
  // character. The temporary stream closes the file at the end of the statement.
  void Raw(const std::string& name) { std::ofstream(Data() / name) << "0"; }

  // Builds, loads and waits for the window, which the fixture keeps owning. EXPECT is used because
  // a function that returns a reference cannot use ASSERT.
  CourseWindow& Open() {
    window = std::make_unique<CourseWindow>(t.services());
    window->FormLoad();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return *window;
  }
  // The name the record keeps for the trainee of the three spellings.
  std::string Rossi() {
    // Reads the record directly rather than through the window, finding the trainee by a file
    // known to be theirs. An empty result means the file was not recorded, and the caller's
    // comparison then fails.
    CourseRecord record(t.root());
    std::string error;
    EXPECT_TRUE(record.Open(error)) << error;
    for (const CourseSession& s : record.Sessions(error))
      if (s.file == "ROSSI1.FED") return s.trainee;
    return "";
  }
  static QStringList Items(const QListWidget* list) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items << list->item(i)->text();
    return items;
  }
  // Each row must have an item in the column, as a missing one would be a null dereference.
  static QStringList Column(const QTableWidget* table, int column) {
    QStringList cells;
    for (int r = 0; r < table->rowCount(); ++r) cells << table->item(r, column)->text();
    return cells;
  }
  // Types in the search box until one trainee is left, and the tests rely on that trainee's
  // sessions then being shown. The text must match exactly one name; a failed ASSERT leaves this
  // helper but not the test that called it.
  void Choose(const QString& trainee) {
    window->Cerca->setText(trainee);
    ASSERT_EQ(window->Allievi->count(), 1) << trainee.toStdString();
  }
  // The row of the session's file in the sessions' table.
  int RowOf(const QString& file) { return static_cast<int>(Column(window->Sedute, 7).indexOf(file)); }

  testing::TestServices t;
  FeedbackSettings settings;
  RecordingSoundDevice sound;
  std::unique_ptr<CourseWindow> window;
};

TEST_F(CourseWindowTest, TheListFindsATraineeInAnySpellingAndShowsTheirSessionsByDate) {
  CourseWindow& w = Open();
  const QString rossi = QString::fromStdString(Rossi());
  // Three spellings give one entry, so the list has two names and not four.
  EXPECT_EQ(Items(w.Allievi), (QStringList{"Anna Bianchi", rossi}));

  struct Search {
    const char* typed;
    QStringList found;
  };
  // Part of a word, other case, an accent and an underscore for the space all find the trainee,
  // and an empty search lists everyone. The search without a match is last because the check after
  // the loop needs its empty result.
  for (const Search& s : {Search{"ross", {rossi}}, Search{"NICCOL\xC3\x92_R", {rossi}}, Search{"bianchi", {"Anna Bianchi"}},
                          Search{"", {"Anna Bianchi", rossi}}, Search{"verdi", {}}}) {
    w.Cerca->setText(QString::fromUtf8(s.typed));
    EXPECT_EQ(Items(w.Allievi), s.found) << s.typed;
  }
  EXPECT_EQ(w.Sedute->rowCount(), 0) << "no trainee found, no sessions shown";

  Choose("rossi");
  // The long recording sorts in by its date among the feedback sessions, not by its kind.
  EXPECT_EQ(Column(w.Sedute, 7), (QStringList{"ROSSI1.FED", "ROSSI2.FED", "ROSSI3.FED", "ROSSI.CYB"}));
  EXPECT_EQ(Column(w.Sedute, 0),
            (QStringList{"01/12/2026 10:00", "04/12/2026 09:30", "08/12/2026 18:00", "10/12/2026 08:00"}));
  EXPECT_EQ(Column(w.Sedute, 1), (QStringList{"Neuro Feedback", "Neuro Feedback", "Neuro Feedback", "Lunga registrazione"}));
  // A feedback block is a second; the share rewarded is of the blocks above their page's threshold.
  EXPECT_EQ(Column(w.Sedute, 3).mid(0, 3), (QStringList{"0:05", "0:04", "0:04"}));
  // ROSSI1 has 2 and 3 above 1.5 and 6 above 5, so 3 of 5 blocks is 60 %. ROSSI3 has three 2s
  // above 1 and a 0.5 below, so 75 %. A long recording has no threshold and shows a dash.
  EXPECT_EQ(Column(w.Sedute, 4), (QStringList{"60 %", "50 %", "75 %", "-"}));
  // ROSSI1 is 16 / 5 = 3.20 over both pages together, not the mean of the page means 2 and 5.
  // ROSSI3 is 6.5 / 4 = 1.625, shown rounded as 1.63.
  EXPECT_EQ(Column(w.Sedute, 5), (QStringList{"3.20", "2.00", "1.63", "50.00"}));
  // Two pages with different thresholds show both, in page order.
  EXPECT_EQ(Column(w.Sedute, 6), (QStringList{"1.50 > 5.00", "2.00", "1.00", "-"}));
  EXPECT_EQ(w.Sedute->currentRow(), 3) << "the latest session chosen";
}

TEST_F(CourseWindowTest, TheChartsPointsAreTheFeedbackSessionsOfTheRecordAtTheirDates) {
  CourseWindow& w = Open();
  Choose("rossi");
  // The record's pages weighed by their blocks: (1+2+3+4+6)/5; 3 of 5 blocks above their thresholds.
  const std::vector<ChartPoint> mean = {{kDec1 + 10 / 24.0, 3.2}, {kDec4 + 9.5 / 24, 2}, {kDec8 + 18 / 24.0, 1.625}};
  const std::vector<ChartPoint> rewarded = {{kDec1 + 10 / 24.0, 60}, {kDec4 + 9.5 / 24, 50}, {kDec8 + 18 / 24.0, 75}};
  const ChartLine meanLine = MeanValueLine(w.Course()), rewardedLine = RewardedLine(w.Course());
  // Four sessions but three points: the long recording has a mean in the table, yet no place on
  // the training lines. The sizes are asserted because the loop indexes up to 2.
  ASSERT_EQ(meanLine.points.size(), 3u);
  ASSERT_EQ(rewardedLine.points.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // Days are whole days plus a fraction, such as 20791 + 9.5 / 24, which has no exact binary
    // form, so they are compared with a tolerance.
    EXPECT_NEAR(meanLine.points[i].day, mean[i].day, 1e-9) << i;
    EXPECT_DOUBLE_EQ(meanLine.points[i].value, mean[i].value) << i;
    EXPECT_NEAR(rewardedLine.points[i].day, rewarded[i].day, 1e-9) << i;
    EXPECT_DOUBLE_EQ(rewardedLine.points[i].value, rewarded[i].value) << i;
  }
  // The chart on the window draws them: its picture changes with the trainee shown.
  const QImage rossi = w.GraficoAndamento->grab().toImage();
  Choose("bianchi");
  EXPECT_TRUE(MeanValueLine(w.Course()).points.empty()) << "an analysis recording has no trained value";
  EXPECT_NE(w.GraficoAndamento->grab().toImage(), rossi);
}

TEST_F(CourseWindowTest, ASessionOpensInItsOwnWindowOnItsFileWithoutTheOpenDialog) {
  CourseWindow& w = Open();
  struct Case {
    const char* trainee;
    const char* file;
    const char* window;
    // Each window tells its file in its own way. The casts hold because the fixture registers
    // exactly that type under the name in the same row.
    std::function<QString(QWidget*)> shown;
  };
  const Case cases[] = {
      {"rossi", "ROSSI2.FED", "Form4", [](QWidget* f) { return static_cast<Form4*>(f)->ShownFile(); }},
      {"rossi", "ROSSI.CYB", "Form9", [](QWidget* f) { return static_cast<Form9*>(f)->Text1->text(); }},
      {"bianchi", "BIANCHI.EGS", "Form2", [](QWidget* f) { return static_cast<Form2*>(f)->Text2->text(); }},
  };
  for (const Case& c : cases) {
    Choose(c.trainee);
    w.Sedute->setCurrentCell(RowOf(c.file), 0);
    // Only the boxes shown by this opening may count in the check below.
    t.dialogs().ClearLog();
    QTest::keyClick(w.Sedute, Qt::Key_Return);  // as Apri seduta does
    QWidget* opened = t.registry().Find(c.window);
    ASSERT_NE(opened, nullptr) << c.window;
    EXPECT_TRUE(opened->isVisible());
    const QString shown = c.shown(opened);
    EXPECT_TRUE(shown == c.file || shown == QString::fromStdString((Data() / c.file).string()))
        << c.window << " shows " << shown.toStdString();
    // Other boxes are allowed; only being asked to pick the file again is an error.
    for (const ShownBox& box : t.dialogs().Shown()) EXPECT_NE(box.kind, ShownBox::Kind::OpenFile) << c.window;
    t.registry().Unload(c.window);
  }
}

TEST_F(CourseWindowTest, ARatingSavedFromTheWindowIsShownInItsTableAndChart) {
  CourseWindow& w = Open();
  Choose("rossi");
  // Rates one session through the dialog, filling its lines from the top. An ASSERT in here ends
  // the lambda, not the test.
  auto rate = [&](const QString& file, std::vector<std::pair<QString, int>> votes) {
    w.Sedute->setCurrentCell(RowOf(file), 0);
    w.Valuta->click();
    RatingsDialog* d = w.findChild<RatingsDialog*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->File(), file.toStdString());
    for (size_t i = 0; i < votes.size(); ++i) {
      d->Concern[i]->setText(votes[i].first);
      d->Rating[i]->setValue(votes[i].second);
    }
    d->SaveClick();
    // Waits until the dialog is gone, otherwise the next call could find this one again instead of
    // its own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.findChild<RatingsDialog*>() == nullptr; }, 2000));
  };
  rate("ROSSI1.FED", {{"Ansia", 8}, {"Sonno", 3}});
  rate("ROSSI3.FED", {{"Ansia", 5}, {"Sonno", 4}});

  ASSERT_EQ(w.Valutazioni->rowCount(), 2);
  EXPECT_EQ(w.Valutazioni->verticalHeaderItem(0)->text(), "Ansia");
  // The ratings table has a row for each concern and a column for each session, in the order of
  // the sessions' table, so RowOf() gives the column here.
  EXPECT_EQ(w.Valutazioni->item(0, RowOf("ROSSI1.FED"))->text(), "8");
  EXPECT_EQ(w.Valutazioni->item(1, RowOf("ROSSI3.FED"))->text(), "4");
  EXPECT_EQ(w.Valutazioni->item(0, RowOf("ROSSI2.FED"))->text(), "") << "not rated";
  const std::vector<ChartLine> change = RatingChangeLines(w.Course());
  ASSERT_EQ(change.size(), 2u);
  // Changes count from the first rated session: Ansia goes 8 to 5, so 0 then -3, and Sonno 3 to 4,
  // so 0 then 1. The days are copied from the line itself, so this compares values only.
  EXPECT_EQ(change[0].points, (std::vector<ChartPoint>{{change[0].points[0].day, 0}, {change[0].points[1].day, -3}}));
  EXPECT_EQ(change[1].points, (std::vector<ChartPoint>{{change[1].points[0].day, 0}, {change[1].points[1].day, 1}}));
  // The unrated ROSSI2 adds no point, so the second one lies on 8 December.
  EXPECT_NEAR(change[0].points[1].day, kDec8 + 18 / 24.0, 1e-9);
}

TEST_F(CourseWindowTest, TheWindowFitsTheScreenAndEscShowsTheMenuAgain) {
  // Never shown by the test, so its being visible at the end can only come from closing the course
  // window.
  QWidget menu;
  t.registry().Adopt("Form1", &menu);
  CourseWindow& w = Open();
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  // geometry() leaves out the title bar and borders, so they are added before comparing with the
  // screen.
  EXPECT_TRUE(available.contains(w.geometry().marginsAdded(FrameMargins(&w))));
  for (QWidget* c : w.findChildren<QWidget*>()) {
    // findChildren() also returns nested widgets, whose geometry is relative to another parent;
    // only the window's own visible children can be compared with its rectangle.
    if (c->parentWidget() == &w && c->isVisibleTo(&w)) {
      EXPECT_TRUE(w.rect().contains(c->geometry())) << c->objectName().toStdString();
    }
  }
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
  EXPECT_TRUE(menu.isVisible());
}

TEST_F(CourseWindowTest, TabGoesSearchTraineesSessionsThenTheRestAsReadAndEnterPressesAButton) {
  CourseWindow& w = Open();
  Choose("rossi");
  QApplication::setActiveWindow(&w);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.Cerca->setFocus();
  QStringList order{QApplication::focusWidget()->objectName()};
  // The limit ends the loop if Tab never comes back to the search box; normally the eighth Tab
  // does.
  for (int i = 0; i < 20; ++i) {
    // The key goes to whichever widget has the focus now, as it would from a keyboard.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == w.Cerca) break;
    order << QApplication::focusWidget()->objectName();
  }
  EXPECT_EQ(order, (QStringList{"Cerca", "Allievi", "Sedute", "Valutazioni", "ApriSeduta", "Valuta", "Rapporto", "Uscita"}));
  // Enter on the focused report button writes the report, as a click does.
  w.Rapporto->setFocus();
  QTest::keyClick(w.Rapporto, Qt::Key_Return);
  EXPECT_TRUE(QTest::qWaitFor([&] { return fs::exists(w.ReportPath()); }, 2000));
}

// The text of a PDF as pdftotext reads it.
std::string PdfText(const fs::path& pdf) {
  std::string out;
  // The dash sends the text to standard output, which Shell() collects. The path is put in single
  // quotes, so it must not contain one itself.
  EXPECT_EQ(testing::Shell("pdftotext '" + pdf.string() + "' -", out), 0) << out;
  return out;
}

TEST_F(CourseWindowTest, TheReportFromTheWindowAndFromTheToolHoldsTheTraineesSessions) {
  {
    // The inner block closes this record before the window opens its own on the same root.
    CourseRecord record(t.root());
    std::string error;
    ASSERT_TRUE(record.Open(error)) << error;
    ASSERT_TRUE(record.SaveRatings("ROSSI1.FED", {{"Ansia", 8}}, error)) << error;
  }
  CourseWindow& w = Open();
  Choose("rossi");
  w.Rapporto->click();
  const fs::path pdf = w.ReportPath();
  const std::string text = PdfText(pdf);
  for (const char* expected : {"Percorso allievo", "Niccol\xC3\xB2 Rossi", "ROSSI1.FED", "ROSSI2.FED", "ROSSI3.FED",
                               "ROSSI.CYB", "60 %", "Ansia", "Valutazioni rispetto alla prima seduta"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  EXPECT_EQ(text.find("BIANCHI"), std::string::npos);
  fs::path png = pdf;
  // replace_extension() changes png in place, while pdf keeps its path; the picture lies beside
  // the PDF under the same name.
  EXPECT_EQ(QImage(QString::fromStdString(png.replace_extension(".png").string())).size(), QSize(1240, 1754));

  // The tool: the same trainee in another spelling; an existing file kept; an unknown trainee refused.
  const fs::path out = t.root() / "tool.pdf";
  // Returns the tool's exit status and gives its output in said. The quotes keep a name with a
  // space as one argument.
  auto tool = [&](const std::string& trainee, const fs::path& file, std::string& said) {
    return testing::Shell(std::string(VELQOR_TOOL_PATH) + " course '" + trainee + "' '" + file.string() + "' --root '" +
                              t.root().string() + "'",
                          said);
  };
  std::string said;
  ASSERT_EQ(tool("NICCOLO_ROSSI", out, said), 0) << said;
  EXPECT_EQ(PdfText(out), text) << "the window's page and the tool's are one";
  // Depends on the run before it having written the same file: the refusal is for the file, not
  // for the new spelling.
  EXPECT_NE(tool("niccolo rossi", out, said), 0);
  EXPECT_NE(said.find("exists"), std::string::npos) << said;
  EXPECT_NE(tool("Mario Verdi", t.root() / "verdi.png", said), 0);
  EXPECT_NE(said.find("Mario Verdi"), std::string::npos) << said;
  EXPECT_FALSE(fs::exists(t.root() / "verdi.png"));
  ASSERT_EQ(tool("anna bianchi", t.root() / "bianchi.png", said), 0) << said;
  EXPECT_EQ(QImage(QString::fromStdString((t.root() / "bianchi.png").string())).size(), QSize(1240, 1754));
}


// In English the window shows the sessions' kinds and its charts' words in English, and
// the report it writes is the one the tool writes, in the suite's Italian.
TEST_F(CourseWindowTest, InEnglishTheWindowSpeaksEnglishAndItsReportStaysItalian) {
  // Installed before Open(), so that the window is built with the English texts.
  const std::vector<QTranslator*> english = InstallLanguage(Language::English);
  ASSERT_FALSE(english.empty());
  CourseWindow& w = Open();
  Choose("rossi");
  EXPECT_EQ(Column(w.Sedute, 1), (QStringList{"Neurofeedback", "Neurofeedback", "Neurofeedback", "Long recording"}));
  // Both are taken while English is installed, which shows that the written words do not follow
  // the language of the window.
  const ChartWords shown = ChartWords::Shown(), written = ChartWords::Written();
  EXPECT_EQ(shown.ratingsTitle, "Ratings against the first session");
  EXPECT_EQ(written.ratingsTitle, "Valutazioni rispetto alla prima seduta");
  EXPECT_EQ(written.noFeedback, "Nessuna seduta di feedback");
  w.Rapporto->click();
  const std::string text = PdfText(w.ReportPath());
  // The translators belong to the test, so each is removed from the application and then deleted.
  // Inside this loop t is a translator and hides the fixture's services.
  for (QTranslator* t : english) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  // Puts the language back for the tests that run later in the same process.
  InstallLanguage(Language::Italian);
  for (const char* expected : {"Percorso allievo", "Neuro Feedback", "Lunga registrazione",
                               "Valore medio e premiato per seduta di feedback", "Valutazioni rispetto alla prima seduta"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << " in\n" << text;
  // The English kind differs from the Italian one only by a space and a capital, so "Neuro
  // Feedback" in the report does not match "Neurofeedback".
  for (const char* english : {"Neurofeedback", "Long recording", "Ratings", "Mean value"})
    EXPECT_EQ(text.find(english), std::string::npos) << english << " in\n" << text;
  const fs::path out = t.root() / "tool.pdf";
  std::string said;
  // The tool is a process of its own, untouched by the translators installed here, so equal texts
  // show that the window's language did not reach its report.
  ASSERT_EQ(testing::Shell(std::string(VELQOR_TOOL_PATH) + " course NICCOLO_ROSSI '" + out.string() + "' --root '" +
                               t.root().string() + "'",
                           said),
            0)
      << said;
  EXPECT_EQ(PdfText(out), text);
}
// Needs no files or window: the course is built by hand and goes straight to the renderer.
TEST(CourseReport, ALongCourseShowsItsLatestSessionsAndSaysHowManyAreLeftOut) {
  TraineeCourse course;
  course.trainee = "Anna Bianchi";
  for (int i = 1; i <= 40; ++i) {
    CourseRow row;
    row.session.trainee = course.trainee;
    row.session.kind = SessionKind::Feedback;
    row.session.file = "BIANCHI" + std::to_string(i) + ".FED";
    row.session.pages = {{600, 5.0 + i * 0.1, 0.5 + i * 0.01, "alpha", 8, 12, 5}};
    // One session every two days, from 3 September to 20 November, so the file numbers follow the
    // dates.
    row.start = QDateTime(QDate(2026, 9, 1).addDays(2 * i), QTime(10, 0));
    // The figures are computed from the pages, so this must follow the lines that fill the
    // session.
    row.figures = FiguresOf(row.session);
    course.rows.push_back(row);
  }
  QByteArray page;
  ASSERT_TRUE(RenderCourseReport(true, course, page));
  QTemporaryDir dir;
  const fs::path pdf = fs::path(dir.path().toStdString()) / "long.pdf";
  std::ofstream(pdf, std::ios::binary).write(page.data(), page.size());
  const std::string text = PdfText(pdf);
  EXPECT_NE(text.find("BIANCHI40.FED"), std::string::npos) << text;
  // The total counts the sessions left out as well.
  EXPECT_NE(text.find("Sedute: 40"), std::string::npos) << text;
  // The page holds 34 sessions' rows: the first ones are counted, not drawn.
  EXPECT_NE(text.find("le prime 6 sedute non sono mostrate"), std::string::npos) << text;
  // 40 - 34 = 6, so BIANCHI6 is the last one left out and BIANCHI7 the first one drawn. The full
  // name with its extension keeps BIANCHI16 or BIANCHI36 from matching.
  EXPECT_EQ(text.find("BIANCHI6.FED"), std::string::npos) << text;
  EXPECT_NE(text.find("BIANCHI7.FED"), std::string::npos) << text;
}

}  // namespace
}  // namespace velqor
