#include "analysis/fixed_fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include <limits>
#include <cstring>
#include <complex>
#include <random>
#include <string>
#include <utility>

#include "analysis/channel_transform.h"
#include "analysis/fixed_fft_range.h"
#include "analysis/fixed_math.h"
#include "analysis/lanes.h"
#include "lane_width.h"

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

// The transform as first written, one butterfly at a time in the textbook order, the
// swaps found by the bit-reversal loop, every product converted by the checked
// conversion and the inverse divided by n: what every fast form must give bit for bit.
void ReferenceStages(FftArrays& a, int n) {
  int j = 1;
  for (int i = 1; i <= n - 1; ++i) {
    if (i < j) {
      std::swap(a.re[i], a.re[j]);
      std::swap(a.im[i], a.im[j]);
    }
    int k = n / 2;
    while (k < j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
  for (int le = 2; le <= n; le *= 2) {
    const int le2 = le / 2;
    double ur = 1.0, ui = 0.0;
    const double sr = std::cos(3.14159265 / le2), si = -std::sin(3.14159265 / le2);
    for (int jj = 1; jj <= le2; ++jj) {
      for (int i = jj; i <= n; i += le) {
        const int ip = i + le2;
        FixedDecimal tr = a.re[ip], ti = a.im[ip];
        if (jj > 1) {  // the first twiddle is 1: the product is the value itself
          const double xr = a.re[ip].ToDouble(), xi = a.im[ip].ToDouble();
          tr = FixedDecimal::FromDouble(xr * ur - xi * ui);
          ti = FixedDecimal::FromDouble(xr * ui + xi * ur);
        }
        a.re[ip] = a.re[i] - tr;
        a.im[ip] = a.im[i] - ti;
        a.re[i] = a.re[i] + tr;
        a.im[i] = a.im[i] + ti;
      }
      const double t = ur;
      ur = t * sr - ui * si;
      ui = t * si + ui * sr;
    }
  }
}

void ExpectSameBits(const FftArrays& got, const FftArrays& want, int n, const std::string& what) {
  for (int k = 0; k <= n; ++k) {
    ASSERT_EQ(got.re[k].Raw(), want.re[k].Raw()) << what << " line " << k;
    ASSERT_EQ(got.im[k].Raw(), want.im[k].Raw()) << what << " line " << k;
  }
}

// The start limit of the whole-stage lanes: the widest range that stays below 2^50 through
// the longest transform's stages.
constexpr int64_t kStartLimit = int64_t{1} << fft_range::kEntryBits;

TEST(LaneEntryRange, NarrowsAsTheTransformGrows) {
  // stages → entry bits: (1 + √2)^s + the roundings must fit under 2^50 with 2^bits.
  const struct { int stages, bits; } rows[] = {{7, 41}, {8, 39}, {9, 38}, {10, 37}, {12, 34}};
  for (const auto& r : rows) {
    EXPECT_EQ(fft_range::EntryBitsFor(r.stages), r.bits) << r.stages << " stages";
    EXPECT_LT(fft_range::BoundAfter(r.bits, r.stages), std::ldexp(1.0, 50)) << r.stages;
    EXPECT_GE(fft_range::BoundAfter(r.bits + 1, r.stages), std::ldexp(1.0, 50)) << r.stages;
  }
  EXPECT_EQ(fft_range::kLongestStages, 8);
  EXPECT_EQ(fft_range::kEntryBits, 39);
  EXPECT_EQ(fft_range::kOutsideMask, ~uint64_t{0} << 40);
}

void ExpectFastFormsGiveTheTextbookBits() {
  std::mt19937_64 rng(11);
  std::uniform_int_distribution<int> byte(0, 255);
  struct Input {
    std::string what;
    int n;
    int64_t span;  // counts drawn from -span..span; 0: instrument bytes
  };
  // Up to 2^54 counts (about 1.8 × 10^12) the sums of a 128-line transform stay in range;
  // such values take the lanes' checked path, smaller ones the fast one, often mixed in
  // one pair.
  const Input inputs[] = {{"bytes", 256, 0}, {"bytes", 128, 0}, {"small counts", 256, 3},
                          {"large counts", 128, int64_t{1} << 54}, {"large counts", 256, int64_t{1} << 53},
                          {"counts near the lanes' limit", 256, int64_t{1} << 44},
                          {"counts at the whole-stage lanes' start limit", 256, (kStartLimit) - 1},
                          {"counts just past it", 256, kStartLimit}};
  for (const Input& in : inputs) {
    std::uniform_int_distribution<int64_t> count(-in.span, in.span);
    for (int trial = 0; trial < 40; ++trial) {
      FftArrays a;
      for (int i = 0; i <= in.n; ++i)
        a.re[i] = in.span == 0 ? FixedDecimal(byte(rng)) : FixedDecimal::FromRaw(count(rng));
      FftArrays want = a;
      for (int i = 1; i <= in.n; ++i) want.im[i] = FixedDecimal();
      ReferenceStages(want, in.n);
      FftArrays copied;
      copied.im.fill(FixedDecimal::FromRaw(7));  // cleared by the transform
      FixedPointFftOf(a.re.data(), copied, in.n);
      copied.re[0] = a.re[0];  // line 0 is the caller's
      copied.im[0] = a.im[0];
      FixedPointFft(a, in.n);
      ExpectSameBits(a, want, in.n, in.what);
      ExpectSameBits(copied, want, in.n, in.what + ", copied in order");
    }
  }
  // The largest growth a transform allows, from blocks at the lanes' start limit and
  // one count beyond: constant (all into line 1) and alternating (all into line n/2 + 1).
  for (const int64_t v : {(kStartLimit) - 1, kStartLimit, -(kStartLimit), -(kStartLimit) - 1}) {
    for (const bool alternate : {false, true}) {
      FftArrays a;
      for (int i = 1; i <= 256; ++i) a.re[i] = FixedDecimal::FromRaw(alternate && i % 2 ? -v : v);
      FftArrays want = a;
      ReferenceStages(want, 256);
      FixedPointFft(a, 256);
      ExpectSameBits(a, want, 256, "limit block " + std::to_string(v));
    }
  }
  // Zeros, one impulse, and the largest and smallest stored step.
  for (const int64_t v : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{1} << 54, -(int64_t{1} << 54)}) {
    FftArrays a;
    a.re[5] = FixedDecimal::FromRaw(v);
    FftArrays want = a;
    ReferenceStages(want, 128);
    FixedPointFft(a, 128);
    ExpectSameBits(a, want, 128, "impulse " + std::to_string(v));
  }
}

void ExpectFastInverseGivesTheTextbookBits() {
  std::mt19937_64 rng(5);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int trial = 0; trial < 60; ++trial) {
    const int n = trial % 2 ? 128 : 256;
    FftArrays a;
    for (int i = 1; i <= n; ++i) a.re[i] = FixedDecimal(byte(rng));
    FixedPointFft(a, n);
    if (trial % 3 == 0)
      for (int k = n / 4; k <= n - n / 4; ++k) a.re[k] = a.im[k] = FixedDecimal();  // as the mains filter zeroes
    if (trial % 5 == 0)
      for (int k = 0; k <= n; ++k) a.im[k] = FixedDecimal();  // negated: negative zeros all through
    if (trial % 7 == 0) a.re[3] = FixedDecimal::FromRaw(int64_t{1} << 53);  // past the lanes: the scalar form
    a.re[0] = FixedDecimal::FromRaw(12345 + trial);  // line 0, carried along and scaled
    a.im[0] = FixedDecimal::FromRaw(-54321 - trial);
    FftArrays want = a;
    for (int i = 0; i <= n; ++i) want.im[i] = -want.im[i];
    ReferenceStages(want, n);
    SampleLines wantOut{};
    for (int i = 0; i <= n; ++i) {
      want.re[i] = FixedDecimal::FromDouble(want.re[i].ToDouble() / n);
      want.im[i] = FixedDecimal::FromDouble(-want.im[i].ToDouble() / n);
      wantOut[i] = want.re[i] + want.im[i] + FixedDecimal(128);
    }
    // The filter's form: the same lines from other arrays, a cut taken as zero, line 0
    // the work array's own.
    FftArrays fromOther;
    fromOther.re[0] = a.re[0];
    fromOther.im[0] = a.im[0];
    FftArrays source = a;
    const int cutFirst = n / 3, cutLast = n / 3 + trial % 11;
    for (int k = cutFirst; k <= cutLast; ++k) source.re[k] = source.im[k] = FixedDecimal::FromRaw(777777 + k);
    SampleLines outOf{};
    InverseFixedPointFftOf(source.re.data(), source.im.data(), cutFirst, cutLast, fromOther, n, outOf);
    SampleLines out{};
    for (int k = cutFirst; k <= cutLast; ++k) a.re[k] = a.im[k] = FixedDecimal();
    want = a;  // the reference again, with the cut
    for (int i = 0; i <= n; ++i) want.im[i] = -want.im[i];
    ReferenceStages(want, n);
    for (int i = 0; i <= n; ++i) {
      want.re[i] = FixedDecimal::FromDouble(want.re[i].ToDouble() / n);
      want.im[i] = FixedDecimal::FromDouble(-want.im[i].ToDouble() / n);
      wantOut[i] = want.re[i] + want.im[i] + FixedDecimal(128);
    }
    InverseFixedPointFft(a, n, out);
    ExpectSameBits(a, want, n, "inverse");
    ExpectSameBits(fromOther, want, n, "inverse of other arrays");
    for (int i = 0; i <= n; ++i) {
      ASSERT_EQ(out[i].Raw(), wantOut[i].Raw()) << i;
      ASSERT_EQ(outOf[i].Raw(), wantOut[i].Raw()) << i;
    }
  }
}

class FixedPointFftLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(FixedPointFftLanes);

TEST_P(FixedPointFftLanes, FastFormsGiveTheBitsOfTheTextbookTransform) {
  ExpectFastFormsGiveTheTextbookBits();
  ExpectFastInverseGivesTheTextbookBits();
}

// The array conversions against ToFixed and ToFloat one value at a time, on the values
// where a rounding could differ: halves of a count (m / 32 for odd m gives m × 312.5),
// negative zero, the smallest floats, the ends of the lanes' range and beyond, and odd
// lengths that leave a last value alone.
void ExpectArrayConversionsGiveTheOneByOneBits();

class ArrayConversionsLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(ArrayConversionsLanes);

TEST_P(ArrayConversionsLanes, GiveTheBitsOfTheOneByOneConversions) { ExpectArrayConversionsGiveTheOneByOneBits(); }

void ExpectArrayConversionsGiveTheOneByOneBits() {
  std::vector<float> floats = {0.0f, -0.0f, 1e-45f, -1e-45f, 1.17549435e-38f, 128.0f, 255.0f, -36.5f, 2.25e11f,
                               -2.25e11f, 2.3e11f, 3.0e11f, -3.0e11f, 1e14f};
  for (int m = -41; m <= 41; m += 2) floats.push_back(static_cast<float>(m) / 32.0f);
  std::mt19937_64 rng(19);
  std::uniform_real_distribution<float> any(-300.0f, 300.0f);
  for (int i = 0; i < 4000; ++i) floats.push_back(any(rng));
  for (const int length : {static_cast<int>(floats.size()), static_cast<int>(floats.size()) - 1}) {
    std::vector<FixedDecimal> got(static_cast<size_t>(length));
    ToFixedArray(floats.data(), got.data(), length);
    for (int i = 0; i < length; ++i) ASSERT_EQ(got[i].Raw(), ToFixed(floats[i]).Raw()) << floats[i];
  }
  for (const float bad : {1e30f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    const float values[9] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, bad, 1.0f};
    FixedDecimal out[9];
    EXPECT_THROW(ToFixedArray(values + 6, out, 2), std::overflow_error) << bad;
    EXPECT_THROW(ToFixedArray(values, out, 9), std::overflow_error) << bad;
  }

  std::vector<FixedDecimal> counts;
  for (const int64_t c : {int64_t{0}, int64_t{1}, int64_t{-1}, int64_t{5}, int64_t{1280000}, (int64_t{1} << 51) - 1,
                          -((int64_t{1} << 51) - 1), int64_t{1} << 51, -(int64_t{1} << 51), int64_t{1} << 53,
                          std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()})
    counts.push_back(FixedDecimal::FromRaw(c));
  // Values exactly halfway between two floats (floats in [2^26, 2^27) are 8 apart): the
  // quotient by 10000 must be exact for the float rounding to see the tie.
  for (int64_t j = 0; j < 64; ++j)
    for (const int64_t sign : {1, -1}) counts.push_back(FixedDecimal::FromRaw(sign * ((int64_t{1} << 26) + 4 + 8 * j) * 10000));
  std::uniform_int_distribution<int64_t> wide(-(int64_t{1} << 52), int64_t{1} << 52), narrow(-3000000, 3000000);
  for (int i = 0; i < 4000; ++i) counts.push_back(FixedDecimal::FromRaw(i % 2 ? wide(rng) : narrow(rng)));
  for (const int length : {static_cast<int>(counts.size()), static_cast<int>(counts.size()) - 1}) {
    std::vector<float> got(static_cast<size_t>(length));
    ToFloatArray(counts.data(), got.data(), length);
    for (int i = 0; i < length; ++i) {
      const float want = counts[i].ToFloat();
      ASSERT_EQ(std::memcmp(&got[i], &want, sizeof want), 0) << counts[i].Raw();
    }
  }
}

// The sums of counts in the lanes against one value at a time: lengths that leave a tail,
// negative counts, and totals that pass 64 bits and wrap.
class CountSumsLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(CountSumsLanes);

TEST_P(CountSumsLanes, GiveTheOneByOneTotals) {
  std::mt19937_64 rng(41);
  std::uniform_int_distribution<int64_t> any(-3000000, 3000000);
  std::vector<FixedDecimal> x;
  for (int i = 0; i < 77; ++i) x.push_back(FixedDecimal::FromRaw(i % 11 == 0 ? std::numeric_limits<int64_t>::max() - i : any(rng)));
  const FixedDecimal from = FixedDecimal::FromRaw(-1234567);
  for (const int length : {0, 7, 8, 64, 77}) {
    uint64_t sum = 0, distances = 0;
    for (int i = 0; i < length; ++i) {
      sum += static_cast<uint64_t>(x[i].Raw());
      const uint64_t d = static_cast<uint64_t>(from.Raw()) - static_cast<uint64_t>(x[i].Raw());
      distances += static_cast<int64_t>(d) < 0 ? 0 - d : d;
    }
    EXPECT_EQ(SumOf(x.data(), length).Raw(), static_cast<int64_t>(sum)) << length;
    EXPECT_EQ(SumOfDistances(x.data(), length, from).Raw(), static_cast<int64_t>(distances)) << length;
    std::vector<FixedDecimal> y(x.begin(), x.begin() + length);
    SubtractFromEach(y.data(), length, from);
    for (int i = 0; i < length; ++i)
      ASSERT_EQ(y[i].Raw(), static_cast<int64_t>(static_cast<uint64_t>(x[i].Raw()) - static_cast<uint64_t>(from.Raw())));
  }
}

// Cutting to one decimal in the lanes against one value at a time: tenths that are whole
// after the tenfold product and the floats just beside them, negative values (rounded
// down, away from zero), both zeros, infinities and NaN, and a tail the lanes leave.
class CutToOneDecimalLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(CutToOneDecimalLanes);

TEST_P(CutToOneDecimalLanes, GiveTheOneByOneFloats) {
  std::vector<float> x = {0.0f, -0.0f, 127.5f, 127.4f, -127.4f, -0.05f, 0.05f, 1e-30f, -1e-30f, 3.0e38f,
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(), std::nanf("")};
  for (int t = 880; t <= 1680; t += 7) {
    const float v = static_cast<float>(t) / 10.0f;
    x.insert(x.end(), {v, std::nextafter(v, 0.0f), std::nextafter(v, 1e9f), -v});
  }
  std::vector<float> got = x;
  CutFloatsToOneDecimal(got.data(), static_cast<int>(got.size()));
  for (size_t i = 0; i < x.size(); ++i) {
    const float want = static_cast<float>(std::floor(10.0 * static_cast<double>(x[i])) / 10.0);
    ASSERT_EQ(std::memcmp(&got[i], &want, sizeof want), 0) << x[i];
  }
}

// The magnitudes as first written, one line at a time with the checked conversions.
void ReferenceMagnitudes(const FftArrays& w, int lines, bool roundDown, FixedDecimal* out) {
  FixedDecimal peak = FixedDecimal::FromRaw(1000);
  for (int k = 1; k <= lines; ++k) {
    const double r = w.re[k].ToDouble(), i = w.im[k].ToDouble();
    out[k] = FixedDecimal::FromDouble(std::sqrt(r * r + i * i));
    if (out[k] > peak) peak = out[k];
  }
  for (int k = 1; k <= lines; ++k) {
    out[k] = FixedDecimal::FromDouble(out[k].TimesInt(150).ToDouble() / peak.ToDouble());
    if (roundDown) out[k] = FixedDecimal(static_cast<int>(out[k].Floor()));
  }
}

void ExpectFastMagnitudesGiveTheLineByLineBits();

class NormaliseMagnitudesLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(NormaliseMagnitudesLanes);

TEST_P(NormaliseMagnitudesLanes, FastFormsGiveTheBitsOfTheLineByLineForm) { ExpectFastMagnitudesGiveTheLineByLineBits(); }

void ExpectFastMagnitudesGiveTheLineByLineBits() {
  std::mt19937_64 rng(17);
  struct Input {
    const char* what;
    int lines;
    int64_t span;
  };
  // Counts past 2^45 (the scaled lanes' limit) and 2^51 (the conversion's) take the
  // scalar form for their pair, beside pairs in the lanes; 63 lines leave one alone.
  const Input inputs[] = {{"transform sizes", 128, 30000000}, {"feedback size", 64, 3000000},
                          {"odd count", 63, 5000}, {"tiny", 128, 2}, {"past 2^45", 128, int64_t{1} << 46},
                          {"past 2^51", 128, int64_t{1} << 52}};
  for (const Input& in : inputs) {
    std::uniform_int_distribution<int64_t> count(-in.span, in.span);
    for (int trial = 0; trial < 50; ++trial) {
      FftArrays w;
      for (int k = 1; k <= in.lines; ++k) {
        w.re[k] = FixedDecimal::FromRaw(count(rng));
        w.im[k] = FixedDecimal::FromRaw(trial % 7 == 0 ? 0 : count(rng));
      }
      for (const bool roundDown : {false, true}) {
        FixedDecimal got[129], want[129];
        NormaliseMagnitudes(w, in.lines, roundDown, got);
        ReferenceMagnitudes(w, in.lines, roundDown, want);
        for (int k = 1; k <= in.lines; ++k) ASSERT_EQ(got[k].Raw(), want[k].Raw()) << in.what << " line " << k;
      }
    }
  }
  // A zero spectrum (the 0.1 floor divides), and halves of a count: a line of 1 count
  // against a peak of 300 gives 150 × 0.0001 / 300 = 0.5 of a count, and against a peak of
  // 100 every odd count c gives 1.5c, so every line of the second fixture is a half.
  FftArrays w, halves;
  w.re[3] = FixedDecimal(300);
  w.re[4] = FixedDecimal::FromRaw(1);
  w.im[5] = FixedDecimal::FromRaw(-3);
  halves.re[1] = FixedDecimal(100);
  for (int k = 2; k <= 128; ++k) halves.re[k] = FixedDecimal::FromRaw(k % 3 ? 2 * k - 1 : -(2 * k - 1));
  for (const bool roundDown : {false, true}) {
    FixedDecimal gotHalves[129], wantHalves[129];
    NormaliseMagnitudes(halves, 128, roundDown, gotHalves);
    ReferenceMagnitudes(halves, 128, roundDown, wantHalves);
    for (int k = 1; k <= 128; ++k) ASSERT_EQ(gotHalves[k].Raw(), wantHalves[k].Raw()) << "halves of a count, line " << k;
    FixedDecimal got[129], want[129];
    FftArrays zero;
    NormaliseMagnitudes(zero, 128, roundDown, got);
    ReferenceMagnitudes(zero, 128, roundDown, want);
    for (int k = 1; k <= 128; ++k) ASSERT_EQ(got[k].Raw(), want[k].Raw()) << "zero line " << k;
    NormaliseMagnitudes(w, 128, roundDown, got);
    ReferenceMagnitudes(w, 128, roundDown, want);
    for (int k = 1; k <= 128; ++k) ASSERT_EQ(got[k].Raw(), want[k].Raw()) << "halves line " << k;
  }
  // Beyond every range the checked conversion throws, in both forms alike.
  FftArrays huge;
  huge.re[2] = FixedDecimal::FromRaw(INT64_MAX);
  FixedDecimal out[129];
  EXPECT_THROW(NormaliseMagnitudes(huge, 128, false, out), std::overflow_error);
}

#if defined(__SSE2__)
// The lanes' rounding against the checked rounding of the suite, on the values where a
// rounding could differ: halves, the ends of the fast range, negative zero, the
// smallest doubles, and values the lanes must refuse.
TEST(RoundScaledPair, RoundsAsTheCheckedConversionOrRefuses) {
  const double limit = 2251799813685248.0;  // 2^51
  const double kept[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 1e-320, -1e-320, 4.9406564584124654e-324,
                         0.49999999999999994, -0.49999999999999994, 12345.5, -12344.5, limit - 0.5, -(limit - 0.5),
                         limit - 1.0, -(limit - 1.0), limit - 1.5, std::nextafter(limit, 0.0)};
  for (const double a : kept)
    for (const double b : {0.5, -3.5, a}) {
      __m128i counts;
      ASSERT_TRUE(RoundScaledPair(_mm_set_pd(b, a), counts)) << a;
      alignas(16) int64_t lanes[2];
      _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
      EXPECT_EQ(lanes[0], static_cast<int64_t>(RoundHalfEvenToDouble(a))) << a;
      EXPECT_EQ(lanes[1], static_cast<int64_t>(RoundHalfEvenToDouble(b))) << b;
    }
  for (const double refused : {limit, -limit, 1e300, std::nan(""), HUGE_VAL, -HUGE_VAL}) {
    __m128i counts = _mm_set1_epi64x(7);
    EXPECT_FALSE(RoundScaledPair(_mm_set_pd(1.0, refused), counts)) << refused;
    EXPECT_FALSE(RoundScaledPair(_mm_set_pd(refused, 1.0), counts)) << refused;
  }
}
#endif

}  // namespace
}  // namespace velqor
