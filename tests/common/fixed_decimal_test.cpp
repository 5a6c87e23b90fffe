/*
 * Pins down the arithmetic of a decimal type that stores a 64-bit count of ten-thousandths, so raw
 * 12345 means 1.2345. Values enter from doubles, integers or raw counts, pass through the
 * operators, and are compared by raw count, which leaves no tolerance to hide a rounding error.
 * Conversions, products and quotients round halves to the even neighbour, sums are exact, and a
 * result outside the 64-bit range throws.
 */
#include "common/fixed_decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace velqor {
namespace {

TEST(FixedDecimal, ConversionRoundsHalfToEven) {
  struct Case { double in; int64_t raw; };
  const Case cases[] = {
      // Dyadic values whose product with 10000 is an exact half.
      {1.0 / 32, 312},      // 312.5 -> 312
      {3.0 / 32, 938},      // 937.5 -> 938
      {-3.0 / 32, -938},    // -937.5 -> -938
      {-1.0 / 32, -312},
      {0.00005, 0},         // 0.5 -> 0
      {1.23456, 12346},
      {129.875, 1298750},
      {0.0195, 195},
      {-7.00001, -70000},
      {1e10, 100000000000000},
  };
  // Comparing raw counts checks the rounding itself: 3/32 gives 937.5 ten-thousandths, whose even
  // neighbour is 938, while 1/32 gives 312.5 and goes down to 312.
  for (const Case& c : cases) EXPECT_EQ(FixedDecimal::FromDouble(c.in).Raw(), c.raw) << c.in;
}

TEST(FixedDecimal, ConversionUsesTheDoubleProduct) {
  // 0.00015 * 10000.0 is 1.4999999999999998 in double: it rounds down, not to even.
  EXPECT_EQ(FixedDecimal::FromDouble(0.00015).Raw(), 1);
}

TEST(FixedDecimal, ProductsRoundHalfToEvenThrough128Bits) {
  struct Case { int64_t a, b, raw; };
  const Case cases[] = {
      {5, 5000, 2},            // 0.0005 * 0.5 = 0.00025 -> 0.0002
      {15, 5000, 8},           // 0.0015 * 0.5 = 0.00075 -> 0.0008
      {-5, 5000, -2},          // -0.00025 -> -0.0002
      {-15, 5000, -8},         // -0.00075 -> -0.0008
      {3, 3333, 1},            // 0.0003 * 0.3333 = 0.00009999 -> 0.0001
      {20000, 30000, 60000},   // 2 * 3 = 6
      {12345678, 3000, 3703703},  // 1234.5678 * 0.3 = 370.37034 -> 370.3703
      // 3e9 * 300: the raw product exceeds 64 bits before the division.
      {30000000000000, 3000000, 9000000000000000},
  };
  // A raw product carries the scale twice and is divided by 10000 once: 15 * 5000 = 75000, then
  // 7.5, which rounds to 8.
  for (const Case& c : cases)
    EXPECT_EQ((FixedDecimal::FromRaw(c.a) * FixedDecimal::FromRaw(c.b)).Raw(), c.raw) << c.a << " * " << c.b;
}

TEST(FixedDecimal, SumsAndSmallIntegerProductsAreExact) {
  const FixedDecimal a = FixedDecimal::FromRaw(1), b = FixedDecimal::FromRaw(2);
  EXPECT_EQ((a + b).Raw(), 3);
  EXPECT_EQ((a - b).Raw(), -1);
  // Multiplying by a plain integer adds no second scale, so nothing is divided or rounded: 12345 *
  // 150 = 1851750, or 185.175.
  EXPECT_EQ(FixedDecimal::FromRaw(12345).TimesInt(150).Raw(), 1851750);
  EXPECT_EQ(FixedDecimal(3).Raw(), 30000);
}

TEST(FixedDecimal, QuotientGoesThroughDouble) {
  EXPECT_EQ((FixedDecimal(1) / FixedDecimal(3)).Raw(), 3333);
  // 2 / 3 is 0.666666..., or 6666.67 ten-thousandths, which rounds up to 6667.
  EXPECT_EQ((FixedDecimal(2) / FixedDecimal(3)).Raw(), 6667);
  EXPECT_EQ((FixedDecimal::FromRaw(1) / FixedDecimal(2)).Raw(), 0);  // 0.5 -> 0
}

TEST(FixedDecimal, RoundingWordsAndText) {
  // Floor goes towards minus infinity, so -1.5 becomes -2, where cutting off the fraction would
  // give -1.
  EXPECT_EQ(FixedDecimal::FromRaw(-15000).Floor(), -2);
  EXPECT_EQ(FixedDecimal::FromRaw(15000).Floor(), 1);
  EXPECT_EQ(FixedDecimal::FromRaw(25000).RoundHalfEven(), 2);
  EXPECT_EQ(FixedDecimal::FromRaw(35000).RoundHalfEven(), 4);
  EXPECT_EQ(FixedDecimal::FromRaw(-25000).RoundHalfEven(), -2);
  // One ten-thousandth past the half is no longer a tie, so -2.5001 goes to -3 although -2.5 goes
  // to -2.
  EXPECT_EQ(FixedDecimal::FromRaw(-25001).RoundHalfEven(), -3);
  EXPECT_EQ(FixedDecimal::FromRaw(203000).ToExactString(), "20.3");
  EXPECT_EQ(FixedDecimal::FromRaw(-195).ToExactString(), "-0.0195");
  EXPECT_EQ(FixedDecimal::FromRaw(30000).ToExactString(), "3");
  // The smallest 64-bit value has no positive counterpart, so its text cannot be made by simply
  // negating it in 64 bits.
  EXPECT_EQ(FixedDecimal::FromRaw(INT64_MIN).ToExactString(), "-922337203685477.5808");
}

TEST(FixedDecimal, OutOfRangeConversionThrows) {
  // 1e15 would need a raw count of 1e19, above the 64-bit maximum of about 9.22e18.
  EXPECT_THROW(FixedDecimal::FromDouble(1e15), std::overflow_error);
  // NaN compares false with any bound, so a range check has to be written in a way that still
  // catches it.
  EXPECT_THROW(FixedDecimal::FromDouble(0.0 / 0.0), std::overflow_error);
  // The quotient after the division by 10000 is still about 4.6e23, so the wide intermediate does
  // not save this product.
  EXPECT_THROW(FixedDecimal::FromRaw(INT64_MAX / 2) * FixedDecimal(100000), std::overflow_error);
}

}  // namespace
}  // namespace velqor
