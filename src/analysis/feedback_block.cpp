/*
 * Takes a received block through delay, smoothing, optional repair, spectrum, correlation and band
 * maxima, all on one FeedbackBlockState. PrepareFeedbackBlock fills WorkingBlock, RepairArtefacts
 * may replace its contents, and the spectrum and the correlation read it afterwards.
 * ComputeBandMaxima reads BlockSpectrum, so it has to follow ComputeFeedbackSpectrum.
 * PreviousBlock, LastGoodBlock and MeanSpectrum carry over from block to block. Channels, samples
 * and lines count from 1.
 */
#include "analysis/feedback_block.h"

#include <cmath>

#include "analysis/artefact_pairs.h"
#include "analysis/chain_smoothing.h"
#include "analysis/channel_transform.h"
#include "analysis/correlation.h"
#include "analysis/fixed_math.h"
#include "analysis/lane_kernels.h"

namespace velqor {
namespace {

constexpr int kN = kFeedbackSamples;

// The ends copied into the scratch slots, then the smoothing of both channels.
template <int64_t num, int64_t den>
void SmoothFixed(FeedbackBlockState& st, FixedDecimal w, double d) {
  // The filter reaches one sample to each side, so sample 1 stands in as its own left neighbour
  // and the last sample as its own right one.
  for (int c = 1; c <= instrument::kChannels; ++c) {
    st.WorkingBlock[c][0] = st.WorkingBlock[c][1];
    st.WorkingBlock[c][kN + 1] = st.WorkingBlock[c][kN];
  }
  // num/den and d are the same number, the sum of the filter's weights, and must change together
  // with w.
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

}  // namespace

CorrelationSums::Of<FixedDecimal> FixedCorrelationSums(const FixedDecimal* x1, const FixedDecimal* x2, int n) {
  // The lane kernels take four or eight samples a step with no loop for a remainder, hence the
  // multiple of 8. A kernel that returns false has left the sums unwritten, and the plain form
  // then computes them from the start.
  if (n % 8 == 0 && LanesInUse() >= 4) {
    CorrelationSums::Of<FixedDecimal> sums;
    if (VELQOR_WIDEST(false, CorrelationSums(x1, x2, n, FixedArithmetic::MeanOf(x1, n), FixedArithmetic::MeanOf(x2, n),
                                             sums.s12, sums.s11, sums.s22)))
      return sums;
  }
  return CorrelationSumsOf<FixedArithmetic>(x1, x2, n);
}

FeedbackFactors DeriveFeedbackFactors(const SpectralFactors& factors) {
  FeedbackFactors f;
  f.fill(1.0f);
  f[0] = 0.0f;
  for (int k = 1; k <= kPairedFactorLines; ++k)
    f[k] = static_cast<float>((static_cast<double>(factors[2 * k - 1]) + factors[2 * k]) / 2.0);
  return f;
}

// A flat block is the fallback until the repair accepts a first one. A page start leaves
// LastGoodBlock alone, so a block accepted on the preceding page still serves.
void ResetFeedbackRepair(FeedbackBlockState& s) {
  for (int c = 1; c <= instrument::kChannels; ++c)
    for (int i = 1; i <= kN; ++i) s.LastGoodBlock[c][i] = instrument::kZeroLine;
}

void StartFeedbackPageAnalysis(FeedbackBlockState& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = instrument::kZeroLine;
    for (int k = 1; k < kFeedbackMeanLineSlots; ++k) s.MeanSpectrum[c][k] = 0.0f;
  }
  for (int t = 1; t <= kFeedbackPageBlocks; ++t) s.SynchronyValues[t] = FixedDecimal();
}

void PrepareFeedbackBlock(const SampleBlock& received, int blockCounter, FeedbackBlockState& s,
                          FeedbackTiming timing) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    // Loading the new block here first makes the conversion below read it at once. With
    // OneBlockLate, ticks 1, 2 and 3 analyse blocks 1, 1 and 2.
    if (blockCounter == 1 || timing == FeedbackTiming::Immediate)
      for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = received(i, c);
    ToFixedArray(s.PreviousBlock[c].data() + 1, s.WorkingBlock[c].data() + 1, kN);
    // This must follow the conversion, or the delayed block would be overwritten before it was
    // analysed.
    for (int i = 1; i <= kN; ++i) s.PreviousBlock[c][i] = received(i, c);
  }
  // Raw values count ten-thousandths: 1000 is the weight 0.1, and 0.1 + 1 + 0.1 = 1.2 = 6/5.
  SmoothFixed<6, 5>(s, FixedDecimal::FromRaw(1000), 1.2);
}

void RepairArtefacts(FeedbackBlockState& s) {
  // Repaired in place: a rejected block is replaced whole by LastGoodBlock below.
  FixedDecimal* w1 = s.WorkingBlock[1].data();
  FixedDecimal* w2 = s.WorkingBlock[2].data();
  if (ReplaceArtefactPairs(w1, w2, kN)) {
    // The copy is kept as it stands before the smoothing below, so a block restored from it later
    // gets that smoothing once, like an accepted one.
    ToFloatArray(w1 + 1, s.LastGoodBlock[1].data() + 1, kN);
    ToFloatArray(w2 + 1, s.LastGoodBlock[2].data() + 1, kN);
  } else {
    for (int c = 1; c <= instrument::kChannels; ++c)
      for (int i = 1; i <= kN; ++i) s.WorkingBlock[c][i] = ToFixed(s.LastGoodBlock[c][i]);
  }
  SmoothFixed<8, 5>(s, FixedDecimal::FromRaw(3000), 1.6);
}

void ComputeFeedbackSpectrum(const FeedbackFactors& factors, int blockCounter, FeedbackBlockState& s) {
  const FixedDecimal scale = FixedDecimal::FromRaw(instrument::kFeedbackSpectrum.microvoltsPerUnitRaw);
  for (int c = 1; c <= instrument::kChannels; ++c) {
    FixedDecimal* x = s.WorkingBlock[c].data();
    const ChannelMoments moments = MeanAndDeviation(x, kN);
    x[0] = x[1];
    TransformChannel(x, kN, s.Fft);
    float a[kFeedbackLines + 1];
    // The floor keeps the division by m defined on a flat channel, whose lines then come out as 0.
    FixedDecimal peak = FixedDecimal::FromRaw(1000);  // 0.1
    // The kernel returns the first line it has not done, and the plain loop carries on from there
    // with the peak found so far.
    int k = VELQOR_WIDEST(1, FeedbackMagnitudes(s.Fft.re.data(), s.Fft.im.data(), a, kFeedbackLines, peak));
    for (; k <= kFeedbackLines; ++k) {
      const double r = s.Fft.re[k].ToDouble(), i = s.Fft.im[k].ToDouble();
      a[k] = static_cast<float>(std::sqrt(r * r + i * i));
      const FixedDecimal v = ToFixed(a[k]);
      if (v > peak) peak = v;
    }
    const double m = peak.ToDouble();
    const double d = Times(moments.deviation, scale).ToDouble();
    k = VELQOR_WIDEST(1, FeedbackLines(a, factors.data(), m, d, s.BlockSpectrum[c].data(), kFeedbackLines));
    for (; k <= kFeedbackLines; ++k) {
      // The peak line becomes 150 and the others keep their proportion: a magnitude of 2 under a
      // peak of 4 gives 75. The channel's scaled deviation and the line's factor then set the
      // size.
      a[k] = static_cast<float>(static_cast<double>(a[k]) * 150.0 / m);
      s.BlockSpectrum[c][k] = ToFixed(d * static_cast<double>(factors[k]) * static_cast<double>(a[k]));
    }
  }
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int k = 1; k <= kFeedbackLines; ++k) {
      const double mean = s.MeanSpectrum[c][k];
      // blockCounter must be at least 1, and at 1 the old mean cancels out. With a mean of 10
      // after three blocks, a fourth of 14 gives 10 + 4/4 = 11.
      s.MeanSpectrum[c][k] = static_cast<float>(mean + (s.BlockSpectrum[c][k].ToDouble() - mean) / blockCounter);
    }
    FixedDecimal level;
    for (int k = instrument::kFeedbackMainsLines.first; k <= instrument::kFeedbackMainsLines.last; ++k)
      if (s.BlockSpectrum[c][k] > level) level = s.BlockSpectrum[c][k];
    s.MainsLevel[c] = level;
  }
}

void ComputeHemisphereCorrelation(int blockCounter, FeedbackBlockState& s) {
  const auto sums = FixedCorrelationSums(s.WorkingBlock[1].data(), s.WorkingBlock[2].data(), kN);
  // The added 0.1 keeps the root above zero, so two flat channels give a correlation of 0 instead
  // of a division by zero.
  const double root = std::sqrt(Times(sums.s11, sums.s22).ToDouble() + 0.1);
  const FixedDecimal r = ToFixed(sums.s12.TimesInt(100).ToDouble() / root);
  s.SynchronyValues[blockCounter] = ToFixed(CutFixedToOneDecimal(r));
  // Slot 0 repeats the value of the page's first block.
  s.SynchronyValues[0] = s.SynchronyValues[1];
}

void ComputeBandMaxima(FeedbackBlockState& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int b = 0; b < 4; ++b) {
      FixedDecimal peak;
      for (int k = kFeedbackBands[b].first; k <= kFeedbackBands[b].last; ++k)
        if (s.BlockSpectrum[c][k] > peak) peak = s.BlockSpectrum[c][k];
      s.BandMaxima[c][b] = ToFixed(CutFixedToOneDecimal(peak));
    }
  }
}

}  // namespace velqor
