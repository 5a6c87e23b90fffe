#include "analysis/fixed_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>

#include "analysis/channel_transform.h"
#include "analysis/fixed_math.h"

namespace velqor {
namespace {

TEST(ToFixed, MatchesTheCheckedConversionIncludingHalves) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> any(-70000.0, 70000.0);
  for (int i = 0; i < 200000; ++i) {
    const double x = any(rng);
    ASSERT_EQ(ToFixed(x).Raw(), FixedDecimal::FromDouble(x).Raw()) << x;
  }
  // Exact halves of a ten-thousandth go to the even count.
  for (int64_t raw = -2000; raw <= 2000; ++raw) {
    const double x = (static_cast<double>(raw) + 0.5) / 10000.0;
    ASSERT_EQ(ToFixed(x).Raw(), FixedDecimal::FromDouble(x).Raw()) << x;
  }
  EXPECT_EQ(ToFixed(1.25 / 10000.0 * 2.0).Raw(), 2);  // 2.5 -> 2
  EXPECT_EQ(ToFixed(3.5 / 10000.0).Raw(), 4);
  EXPECT_THROW(ToFixed(1e300), std::overflow_error);
  EXPECT_THROW(ToFixed(std::nan("")), std::overflow_error);
}

TEST(FixedDecimalProduct, HalvesGoToEven) {
  struct Case {
    int64_t a, b, expected;
  } cases[] = {
      {5, 5000, 2},           // 0.0005 × 0.5 = 0.00025 -> 0.0002
      {15, 5000, 8},          // 0.0015 × 0.5 = 0.00075 -> 0.0008
      {-5, 5000, -2},         // -0.00025 -> -0.0002
      {318000, 195, 6201},    // 31.8 × 0.0195 = 0.6201 exactly
      {10000, 1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ((FixedDecimal::FromRaw(c.a) * FixedDecimal::FromRaw(c.b)).Raw(), c.expected) << c.a << " " << c.b;
}

TEST(Times, IsTheProductOfFixedDecimal) {
  std::mt19937_64 rng(11);
  const int64_t limits[] = {10000, 3000000, int64_t{1} << 31, int64_t{1} << 40};
  for (int64_t limit : limits) {
    std::uniform_int_distribution<int64_t> raw(-limit, limit);
    for (int i = 0; i < 100000; ++i) {
      const FixedDecimal a = FixedDecimal::FromRaw(raw(rng)), b = FixedDecimal::FromRaw(raw(rng) % 5000000);
      ASSERT_EQ(Times(a, b).Raw(), (a * b).Raw()) << a.Raw() << " " << b.Raw();
    }
  }
  // The largest counts of the fast path, whose products come near 2^62.
  const int64_t edge = (int64_t{1} << 31) - 1;
  for (int64_t a : {edge, -edge, edge - 1, -edge + 7})
    for (int64_t b : {edge, -edge, edge - 3, int64_t{5000}})
      ASSERT_EQ(Times(FixedDecimal::FromRaw(a), FixedDecimal::FromRaw(b)).Raw(),
                (FixedDecimal::FromRaw(a) * FixedDecimal::FromRaw(b)).Raw()) << a << " " << b;
  for (int64_t a = -30; a <= 30; ++a)
    for (int64_t b : {5000, -5000, 2500, 15000})
      ASSERT_EQ(Times(FixedDecimal::FromRaw(a), FixedDecimal::FromRaw(b)).Raw(),
                (FixedDecimal::FromRaw(a) * FixedDecimal::FromRaw(b)).Raw());
}

TEST(DividedByRatio, IsTheQuotientFormedInDouble) {
  std::mt19937_64 rng(13);
  for (int64_t limit : {int64_t{3000}, int64_t{5000000}, int64_t{1} << 39, int64_t{1} << 45}) {
    std::uniform_int_distribution<int64_t> raw(-limit, limit);
    for (int i = 0; i < 200000; ++i) {
      const FixedDecimal x = FixedDecimal::FromRaw(raw(rng));
      ASSERT_EQ((DividedByRatio<6, 5>(x, 1.2).Raw()), Divided(x, 1.2).Raw()) << x.Raw();
      ASSERT_EQ((DividedByRatio<8, 5>(x, 1.6).Raw()), Divided(x, 1.6).Raw()) << x.Raw();
    }
  }
  // Every count near zero, exact halves included (counts ≡ 3 mod 6 for 1.2, ≡ 4 mod 8 for 1.6).
  for (int64_t r = -100000; r <= 100000; ++r) {
    const FixedDecimal x = FixedDecimal::FromRaw(r);
    ASSERT_EQ((DividedByRatio<6, 5>(x, 1.2).Raw()), Divided(x, 1.2).Raw()) << r;
    ASSERT_EQ((DividedByRatio<8, 5>(x, 1.6).Raw()), Divided(x, 1.6).Raw()) << r;
  }
}

// The transform of a real block against a double-precision DFT: the fixed-point rounding
// at each butterfly stays far below a hundredth.
void ExpectMatchesDft(int n, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  FftArrays a;
  std::vector<double> x(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= n; ++i) {
    x[i] = byte(rng);
    a.re[i] = FixedDecimal(static_cast<int>(x[i]));
    a.im[i] = FixedDecimal(12345);  // cleared by the transform
  }
  FixedPointFft(a, n);
  const double pi = 3.141592653589793;
  for (int k = 1; k <= n; ++k) {
    std::complex<double> sum;
    for (int i = 1; i <= n; ++i) sum += x[i] * std::polar(1.0, -2 * pi * (k - 1) * (i - 1) / n);
    ASSERT_NEAR(a.re[k].ToDouble(), sum.real(), 0.02) << "n=" << n << " line " << k;
    ASSERT_NEAR(a.im[k].ToDouble(), sum.imag(), 0.02) << "n=" << n << " line " << k;
  }
}

TEST(FixedPointFft, IsTheForwardTransformForBothLengths) {
  ExpectMatchesDft(128, 1);
  ExpectMatchesDft(256, 2);
}

TEST(FixedPointFft, ConstantBlockGivesOnlyTheDirectComponent) {
  FftArrays a;
  for (int i = 1; i <= 256; ++i) a.re[i] = FixedDecimal(77);
  FixedPointFft(a, 256);
  EXPECT_EQ(a.re[1], FixedDecimal(256 * 77));
  for (int k = 2; k <= 256; ++k) {
    EXPECT_LE(std::abs(a.re[k].Raw()), 2) << k;
    EXPECT_LE(std::abs(a.im[k].Raw()), 2) << k;
  }
}

TEST(InverseFixedPointFft, GivesBackTheBlockAroundTheZeroLine) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> byte(40, 220);
  FixedDecimal x[257];
  double mean = 0;
  for (int i = 1; i <= 256; ++i) {
    x[i] = FixedDecimal(byte(rng));
    mean += x[i].ToDouble() / 256;
  }
  x[0] = x[1];
  FftArrays a;
  TransformChannel(x, 256, a);  // line 1 replaced by half of line 2
  const double line1 = (a.re[1].ToDouble() + a.im[1].ToDouble()) / 256;
  SampleLines out{};
  InverseFixedPointFft(a, 256, out);
  for (int i = 1; i <= 256; ++i)
    ASSERT_NEAR(out[i].ToDouble(), x[i].ToDouble() - mean + 128 + line1, 0.005) << i;
}

}  // namespace
}  // namespace velqor
