/*
 * Compares the two channels in two ways: by correlating their samples, and by the phase difference
 * of their spectral lines. The correlation reads the block itself, while the coherence reads the
 * coefficients in the stores, which must already hold the same block's spectrum. Results are kept
 * under the block's number.
 */
#include "analysis/synchrony.h"

#include <cmath>

#include "analysis/correlation.h"
#include "analysis/fixed_math.h"

namespace velqor {
namespace {

constexpr double kPi = 3.14159265;

// Float sums; each term formed in double and rounded to float as it is added.
struct FloatTermsInDouble {
  using Sample = float;
  using Mean = float;
  using Sum = float;
  static void MeansOf(const float* x1, const float* x2, int n, float& m1, float& m2) {
    float sum1, sum2;
    FloatSumsOf(x1, x2, n, sum1, sum2);
    m1 = static_cast<float>(static_cast<double>(sum1) / n);
    m2 = static_cast<float>(static_cast<double>(sum2) / n);
  }
  static void Accumulate(float& s12, float& s11, float& s22, float x1, float x2, float m1, float m2) {
    const double d1 = static_cast<double>(x1) - m1;
    const double d2 = static_cast<double>(x2) - m2;
    // The sum is rounded to float after each term, so changing the order of the terms can change
    // the result.
    s12 = static_cast<float>(s12 + d1 * d2);
    s11 = static_cast<float>(s11 + d1 * d1);
    s22 = static_cast<float>(s22 + d2 * d2);
  }
};

}  // namespace

double ATan2(double x, double y) {
  if (x == 0.0) {
    if (y == 0.0) return 0.0;
    return y > 0.0 ? kPi / 2.0 : -kPi / 2.0;
  }
  if (x > 0.0) {
    if (y == 0.0) return 0.0;
    const double a = std::atan(y / x);
    // Only a NaN quotient, such as infinity over infinity, becomes 0; an overflowing one still
    // gives a quarter turn.
    return std::isfinite(a) ? a : 0.0;
  }
  if (y == 0.0) return kPi;
  // The point (−1, 1) gives π − π/4 = 3π/4, and (−1, −1) the same with a minus sign.
  const double a = kPi - std::atan(std::fabs(y) / std::fabs(x));
  if (!std::isfinite(a)) return 0.0;
  return y > 0.0 ? a : -a;
}

float BlockSynchrony(const SampleBlock& block) {
  const auto sums = CorrelationSumsOf<FloatTermsInDouble>(block.ch[1].data(), block.ch[2].data(), kBlockSamples);
  const double product = static_cast<double>(sums.s11) * static_cast<double>(sums.s22);
  // Tested as a float, so a product too small for one also counts as flat.
  if (static_cast<float>(product) == 0.0f) return 0.0f;
  // Floor rounds towards minus infinity: 0.505 gives 50, but −0.505 gives −51.
  double r = std::floor(100.0 * static_cast<double>(sums.s12) / std::sqrt(product));
  // Float rounding can push a perfect correlation just past ±100.
  if (r < -100.0) r = -100.0;
  if (r > 100.0) r = 100.0;
  return static_cast<float>(r);
}

void ComputeSynchrony(const SampleBlock& block, int blockCount, AnalysisStores& s) {
  if (blockCount == 0) return;
  s.SynchronyValues[blockCount] = BlockSynchrony(block);
}

void ComputeCoherence(int blockCount, AnalysisStores& s) {
  const CoefficientTable& co = s.BlockCoefficients;
  for (int k = 1; k <= kBandLines; ++k) {
    const FixedDecimal phi1 = ToFixed(ATan2(co.im[1][k].ToDouble(), co.re[1][k].ToDouble()));
    const FixedDecimal phi2 = ToFixed(ATan2(co.im[2][k].ToDouble(), co.re[2][k].ToDouble()));
    // The cosine makes phases near π and −π count as close: equal phases give 100, opposite ones
    // about −100.
    s.CoherenceStore[blockCount][k] = static_cast<float>(100.0 * std::cos((phi1 - phi2).ToDouble()));
  }
  for (int k = 1; k <= kBandLines; ++k) {
    const double m = s.MeanCoherence[k];
    // The count must run from 1 without gaps for a true mean: at block 4, a value of 80 moves a
    // mean of 40 to 50.
    s.MeanCoherence[k] = static_cast<float>(m + (static_cast<double>(s.CoherenceStore[blockCount][k]) - m) / blockCount);
  }
}

}  // namespace velqor
