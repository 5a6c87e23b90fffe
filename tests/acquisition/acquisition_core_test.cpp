/*
 * Checks the rules around starting and running an acquisition: which file names are accepted, how
 * a run holds its names, which exceptions are skipped or reported, and how pages are stepped
 * through. The first three tests share a fixture with scripted dialogs, whose log shows which
 * boxes the user would have seen. The page cursor needs no window or services and is tested alone.
 */
#include "acquisition/acquisition_core.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

#include "acquisition/page_cursor.h"
#include "acquisition/run_session.h"
#include "analysis/guarded_step.h"
#include "test_services.h"

namespace velqor {
namespace {

const QString kInvalidName = "Nome di file non valido!\rScrivere solo un nome, senza cartelle.";

// The member order matters: the services and the window exist before the core and the session that
// receive them. The edit boxes come after their parent window, so they are destroyed first and the
// window never tries to delete them itself.
class AcquisitionCoreTest : public ::testing::Test {
 protected:
  testing::TestServices t;
  QWidget window;
  AcquisitionCore core{t.services(), &window};
  RunSession session{t.services(), &window};
  QLineEdit name{&window}, subject{&window};
};

TEST_F(AcquisitionCoreTest, StartsChecksSayWhatIsWrong) {
  // The message defaults to the invalid-name text, so only the too-long cases give their own.
  struct Case { QString typed; bool filled, plain; QString message = kInvalidName; };
  // A name the file system cannot take is refused at Start, not found at Stop.
  const QString tooLong = "Nome di file troppo lungo!\rScrivere un nome piu' breve.";
  // The limit is tested on both sides, 247 letters accepted and 248 refused. It counts bytes, not
  // characters: the last name has 124 letters of two UTF-8 bytes each, so it is refused although
  // far shorter on screen.
  const Case cases[] = {{"", false, false},
                        {"seduta", true, true},
                        {"../fuori", true, false},
                        {"a/b", true, false},
                        {QString(247, 'a'), true, true},
                        {QString(248, 'a'), true, false, tooLong},
                        {QString(257, 'a'), true, false, tooLong},
                        {QString(124, QChar(0x00E8)), true, false, tooLong}};  // 248 bytes on disk
  for (const Case& c : cases) {
    t.dialogs().ClearLog();
    name.setText(c.typed);
    EXPECT_EQ(core.Filled(&name, "Scrivere il nome del file!"), c.filled) << c.typed.toStdString();
    if (c.filled) {
      EXPECT_EQ(core.PlainName(&name), c.plain) << c.typed.toStdString();
    }
    QStringList expected;
    if (!c.filled) expected << "Scrivere il nome del file!";
    else if (!c.plain) expected << c.message;
    // The whole list is compared, so an accepted name must raise no box and a refused one exactly
    // one.
    EXPECT_EQ(t.dialogs().MessageTexts(), expected) << c.typed.toStdString();
  }
}

TEST_F(AcquisitionCoreTest, RunNamesAreTakenOnceAndTheBoxesTakeNoTypingUntilReleased) {
  name.setText("seduta");
  subject.setText("Mario");
  session.TakeRunNames(&name, &subject);
  EXPECT_TRUE(name.isReadOnly());
  EXPECT_TRUE(subject.isReadOnly());
  // Read-only stops the user's typing, not setText: the boxes now differ from what the run took,
  // which must not change.
  name.setText("altro");
  subject.setText("Luigi");
  EXPECT_EQ(session.RunName(), "seduta");
  EXPECT_EQ(session.RunSubject(), "Mario");
  session.ReleaseNames();
  EXPECT_FALSE(name.isReadOnly());
  EXPECT_FALSE(subject.isReadOnly());
}

TEST_F(AcquisitionCoreTest, OnlyArithmeticFaultsAreSkippedAndAnyOtherIsReportedOnce) {
  int after = 0;
  Guarded([] { throw std::overflow_error("overflow"); });
  // An index fault is not arithmetic, so it must pass through Guarded to the caller.
  EXPECT_THROW(Guarded([] { throw std::out_of_range("index"); }), std::out_of_range);
  // The skipped fault stays inside Guarded, so the step counts as done and the line after it still
  // runs.
  EXPECT_TRUE(core.Reported([&] {
    Guarded([] { throw std::overflow_error("overflow"); });
    ++after;
  }));
  EXPECT_EQ(after, 1) << "the next step runs";
  EXPECT_TRUE(t.dialogs().Shown().empty());
  EXPECT_FALSE(core.Reported([] { throw std::out_of_range("index 700"); }));
  // A second fault still returns false but adds no box; the one shown carries the first fault's
  // own text.
  EXPECT_FALSE(core.Reported([] { throw std::bad_alloc(); }));
  ASSERT_EQ(t.dialogs().Shown().size(), 1u) << "one box, later faults are logged";
  EXPECT_EQ(t.dialogs().Shown()[0].text, "Errore interno del programma:\rindex 700");
}

TEST(PageCursor, StepsWithinTheFileAndPrintsTheNumbers) {
  PageCursor pages;
  pages.Open(3);
  EXPECT_EQ(pages.Current(), 0);
  // Zero stands for no page: nothing is shown after Open until ShowFirst.
  EXPECT_EQ(pages.PreviousPage(), 0);
  pages.ShowFirst();
  EXPECT_EQ(pages.NextPage(), 2);
  EXPECT_EQ(pages.Current(), 1) << "the page shown moves only once the next one is drawn";
  // NextPage only answers and Show moves: from page 1 these two lines go to 2, then to 3, the
  // last.
  pages.Show(pages.NextPage());
  pages.Show(pages.NextPage());
  EXPECT_EQ(pages.NextPage(), 0) << "no page after the last";
  EXPECT_EQ(pages.Current(), 3);
  EXPECT_EQ(pages.CurrentText(), " 3");
  EXPECT_EQ(pages.CountText(), " 3");
  pages.Show(pages.PreviousPage());
  pages.Show(pages.PreviousPage());
  EXPECT_EQ(pages.PreviousPage(), 0) << "no page before the first";
  EXPECT_EQ(pages.Current(), 1);
}

}  // namespace
}  // namespace velqor
