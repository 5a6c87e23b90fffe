// The spectra's per-line steps at every lane width against the lines written out one by
// one with the checked conversions, on the values where a rounding could differ.
#include "analysis/spectrum_lines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "analysis/fixed_math.h"
#include "analysis/lanes.h"
#include "lane_width.h"

namespace velqor {
namespace {

double Line(FixedDecimal a, FixedDecimal m, float factor) {
  return (a * m).ToDouble() * static_cast<double>(factor);  // operator* rounds halves to even
}

struct Lines {
  FixedDecimal a;
  std::vector<FixedDecimal> m;
  std::vector<float> factor;
};

// Weights whose products fall on exact halves of a count (a × m ≡ 5000 mod 10000) next
// to ordinary ones, products on both sides of 2^52 and near 2^54, negative values and zeros, factors
// from the spectral factor files' range, and odd lengths that leave lines to the scalar
// form.
std::vector<Lines> Fixtures() {
  std::mt19937_64 rng(23);
  std::uniform_real_distribution<float> factor(0.5f, 2.0f);
  std::vector<Lines> all;
  auto add = [&](FixedDecimal a, std::vector<FixedDecimal> m) {
    Lines l{a, std::move(m), {}};
    for (size_t i = 0; i < l.m.size(); ++i) l.factor.push_back(i % 5 == 0 ? 1.0f : factor(rng));
    all.push_back(std::move(l));
  };
  std::vector<FixedDecimal> halves;  // a = 0.5: odd counts make exact halves
  for (int i = 0; i < 67; ++i) halves.push_back(FixedDecimal::FromRaw(2 * i + 1 - 40));
  add(FixedDecimal::FromRaw(5000), halves);
  std::vector<FixedDecimal> spectrum;  // normalised magnitudes up to 150
  std::uniform_int_distribution<int64_t> upTo150(0, 1500000);
  for (int i = 0; i < 128; ++i) spectrum.push_back(FixedDecimal::FromRaw(i % 3 ? upTo150(rng) : (i % 150) * 10000));
  add(FixedDecimal::FromRaw(3901), spectrum);
  add(FixedDecimal::FromRaw(-12345), spectrum);
  add(FixedDecimal(), spectrum);
  // Products around 2^52: a = 2^26 counts times m near 2^26.
  std::vector<FixedDecimal> edge;
  for (int64_t d = -20; d <= 20; ++d) edge.push_back(FixedDecimal::FromRaw((int64_t{1} << 26) + d));
  add(FixedDecimal::FromRaw(int64_t{1} << 26), edge);
  // Products near 2^54, where a double no longer holds them whole.
  std::vector<FixedDecimal> beyond;
  for (int64_t d = 1; d <= 81; d += 2) beyond.push_back(FixedDecimal::FromRaw((int64_t{1} << 27) + d * 4999));
  add(FixedDecimal::FromRaw((int64_t{1} << 27) + 1), beyond);
  add(FixedDecimal::FromRaw(int64_t{1} << 40), spectrum);  // past the 64-bit fast product too
  return all;
}

void ExpectLinesGiveTheOneByOneBits() {
  for (const Lines& l : Fixtures()) {
    const int n = static_cast<int>(l.m.size());
    std::vector<FixedDecimal> fixed(l.m.size());
    std::vector<float> floats(l.m.size());
    WeightedLinesToFixed(l.a, l.m.data(), l.factor.data(), fixed.data(), n);
    WeightedLinesToFloat(l.a, l.m.data(), l.factor.data(), floats.data(), n);
    for (int k = 0; k < n; ++k) {
      const double v = Line(l.a, l.m[k], l.factor[k]);
      ASSERT_EQ(fixed[k].Raw(), FixedDecimal::FromDouble(v).Raw()) << "a " << l.a.Raw() << " m " << l.m[k].Raw();
      const float want = static_cast<float>(v);
      ASSERT_EQ(std::memcmp(&floats[k], &want, sizeof want), 0) << "a " << l.a.Raw() << " m " << l.m[k].Raw();
    }
  }
}

// Running means over a page: divisors 1..60, differences with halves of a count after the
// division, both signs, and a difference past the lanes' range.
void ExpectRunningMeansGiveTheOneByOneBits() {
  std::mt19937_64 rng(29);
  std::uniform_int_distribution<int64_t> value(-3000000, 3000000);
  constexpr int kLines = 67;
  std::vector<FixedDecimal> mean(kLines), want(kLines), tick(kLines);
  for (int t = 1; t <= 60; ++t) {
    for (int k = 0; k < kLines; ++k) tick[k] = FixedDecimal::FromRaw(k % 7 == 0 ? want[k].Raw() + t / 2 : value(rng));
    if (t == 30) tick[9] = FixedDecimal::FromRaw(int64_t{1} << 52);
    RunningMeanLines(tick.data(), mean.data(), t, kLines);
    for (int k = 0; k < kLines; ++k) {
      want[k] = want[k] + FixedDecimal::FromDouble((tick[k] - want[k]).ToDouble() / t);
      ASSERT_EQ(mean[k].Raw(), want[k].Raw()) << "tick " << t << " line " << k;
    }
  }
}

class SpectrumLinesLanes : public testing::AtEachLaneWidth {};
VELQOR_AT_EACH_LANE_WIDTH(SpectrumLinesLanes);

TEST_P(SpectrumLinesLanes, GiveTheOneByOneBits) {
  ExpectLinesGiveTheOneByOneBits();
  ExpectRunningMeansGiveTheOneByOneBits();
}

}  // namespace
}  // namespace velqor
