/*
 * Takes one received block at a time through a shared FeedbackBlockState. PrepareFeedbackBlock
 * fills WorkingBlock, RepairArtefacts may rewrite it, and ComputeFeedbackSpectrum and
 * ComputeHemisphereCorrelation then read the result; ComputeBandMaxima needs the BlockSpectrum
 * that the spectrum step leaves. The two reset functions seed the state that carries over from
 * block to block. Where eight lanes are in use, wide forms do the bulk of the sums and lines and
 * the scalar code takes over what they refuse, so both must keep the same operations and
 * roundings.
 */
#include "analysis/feedback_block.h"

#include <cmath>

#include "analysis/artefact_pairs.h"
#include "analysis/chain_smoothing.h"
#include "analysis/channel_transform.h"
#include "analysis/correlation.h"
#include "analysis/fixed_math.h"

namespace velqor {
namespace {

constexpr int kN = kFeedbackSamples;

// The ends copied into the scratch slots, then the smoothing of both channels.
template <int64_t num, int64_t den>
void SmoothFixed(FeedbackBlockState& st, FixedDecimal w, double d) {
  // Slots 0 and 129 stand in for the missing neighbours of the first and last sample. Since d = 1
  // + 2w, a constant block keeps its level, rounding aside: at w = 0.1, (v + 0.1v + 0.1v) / 1.2 =
  // v.
  for (int c = 1; c <= 2; ++c) {
    st.WorkingBlock[c][0] = st.WorkingBlock[c][1];
    st.WorkingBlock[c][kN + 1] = st.WorkingBlock[c][kN];
  }
  SmoothChannels<num, den>(st.WorkingBlock[1].data(), st.WorkingBlock[2].data(), kN, w, d);
}

// FixedDecimal throughout: means as quotients in double, products rounded.
struct FixedArithmetic {
  using Sample = FixedDecimal;
  using Mean = FixedDecimal;
  using Sum = FixedDecimal;
  static FixedDecimal MeanOf(const FixedDecimal* x, int n) { return Divided(SumOf(x + 1, n), n); }
  static void MeansOf(const FixedDecimal* x1, const FixedDecimal* x2, int n, FixedDecimal& m1, FixedDecimal& m2) {
    m1 = MeanOf(x1, n);
    m2 = MeanOf(x2, n);
  }
  static void Accumulate(FixedDecimal& s12, FixedDecimal& s11, FixedDecimal& s22, FixedDecimal x1,
                         FixedDecimal x2, FixedDecimal m1, FixedDecimal m2) {
    const FixedDecimal d1 = x1 - m1, d2 = x2 - m2;
    s12 += Times(d1, d2);
    s11 += Times(d1, d1);
    s22 += Times(d2, d2);
  }
};

#if defined(VELQOR_WIDE_LANES)
// The three sums of FixedArithmetic::Accumulate over samples 1..n (n a multiple of 8),
// eight samples at a time: the differences are exact counts, their doubles exact below
// 2^51 (checked), the products Times's (TimesCounts8), and sums of counts are the same
// in any order.
// False when a value is out of the lanes' range.
VELQOR_EIGHT_LANES bool CorrelationSumsEight(const FixedDecimal* x1, const FixedDecimal* x2, int n, FixedDecimal m1,
                                             FixedDecimal m2, CorrelationSums::Of<FixedDecimal>& sums) {
  if (n % 8 != 0) return false;
  __m512i s12 = _mm512_setzero_si512(), s11 = s12, s22 = s12;
  __mmask8 ok = 0xFF;
  for (int i = 1; i <= n; i += 8) {
    const __m512d d1 = CountsToDouble8(_mm512_sub_epi64(_mm512_loadu_si512(x1 + i), _mm512_set1_epi64(m1.Raw())));
    const __m512d d2 = CountsToDouble8(_mm512_sub_epi64(_mm512_loadu_si512(x2 + i), _mm512_set1_epi64(m2.Raw())));
    ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(d1), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
    ok &= _mm512_cmp_pd_mask(_mm512_abs_pd(d2), _mm512_set1_pd(kLaneLimit), _CMP_LT_OQ);
    s12 = _mm512_add_epi64(s12, _mm512_cvtpd_epi64(TimesCounts8(d1, d2, ok)));
    s11 = _mm512_add_epi64(s11, _mm512_cvtpd_epi64(TimesCounts8(d1, d1, ok)));
    s22 = _mm512_add_epi64(s22, _mm512_cvtpd_epi64(TimesCounts8(d2, d2, ok)));
  }
  // Range failures from every group collect in ok and are judged once here, before sums is
  // written, so a refusal leaves the caller's sums untouched.
  if (ok != 0xFF) return false;
  sums.s12 = FixedDecimal::FromRaw(LaneTotal8(s12));
  sums.s11 = FixedDecimal::FromRaw(LaneTotal8(s11));
  sums.s22 = FixedDecimal::FromRaw(LaneTotal8(s22));
  return true;
}
#endif

#if defined(VELQOR_WIDE_LANES)
// The spectrum's two passes eight lines at a time, each lane doing the scalar passes'
// operations in their order: the counts' doubles (exact below 2^51, checked) / 10000,
// √(r² + i²) rounded to float, its ToFixed (below 2^51, checked) for the peak; then
// a × 150 / m rounded to float, and ToFixed of (d × factor) × a. Each answers the line
// where the scalar form goes on: the first eight a check refuses.
VELQOR_EIGHT_LANES int FeedbackMagnitudesEight(const FftArrays& fft, float* a, int lines, FixedDecimal& peak) {
  const __m512d scale = _mm512_set1_pd(10000.0);
  __m512i top = _mm512_set1_epi64(peak.Raw());
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    __m512d magnitude;
    const bool inRange = MagnitudesOfCounts8(fft.re.data() + k, fft.im.data() + k, magnitude);
    const __m256 root = _mm512_maskz_cvtpd_ps(0xFF, magnitude);
    const __m512d v = _mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, root), scale);
    // Leaving before the store and before top is raised means that peak covers just the lines
    // below the k returned, and the scalar loop can carry on from both.
    if (!inRange || !AllEightBelow(v, kLaneLimit)) break;
    _mm256_storeu_ps(a + k, root);
    top = _mm512_maskz_max_epi64(0xFF, top, RoundScaled8(v));
  }
  peak = LaneLargest8(top, peak);
  return k;
}

VELQOR_EIGHT_LANES int FeedbackLinesEight(float* a, const float* factors, double m, double d, FixedDecimal* out,
                                          int lines) {
  int k = 1;
  for (; k + 7 <= lines; k += 8) {
    const __m512d scaled = _mm512_div_pd(_mm512_mul_pd(_mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(a + k)), _mm512_set1_pd(150.0)),
                                         _mm512_set1_pd(m));
    const __m256 rounded = _mm512_maskz_cvtpd_ps(0xFF, scaled);
    const __m512d weight = _mm512_mul_pd(_mm512_set1_pd(d), _mm512_maskz_cvtps_pd(0xFF, _mm256_loadu_ps(factors + k)));
    const __m512d v = _mm512_mul_pd(_mm512_mul_pd(weight, _mm512_maskz_cvtps_pd(0xFF, rounded)), _mm512_set1_pd(10000.0));
    // A refused group must keep its unscaled magnitudes in a: the scalar loop applies 150 / m
    // itself, and scaling twice would distort the lines.
    if (!AllEightBelow(v, kLaneLimit)) break;
    _mm256_storeu_ps(a + k, rounded);
    _mm512_storeu_si512(out + k, RoundScaled8(v));
  }
  return k;
}
#endif

}  // namespace

CorrelationSums::Of<FixedDecimal> FixedCorrelationSums(const FixedDecimal* x1, const FixedDecimal* x2, int n) {
#if defined(VELQOR_WIDE_LANES)
  if (LanesInUse() == 8) {
    CorrelationSums::Of<FixedDecimal> sums;
    if (CorrelationSumsEight(x1, x2, n, FixedArithmetic::MeanOf(x1, n), FixedArithmetic::MeanOf(x2, n), sums))
      return sums;
  }
#endif
  return CorrelationSumsOf<FixedArithmetic>(x1, x2, n);
}

FeedbackFactors DeriveFeedbackFactors(const SpectralFactors& factors) {
  FeedbackFactors f;
  f.fill(1.0f);
  f[0] = 0.0f;
  // The last step, k = 32, reads factors 63 and 64. The pair is added in double so that rounding
  // to float happens once, after the halving.
  for (int k = 1; k <= 32; ++k)
    f[k] = static_cast<float>((static_cast<double>(factors[2 * k - 1]) + factors[2 * k]) / 2.0);
  return f;
}

void ResetFeedbackRepair(FeedbackBlockState& s) {
  for (int c = 1; c <= 2; ++c)
    for (int i = 1; i <= kN; ++i) s.LastGoodBlock[c][i] = 128.0f;
}

// LastGoodBlock is left alone, so the repair's fallback survives a change of page. Clearing
// MeanSpectrum goes with blockCounter starting again at 1 in the running mean.
void StartFeedbackPageAnalysis(FeedbackBlockState& s) {
  for (int c = 1; c <= 2; ++c) {
    for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = 128.0f;
    for (int k = 1; k <= 128; ++k) s.MeanSpectrum[c][k] = 0.0f;
  }
  for (int t = 1; t <= kFeedbackPageBlocks; ++t) s.SynchronyValues[t] = FixedDecimal();
}

void PrepareFeedbackBlock(const SampleBlock& received, int blockCounter, FeedbackBlockState& s) {
  for (int c = 1; c <= 2; ++c) {
    // At block 1 the fill of 128 is replaced, so the block is analysed at once and then again at
    // block 2: received blocks r1, r2, r3 are worked on as r1, r1, r2.
    if (blockCounter == 1)
      for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = received(i, c);
    ToFixedArray(s.PreviousBlock[c].data() + 1, s.WorkingBlock[c].data() + 1, kN);
    for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = received(i, c);
  }
  // The template ratio and d must name the same divisor: 6/5 = 1.2 here, 8/5 = 1.6 in the repair.
  SmoothFixed<6, 5>(s, FixedDecimal::FromRaw(1000), 1.2);
}

void RepairArtefacts(FeedbackBlockState& s) {
  // Repaired in place: a rejected block is replaced whole by LastGoodBlock below.
  FixedDecimal* w1 = s.WorkingBlock[1].data();
  FixedDecimal* w2 = s.WorkingBlock[2].data();
  if (ReplaceArtefactPairs(w1, w2, kN)) {
    // Saved before the smoothing below, so a fallback block passes through the 0.3 filter once,
    // like an accepted one.
    ToFloatArray(w1 + 1, s.LastGoodBlock[1].data() + 1, kN);
    ToFloatArray(w2 + 1, s.LastGoodBlock[2].data() + 1, kN);
  } else {
    for (int c = 1; c <= 2; ++c)
      for (int i = 1; i <= kN; ++i) s.WorkingBlock[c][i] = ToFixed(s.LastGoodBlock[c][i]);
  }
  SmoothFixed<8, 5>(s, FixedDecimal::FromRaw(3000), 1.6);
}

void ComputeFeedbackSpectrum(const FeedbackFactors& factors, int blockCounter, FeedbackBlockState& s) {
  const FixedDecimal scale = FixedDecimal::FromRaw(200);  // 0.02 µV per unit
  for (int c = 1; c <= 2; ++c) {
    FixedDecimal* x = s.WorkingBlock[c].data();
    const ChannelMoments moments = MeanAndDeviation(x, kN);
    x[0] = x[1];
    // Both channels share s.Fft, so this channel's magnitudes have to be read out before the next
    // pass of the loop.
    TransformChannel(x, kN, s.Fft);
    float a[65];
    // The floor of 0.1 keeps the division by m defined for a block whose lines are all 0.
    FixedDecimal peak = FixedDecimal::FromRaw(1000);  // 0.1
    int k = 1;
#if defined(VELQOR_WIDE_LANES)
    if (LanesInUse() == 8) k = FeedbackMagnitudesEight(s.Fft, a, 64, peak);
#endif
    for (; k <= 64; ++k) {
      const double r = s.Fft.re[k].ToDouble(), i = s.Fft.im[k].ToDouble();
      a[k] = static_cast<float>(std::sqrt(r * r + i * i));
      const FixedDecimal v = ToFixed(a[k]);
      if (v > peak) peak = v;
    }
    const double m = peak.ToDouble();
    // The deviation restores the amplitude that scaling to 150 removes: a deviation of 20 gives d
    // = 0.4, so with factor 1 a peak line at 150 becomes 60 and a line half as high 30.
    const double d = Times(moments.deviation, scale).ToDouble();
    k = 1;
#if defined(VELQOR_WIDE_LANES)
    if (LanesInUse() == 8) k = FeedbackLinesEight(a, factors.data(), m, d, s.BlockSpectrum[c].data(), 64);
#endif
    for (; k <= 64; ++k) {
      a[k] = static_cast<float>(static_cast<double>(a[k]) * 150.0 / m);
      s.BlockSpectrum[c][k] = ToFixed(d * static_cast<double>(factors[k]) * static_cast<double>(a[k]));
    }
  }
  for (int c = 1; c <= 2; ++c) {
    for (int k = 1; k <= 64; ++k) {
      const double mean = s.MeanSpectrum[c][k];
      // Running mean without a stored sum: block 1 replaces the cleared 0, and a mean of 10 with a
      // value of 14 at block 2 gives 10 + 4 / 2 = 12. blockCounter must be at least 1 and rise by
      // one per block.
      s.MeanSpectrum[c][k] = static_cast<float>(mean + (s.BlockSpectrum[c][k].ToDouble() - mean) / blockCounter);
    }
    FixedDecimal level;
    for (int k = 47; k <= 53; ++k)
      if (s.BlockSpectrum[c][k] > level) level = s.BlockSpectrum[c][k];
    s.MainsLevel[c] = level;
  }
}

void ComputeHemisphereCorrelation(int blockCounter, FeedbackBlockState& s) {
  const auto sums = FixedCorrelationSums(s.WorkingBlock[1].data(), s.WorkingBlock[2].data(), kN);
  // The 0.1 keeps the root above 0 when a channel is constant, where s12 is 0 too and r comes out
  // 0. For s11 = s22 = 50 and s12 = 40 the root is about 50.001 and r is 79.9984.
  const double root = std::sqrt(Times(sums.s11, sums.s22).ToDouble() + 0.1);
  const FixedDecimal r = ToFixed(sums.s12.TimesInt(100).ToDouble() / root);
  s.SynchronyValues[blockCounter] = ToFixed(CutFixedToOneDecimal(r));
  s.SynchronyValues[0] = s.SynchronyValues[1];
}

// Reads the current block's BlockSpectrum, not the page's mean, so it has to run after
// ComputeFeedbackSpectrum. The search starts from 0, so a band with no line above 0 has a peak of
// 0.
void ComputeBandMaxima(FeedbackBlockState& s) {
  for (int c = 1; c <= 2; ++c) {
    for (int b = 0; b < 4; ++b) {
      FixedDecimal peak;
      for (int k = kFeedbackBands[b].first; k <= kFeedbackBands[b].last; ++k)
        if (s.BlockSpectrum[c][k] > peak) peak = s.BlockSpectrum[c][k];
      s.BandMaxima[c][b] = ToFixed(CutFixedToOneDecimal(peak));
    }
  }
}

}  // namespace velqor
