/*
 * Checks how numbers and dates become display text, how typed text becomes a number, and how
 * values are rounded. Caption text keeps a sign position in front and drops the zero before the
 * point; box text adds a closing blank and a chosen decimal separator. The functions are called
 * directly and share no state here, so the tests can run in any order.
 */
#include <gtest/gtest.h>

#include "common/dates.h"
#include "common/number_text.h"
#include "common/rounding.h"

namespace velqor {
namespace {

TEST(NumberText, CaptionForm) {
  EXPECT_EQ(CaptionText(5), " 5");
  EXPECT_EQ(CaptionText(0.5), " .5");
  EXPECT_EQ(CaptionText(-2.5), "-2.5");
  EXPECT_EQ(CaptionText(-0.5), "-.5");
  EXPECT_EQ(CaptionText(0), " 0");
  // Negative zero must lose its minus sign, or a caption would show "-0".
  EXPECT_EQ(CaptionText(-0.0), " 0");
  EXPECT_EQ(CaptionText(602.5), " 602.5");
  EXPECT_EQ(CaptionText(0.1f), " .1");          // shortest float, not 0.100000001
  EXPECT_EQ(CaptionText(136.4765625f), " 136.47656");  // shortest that reads back
  EXPECT_EQ(CaptionText(0.1 + 0.2), " .3");     // 15 digits at most for a double
  EXPECT_EQ(CaptionText(1.0 / 3.0), " .333333333333333");
  EXPECT_EQ(CaptionText(FixedDecimal::FromRaw(-5000)), "-.5");
  EXPECT_EQ(CaptionText(FixedDecimal::FromRaw(203000)), " 20.3");
}

TEST(NumberText, BoxFormEndsInABlankWithTheSystemSeparator) {
  EXPECT_EQ(BoxText(0.5), " .5 ");
  EXPECT_EQ(BoxText(0.5, ','), " ,5 ");
  EXPECT_EQ(BoxText(-12.25f, ','), "-12,25 ");
  EXPECT_EQ(BoxText(80), " 80 ");
}

TEST(RoundingWords, RoundedIntAndOneDecimal) {
  // Halves go to the even neighbour: 99.5 rises to 100 while 100.5 falls to 100.
  EXPECT_EQ(Rounded(99.5), 100);
  EXPECT_EQ(Rounded(100.5), 100);
  EXPECT_EQ(Rounded(-2.5), -2);
  EXPECT_EQ(IntDown(-0.5), -1);
  EXPECT_EQ(CutToOneDecimal(20.39), 20.3);
  // The cut goes downwards, not towards zero: -203.1 tenths becomes -204.
  EXPECT_EQ(CutToOneDecimal(-20.31), -20.4);
  // 87.3f widened to double is slightly above 87.3, at about 873.00003 tenths, so the cut keeps
  // 87.3.
  EXPECT_EQ(CutToOneDecimal(static_cast<double>(87.3f)), 87.3);
}

TEST(Dates, DayMonthYear) {
  EXPECT_EQ(FormatDate(5, 1, 2021), "05/01/2021");
  // The date changes from day to day, so just its fixed length of ten characters is checked.
  EXPECT_EQ(TodayDate().size(), 10u);
}

}  // namespace
}  // namespace velqor

namespace velqor {
namespace {

TEST(NumberText, LeadingNumberOfATypedAnswer) {
  struct Case { const char* in; double value; };
  const Case cases[] = {{"65", 65},  {"99.5", 99.5}, {" 100.5x", 100.5}, {"abc", 0}, {"", 0},
                        {"-3", -3},  {".5", 0.5},    {"1e2", 100},       {"7e", 7}, {"+8", 8}};
  // Reading stops at the first character that cannot continue the number: " 100.5x" gives 100.5,
  // and "7e" gives 7 because no exponent digits follow. With no leading number the result is 0.
  for (const Case& c : cases) EXPECT_EQ(LeadingNumber(c.in), c.value) << c.in;
}

}  // namespace
}  // namespace velqor
