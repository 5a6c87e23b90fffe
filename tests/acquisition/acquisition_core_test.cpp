/*
 * Tests the acquisition windows' common parts: the checks on file names at Start, the names a run
 * holds, the handling of faults inside a step, the page cursor and the value signals of raw files.
 * The fixture's tests work on real line edits and read what the user would be told from the
 * scripted dialogs' log. The last two tests need no window and use plain objects.
 */
#include "acquisition/acquisition_core.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <stdexcept>

#include "acquisition/page_cursor.h"
#include "acquisition/raw_eeg_run.h"
#include "acquisition/run_session.h"
#include "analysis/guarded_step.h"
#include "test_services.h"

namespace velqor {
namespace {

const QString kInvalidName = "Nome di file non valido!\rScrivere solo un nome, senza cartelle.";

class AcquisitionCoreTest : public ::testing::Test {
 protected:
  // The order of these members matters: core and session are built from t's services and from
  // window, so both must exist before them.
  testing::TestServices t;
  QWidget window;
  AcquisitionCore core{t.services(), &window};
  RunSession session{t.services(), &window};
  // Children of window but also members: declared after it, they are destroyed first and detach
  // themselves, so window does not try to delete them.
  QLineEdit name{&window}, subject{&window};
};

TEST_F(AcquisitionCoreTest, StartsChecksSayWhatIsWrong) {
  // The message defaults to the invalid name's, so only the cases of a name too long give their
  // own.
  struct Case { QString typed; bool filled, plain; QString message = kInvalidName; };
  // A name the file system cannot take is refused at Start, not found at Stop.
  const QString tooLong = "Nome di file troppo lungo!\rScrivere un nome piu' breve.";
  // The limit is in bytes, not characters: 247 letters "a" pass and 248 do not, while 124 of
  // U+00E8, two bytes each in UTF-8, already make 248.
  const Case cases[] = {{"", false, false},
                        {"seduta", true, true},
                        {"../fuori", true, false},
                        {"a/b", true, false},
                        {QString(247, 'a'), true, true},
                        {QString(248, 'a'), true, false, tooLong},
                        {QString(257, 'a'), true, false, tooLong},
                        {QString(124, QChar(0x00E8)), true, false, tooLong}};  // 248 bytes on disk
  for (const Case& c : cases) {
    // The whole log is compared below, so messages of the case before must not remain in it.
    t.dialogs().ClearLog();
    name.setText(c.typed);
    EXPECT_EQ(core.Filled(&name, "Scrivere il nome del file!"), c.filled) << c.typed.toStdString();
    if (c.filled) {
      EXPECT_EQ(core.PlainName(&name), c.plain) << c.typed.toStdString();
    }
    // Stays empty for an acceptable name, which must therefore bring up no box at all.
    QStringList expected;
    if (!c.filled) expected << "Scrivere il nome del file!";
    else if (!c.plain) expected << c.message;
    EXPECT_EQ(t.dialogs().MessageTexts(), expected) << c.typed.toStdString();
  }
}

TEST_F(AcquisitionCoreTest, RunNamesAreTakenOnceAndTheBoxesTakeNoTypingUntilReleased) {
  name.setText("seduta");
  subject.setText("Mario");
  session.TakeRunNames(&name, &subject);
  EXPECT_TRUE(name.isReadOnly());
  EXPECT_TRUE(subject.isReadOnly());
  // Read-only stops typing but not setText, so the boxes really change here and the session must
  // answer from the names it took.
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
  // Has no EXPECT of its own: if Guarded let the overflow through, the exception would fail the
  // test.
  Guarded([] { throw std::overflow_error("overflow"); });
  EXPECT_THROW(Guarded([] { throw std::out_of_range("index"); }), std::out_of_range);
  EXPECT_TRUE(core.Reported([&] {
    // The overflow ends inside Guarded, so Reported's step goes on to the increment and counts as
    // successful.
    Guarded([] { throw std::overflow_error("overflow"); });
    ++after;
  }));
  EXPECT_EQ(after, 1) << "the next step runs";
  EXPECT_TRUE(t.dialogs().Shown().empty());
  EXPECT_FALSE(core.Reported([] { throw std::out_of_range("index 700"); }));
  EXPECT_FALSE(core.Reported([] { throw std::bad_alloc(); }));
  // An ASSERT, because the next line reads the first box. Two faults were reported, the index and
  // the failed allocation, and the one box must carry the text of the first.
  ASSERT_EQ(t.dialogs().Shown().size(), 1u) << "one box, later faults are logged";
  EXPECT_EQ(t.dialogs().Shown()[0].text, "Errore interno del programma:\rindex 700");
}

TEST(PageCursor, StepsWithinTheFileAndPrintsTheNumbers) {
  PageCursor pages;
  pages.Open(3);
  // Page numbers start at 1, so 0 stands for no page: nothing is shown yet after Open, and there
  // is nothing before it.
  EXPECT_EQ(pages.Current(), 0);
  EXPECT_EQ(pages.PreviousPage(), 0);
  pages.ShowFirst();
  EXPECT_EQ(pages.NextPage(), 2);
  EXPECT_EQ(pages.Current(), 1) << "the page shown moves only once the next one is drawn";
  // NextPage only answers a number and Show makes it current: from 1, these two lines go to 2 and
  // then 3, the last.
  pages.Show(pages.NextPage());
  pages.Show(pages.NextPage());
  EXPECT_EQ(pages.NextPage(), 0) << "no page after the last";
  EXPECT_EQ(pages.Current(), 3);
  // The number is printed with a space in front, for the current page and the count alike.
  EXPECT_EQ(pages.CurrentText(), " 3");
  EXPECT_EQ(pages.CountText(), " 3");
  pages.Show(pages.PreviousPage());
  pages.Show(pages.PreviousPage());
  EXPECT_EQ(pages.PreviousPage(), 0) << "no page before the first";
  EXPECT_EQ(pages.Current(), 1);
}

// The raw files' value signals as the files have always labelled and scaled them: a
// tenth (trend) or a hundredth (feedback) a step, signed only where the value can be.
TEST(RawValueSignals, LabelsUnitsAndRangesOfEachBlocksValues) {
  struct Case {
    std::vector<RawValueSignal> got;
    size_t count;
    size_t at;
    RawValueSignal expected;
  };
  // The second argument is the number of steps in a unit. With 10, signed values end at 32767 / 10
  // = 3276.7 and unsigned ones at 65535 / 10 = 6553.5; with 100 the ends are 327.67 and 655.35.
  // The digital range is the same 16 bits in both cases, except for Reward, which is just 0 or 1.
  const std::vector<RawValueSignal> trend = RawValueSignals(TrendOutput(), 10);
  const std::vector<RawValueSignal> alpha = RawValueSignals(FeedbackOutput(RowOf(FeedbackProtocol::kAlpha)), 100);
  const std::vector<RawValueSignal> syncro = RawValueSignals(FeedbackOutput(RowOf(FeedbackProtocol::kSyncro)), 100);
  const Case cases[] = {
      {trend, 11, 0, {"Synchrony", "%", -3276.8, 3276.7, -32768, 32767}},
      {trend, 11, 1, {"Delta mean", "uV", 0.0, 6553.5, -32768, 32767}},
      {trend, 11, 3, {"Alpha mean", "uV", 0.0, 6553.5, -32768, 32767}},
      {trend, 11, 6, {"Delta peak", "uV", 0.0, 6553.5, -32768, 32767}},
      {trend, 11, 10, {"Beta2 peak", "uV", 0.0, 6553.5, -32768, 32767}},
      // The block's number in its page is the file's own place of the block: not a signal.
      {alpha, 3, 0, {"Feedback", "uV", 0.0, 655.35, -32768, 32767}},
      {alpha, 3, 1, {"Threshold", "uV", 0.0, 655.35, -32768, 32767}},
      {alpha, 3, 2, {"Reward", "", 0.0, 1.0, 0, 1}},
      {syncro, 3, 0, {"Feedback", "", -327.68, 327.67, -32768, 32767}},
      {syncro, 3, 1, {"Threshold", "", -327.68, 327.67, -32768, 32767}},
  };
  for (const Case& c : cases) {
    // Must stop the test on a mismatch, since c.at is used as an index right after.
    ASSERT_EQ(c.got.size(), c.count);
    const RawValueSignal& s = c.got[c.at];
    EXPECT_EQ(s.label, c.expected.label);
    EXPECT_EQ(s.unit, c.expected.unit) << s.label;
    EXPECT_EQ(s.physicalMin, c.expected.physicalMin) << s.label;  // the very doubles, as the header writes them
    EXPECT_EQ(s.physicalMax, c.expected.physicalMax) << s.label;
    EXPECT_EQ(s.digitalMin, c.expected.digitalMin) << s.label;
    EXPECT_EQ(s.digitalMax, c.expected.digitalMax) << s.label;
  }
}

}  // namespace
}  // namespace velqor
