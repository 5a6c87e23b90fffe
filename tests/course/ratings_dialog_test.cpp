// The ratings window of a session: concerns named once and offered again, 0..10 votes
// kept in the record, nothing saved when skipped.
#include "course/ratings_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QtTest/QTest>

#include "course/course_record.h"
#include "course_files.h"
#include "test_services.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;
using Ratings = std::vector<std::pair<std::string, int>>;

// The dialog is tested without instrument, feedback window or registrar: two small FED files of
// one trainee, in two spellings, and a record opened directly on their root.
class RatingsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file holds the accented letter as the single byte F2, while the dialog's heading must
    // show it as a proper "ò". Both files are in place before the record is opened, as no
    // registrar runs here to add them later.
    WriteFed(Data() / "PRIMA.FED", {{"Niccol\xF2 Rossi", "Alpha Rhythm", 1, {2, 1, 3}}});
    WriteFed(Data() / "SECONDA.FED", {{"niccolo_rossi", "Alpha Rhythm", 1, {2, 2}}});
    std::string error;
    ASSERT_TRUE(record.Open(error)) << error;
  }
  fs::path Data() const { return t.root() / "DATAFILE"; }
  // Serves as the trace of a save: the tests expect it after a confirmed dialog and expect it to
  // be missing when nothing was saved.
  fs::path Backup() const { return t.root() / (std::string(kCourseDatabaseName) + ".bak"); }

  // The window of `file`, shown; a null pointer once it has gone.
  QPointer<RatingsDialog> Open(const std::string& file) {
    // QPointer turns null when the dialog is destroyed, so a test can tell a deleted window from
    // one that is merely hidden.
    QPointer<RatingsDialog> d = ShowRatingsDialog(t.services(), nullptr, record, file);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
    return d;
  }
  // A null QString leaves the row's concern as it is, which the fixed rows need; an empty but
  // non-null one would overwrite it. A vote of -1 means not rated.
  static void Fill(RatingsDialog& d, int row, const QString& concern, int vote) {
    if (!concern.isNull()) d.Concern[row]->setText(concern);
    d.Rating[row]->setValue(vote);
  }
  static bool Gone(const QPointer<RatingsDialog>& d) {
    // The wait keeps the event loop running, since the deletion may only take place there.
    return QTest::qWaitFor([&] { return d.isNull(); }, 2000);
  }
  Ratings RatingsOf(const std::string& file) {
    std::string error;
    Ratings r = record.Ratings(file, error);
    EXPECT_EQ(error, "");
    return r;
  }

  testing::TestServices t;
  CourseRecord record{t.root()};
};

TEST_F(RatingsDialogTest, ConcernsNamedOnceAreOfferedAgainAndVotesAreKeptPerSession) {
  QPointer<RatingsDialog> d = Open("PRIMA.FED");
  EXPECT_EQ(d->Heading->text(), QString::fromUtf8("Allievo: Niccolò Rossi    Seduta: PRIMA.FED"));
  const char* names[] = {"Ansia", "Sonno", "Concentrazione", "Mal di testa", "Umore"};
  // The votes come out as 0, 2, 4, -1 and 8. The 0 is a real vote and must be kept, while the -1
  // must leave no rating.
  for (int i = 0; i < 5; ++i) Fill(*d, i, names[i], i == 3 ? -1 : 2 * i);  // "Mal di testa" not rated
  // Enter in a vote confirms.
  QTest::keyClick(d->Rating[4], Qt::Key_Return);
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(RatingsOf("PRIMA.FED"), (Ratings{{"Ansia", 0}, {"Sonno", 2}, {"Concentrazione", 4}, {"Umore", 8}}));
  EXPECT_TRUE(fs::exists(Backup()));

  // The next session (the trainee in another spelling) offers the same concerns, fixed,
  // unrated; a sixth is added after them.
  d = Open("SECONDA.FED");
  // All five are offered, "Mal di testa" too: naming a concern is enough to keep it for the
  // trainee, even without a vote.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(d->Concern[i]->text(), names[i]);
    EXPECT_TRUE(d->Concern[i]->isReadOnly());
    EXPECT_EQ(d->Rating[i]->value(), -1);
    EXPECT_EQ(d->Rating[i]->text(), "-");
  }
  EXPECT_TRUE(d->Concern[5]->text().isEmpty());
  EXPECT_FALSE(d->Concern[5]->isReadOnly());
  Fill(*d, 3, QString(), 5);
  Fill(*d, 5, "Energia", 6);
  QTest::mouseClick(d->Save, Qt::LeftButton);
  ASSERT_TRUE(Gone(d));
  // The four concerns left at -1 add nothing; only the two rows given a vote are stored for this
  // session.
  EXPECT_EQ(RatingsOf("SECONDA.FED"), (Ratings{{"Mal di testa", 5}, {"Energia", 6}}));
  std::string error;
  // Concerns belong to the trainee, not to a session, and keep the order in which they were named.
  // The name is asked for in yet another spelling.
  EXPECT_EQ(record.Concerns("Niccolo Rossi", error),
            (std::vector<std::string>{"Ansia", "Sonno", "Concentrazione", "Mal di testa", "Umore", "Energia"}));

  // Shown again, a session's votes are there; one taken back is no longer a rating.
  d = Open("PRIMA.FED");
  EXPECT_EQ(d->Rating[1]->value(), 2);
  // The 5 given to this concern in SECONDA.FED must not show up here, since votes belong to one
  // session.
  EXPECT_EQ(d->Rating[3]->value(), -1);
  EXPECT_EQ(d->Rating[5]->value(), -1);
  // Saving replaces the session's earlier votes instead of adding to them, so "Sonno" drops out of
  // the ratings.
  Fill(*d, 1, QString(), -1);
  QTest::mouseClick(d->Save, Qt::LeftButton);
  ASSERT_TRUE(Gone(d));
  EXPECT_EQ(RatingsOf("PRIMA.FED"), (Ratings{{"Ansia", 0}, {"Concentrazione", 4}, {"Umore", 8}}));
}

// Every case starts from the same two rows that could be saved, so an empty record afterwards
// shows that the whole dialog was dropped or refused, not just the faulty row.
TEST_F(RatingsDialogTest, SkippingOrAVoteWithoutAConcernSavesNothing) {
  struct Case {
    const char* what;
    std::function<void(RatingsDialog&)> act;
    bool closes;
  };
  const Case cases[] = {
      {"Salta", [](RatingsDialog& d) { QTest::mouseClick(d.Skip, Qt::LeftButton); }, true},
      {"Esc", [](RatingsDialog& d) { QTest::keyClick(d.Rating[0], Qt::Key_Escape); }, true},
      {"a vote with no concern",
       [](RatingsDialog& d) {
         d.Rating[2]->setValue(4);
         QTest::mouseClick(d.Save, Qt::LeftButton);
       },
       false},
      {"one concern in two spellings",
       [](RatingsDialog& d) {
         // "Ansietà" and the "ansieta" of row 1 differ only in capital and accent and count as the
         // same concern. The save is refused although this row was given no vote.
         d.Concern[2]->setText(QString::fromUtf8("Ansietà"));
         QTest::mouseClick(d.Save, Qt::LeftButton);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QPointer<RatingsDialog> d = Open("PRIMA.FED");
    Fill(*d, 0, "Ansia", 3);
    Fill(*d, 1, QString::fromUtf8("ansieta"), 3);
    c.act(*d);
    if (c.closes) {
      EXPECT_TRUE(Gone(d));
    } else {
      ASSERT_FALSE(d.isNull());
      EXPECT_FALSE(d->Message->text().isEmpty());
      // A refused save leaves the window open, so the test removes it before the next case opens
      // its own.
      delete d;
    }
    std::string error;
    // Concerns are checked as well as votes, because a refused save must not leave new names
    // behind. It also shows that the next case starts from an untouched record.
    EXPECT_TRUE(record.Concerns("Niccolo Rossi", error).empty());
    EXPECT_TRUE(RatingsOf("PRIMA.FED").empty());
    EXPECT_FALSE(fs::exists(Backup()));
  }
}

TEST_F(RatingsDialogTest, ASessionTheRecordDoesNotHoldCannotBeRated) {
  QPointer<RatingsDialog> d = Open("ALTRA.FED");
  EXPECT_FALSE(d->Save->isEnabled());
  EXPECT_FALSE(d->Message->text().isEmpty());
  // Return must neither save nor close while the session is unknown; Escape remains the way out.
  QTest::keyClick(d, Qt::Key_Return);
  EXPECT_FALSE(d.isNull());
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_TRUE(Gone(d));
}

}  // namespace
}  // namespace velqor
