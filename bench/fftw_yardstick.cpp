/*
 * Runs the per-block work of three windows in double precision on FFTW, as a measure for the real
 * analysis. Each public method loads channels 1 and 2 of a block into one Impl, passes them
 * through shared steps (spectrum, filter, repair, correlation) and returns a single sum drawn from
 * the results. Filter and Coherence read the coefficients that a 256-point Spectrum call left
 * behind, so that call must come first. The block count, the running means and the last good block
 * carry over between calls and are shared by the three methods, so mixing them on one object mixes
 * their histories.
 */
#include "fftw_yardstick.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

#include "analysis/feedback_block.h"
#include "analysis/long_recording_block.h"

namespace velqor::bench {

// Channels are numbered 1 and 2, and index 0 of the channel arrays is unused. Spectrum lines count
// from zero, but factor counts from one.
struct FftwYardstick::Impl {
  fftw_complex* buf256;
  fftw_complex* buf128;
  fftw_plan forward256, inverse256, forward128;
  // Both channels share buf256, so each one's coefficients are copied here before the next
  // transform overwrites them.
  double coeff[3][256][2];
  double spectrum[3][129];
  double samples[3][258];
  // What the pipelines keep from block to block, so that the yardstick does their work:
  // the running means, the last accepted block, the feedback delay, the good samples.
  double factor[129];
  double meanSpectrum[3][129] = {};
  double meanCoherence[65] = {};
  double lastGood[3][256];
  double previous[3][128];
  // Not cleared between ticks: when a block has too few good samples, the replacements read on
  // into values left by earlier ticks, or the zeros set here.
  double goodList[3][258] = {};
  double level[3] = {};
  int count = 0;

  Impl() {
    buf256 = fftw_alloc_complex(256);
    buf128 = fftw_alloc_complex(128);
    // FFTW_MEASURE overwrites the buffers while it plans, so the plans are made before any data is
    // loaded. They work in place and stay tied to these two buffers.
    forward256 = fftw_plan_dft_1d(256, buf256, buf256, FFTW_FORWARD, FFTW_MEASURE);
    inverse256 = fftw_plan_dft_1d(256, buf256, buf256, FFTW_BACKWARD, FFTW_MEASURE);
    forward128 = fftw_plan_dft_1d(128, buf128, buf128, FFTW_FORWARD, FFTW_MEASURE);
    std::fill(std::begin(factor), std::end(factor), 1.0);  // the benchmark's unit factors
    for (int c = 1; c <= 2; ++c) {
      std::fill(std::begin(lastGood[c]), std::end(lastGood[c]), 128.0);
      std::fill(std::begin(previous[c]), std::end(previous[c]), 128.0);
    }
  }
  ~Impl() {
    fftw_destroy_plan(forward256);
    fftw_destroy_plan(inverse256);
    fftw_destroy_plan(forward128);
    fftw_free(buf256);
    fftw_free(buf128);
  }

  // Mean, deviation, transform, line 1 replaced, magnitudes scaled to 150 × deviation,
  // whole numbers of the scale where wholeScale, times the spectral factors.
  void Spectrum(int c, const double* x, int n, fftw_complex* buf, fftw_plan plan, int lines, bool wholeScale = false) {
    // The deviation is the mean absolute one and sets the height of the whole spectrum. Samples
    // alternating between 118 and 138 have mean 128 and deviation 10, so the largest line becomes
    // 10 * 0.0195 * 150 = 29.25 with a factor of 1.
    double mean = 0, dev = 0;
    for (int i = 0; i < n; ++i) mean += x[i];
    mean /= n;
    for (int i = 0; i < n; ++i) dev += std::fabs(mean - x[i]);
    dev /= n;
    for (int i = 0; i < n; ++i) buf[i][0] = x[i], buf[i][1] = 0;
    fftw_execute(plan);
    // The first bin holds the sum of the samples, about 32768 for 256 samples around 128, and
    // would swamp the peak; half of its neighbour takes its place.
    buf[0][0] = buf[1][0] / 2;
    buf[0][1] = buf[1][1] / 2;
    // Starting at 0.1 keeps the division below defined for a flat block, whose lines are all zero.
    double peak = 0.1, mag[129];
    for (int k = 0; k < lines; ++k) peak = std::max(peak, mag[k] = std::sqrt(buf[k][0] * buf[k][0] + buf[k][1] * buf[k][1]));
    for (int k = 0; k < lines; ++k) {
      const double scaled = 150 * mag[k] / peak;
      spectrum[c][k] = dev * 0.0195 * (wholeScale ? std::floor(scaled) : scaled) * factor[k + 1];
    }
    if (n == 256)
      for (int k = 0; k < n; ++k) coeff[c][k][0] = buf[k][0], coeff[c][k][1] = buf[k][1];
  }

  void Filter(int c) {
    // Keeps bins 0..78 and 176..255. The inverse of these is not purely real, and its imaginary
    // part is added to the real one.
    for (int k = 0; k < 256; ++k) {
      const bool cut = k >= 79 && k <= 175;
      buf256[k][0] = cut ? 0 : coeff[c][k][0];
      buf256[k][1] = cut ? 0 : coeff[c][k][1];
    }
    fftw_execute(inverse256);
    // FFTW does not normalise, hence the division by 256. Bin 0 no longer carries the mean, so 128
    // is added to return to the middle of the range.
    for (int i = 0; i < 256; ++i) samples[c][i] = (buf256[i][0] + buf256[i][1]) / 256 + 128;
  }

  // Running means over the blocks so far, as the windows keep them.
  static void RunningMean(double* mean, const double* value, int lines, int blocks) {
    // With blocks = 1 the new value replaces the old mean, so a count that wraps to 1 starts a new
    // mean; blocks must not be 0. Mean 10 and value 16 at block 3 give 12.
    for (int k = 0; k < lines; ++k) mean[k] += (value[k] - mean[k]) / blocks;
  }

  // The largest line of first..last (zero-based) of a channel's spectrum.
  double Peak(int c, int first, int last) const {
    double peak = 0;
    for (int k = first; k <= last; ++k) peak = std::max(peak, spectrum[c][k]);
    return peak;
  }

  // Collects the sample pairs in which both channels lie inside 88..168, then uses them in order
  // to replace the pairs where either channel lies outside.
  void Repair(int n) {
    double g1[257], g2[257];
    int count = 0;
    for (int i = 0; i < n; ++i)
      if (samples[1][i] > 88 && samples[1][i] < 168 && samples[2][i] > 88 && samples[2][i] < 168)
        g1[count] = samples[1][i], g2[count++] = samples[2][i];
    int c1 = 0, c2 = 0;
    for (int i = 0; i < n; ++i) {
      // Both channels are replaced together, so a pair always comes from one moment. Each channel
      // has its own cursor into the same list, and once a cursor reaches the end its outliers
      // stay.
      if ((samples[1][i] > 168 || samples[1][i] < 88) && c1 < count) samples[1][i] = g1[c1], samples[2][i] = g2[c1++];
      if ((samples[2][i] > 168 || samples[2][i] < 88) && c2 < count) samples[2][i] = g2[c2], samples[1][i] = g1[c2++];
    }
    // The block is judged by 58..198: kept as the last good one, or replaced by it.
    bool accepted = true;
    // One sample outside in either channel rejects the block for both. That can happen only when
    // the good pairs ran out, since replacements lie within 88..168.
    for (int i = 0; i < n; ++i)
      for (int c = 1; c <= 2; ++c) accepted = accepted && samples[c][i] >= 58 && samples[c][i] <= 198;
    // The copy is taken before the smoothing below, so a block brought back from lastGood is
    // smoothed once, not twice.
    for (int c = 1; c <= 2; ++c) {
      if (accepted)
        std::copy(samples[c], samples[c] + n, lastGood[c]);
      else
        std::copy(lastGood[c], lastGood[c] + n, samples[c]);
    }
    for (int c = 1; c <= 2; ++c) {
      // The sample before is already smoothed, the one after is not, and the end samples use
      // themselves. The weights add up to 1.6, so a flat line is unchanged; 144 between two values
      // of 128 becomes 220.8 / 1.6 = 138.
      double prev = samples[c][0];
      for (int i = 0; i < n; ++i) {
        const double next = i + 1 < n ? samples[c][i + 1] : samples[c][i];
        samples[c][i] = prev = (samples[c][i] + 0.3 * prev + 0.3 * next) / 1.6;
      }
    }
  }

  // In percent, rounded down, so -12.3 becomes -13. A flat channel gives 0 instead of a division
  // by zero.
  double Correlation(int n) {
    double m1 = 0, m2 = 0, s12 = 0, s11 = 0, s22 = 0;
    for (int i = 0; i < n; ++i) m1 += samples[1][i], m2 += samples[2][i];
    m1 /= n;
    m2 /= n;
    for (int i = 0; i < n; ++i) {
      const double d1 = samples[1][i] - m1, d2 = samples[2][i] - m2;
      s12 += d1 * d2, s11 += d1 * d1, s22 += d2 * d2;
    }
    return s11 * s22 == 0 ? 0 : std::floor(100 * s12 / std::sqrt(s11 * s22));
  }

  // Takes the cosine of the phase difference of each line: 100 in phase, -100 in opposition,
  // whatever the amplitudes. The caller must have set count for this block.
  double Coherence() {
    double value[64];
    for (int k = 0; k < 64; ++k)
      value[k] = 100 * std::cos(std::atan2(coeff[1][k][1], coeff[1][k][0]) - std::atan2(coeff[2][k][1], coeff[2][k][0]));
    RunningMean(meanCoherence, value, 64, count);
    return meanCoherence[17];
  }
};

FftwYardstick::FftwYardstick() : impl_(new Impl) {}
FftwYardstick::~FftwYardstick() { delete impl_; }

double FftwYardstick::AnalysisBlock(const SampleBlock& block) {
  Impl& m = *impl_;
  // Runs 1..240 and then returns to 1, which restarts the running means.
  m.count = m.count % 240 + 1;
  for (int c = 1; c <= 2; ++c) {
    double x[256];
    // SampleBlock counts samples and channels from one.
    for (int i = 0; i < 256; ++i) x[i] = block(i + 1, c);
    m.Spectrum(c, x, 256, m.buf256, m.forward256, 128);
    m.RunningMean(m.meanSpectrum[c], m.spectrum[c], 64, m.count);
    m.level[c] = m.Peak(c, 97, 101);  // the mains lines
  }
  for (int c = 1; c <= 2; ++c) {
    m.Filter(c);
    for (int i = 0; i < 256; ++i) m.samples[c][i] = std::floor(10 * m.samples[c][i]) / 10;
  }
  m.Repair(256);
  return m.Correlation(256) + m.Coherence() + m.meanSpectrum[1][17] + m.level[1];
}

double FftwYardstick::FeedbackBlock(const SampleBlock& block) {
  Impl& m = *impl_;
  m.count = m.count % kFeedbackPageBlocks + 1;
  // The block analysed is the one received before (the window's one-block delay).
  for (int c = 1; c <= 2; ++c) {
    // x points into previous itself, so the new block may be stored only after the smoothing loop
    // has finished reading.
    const double* x = m.previous[c];
    double prev = x[0];
    for (int i = 0; i < 128; ++i) {
      const double next = i + 1 < 128 ? x[i + 1] : x[127];
      m.samples[c][i] = prev = (x[i] + 0.1 * next + 0.1 * prev) / 1.2;
    }
    for (int i = 0; i < 128; ++i) m.previous[c][i] = block(i + 1, c);
  }
  m.Repair(128);
  double bands = 0;
  for (int c = 1; c <= 2; ++c) {
    // Here the spectrum is taken from the repaired samples, whereas AnalysisBlock takes it from
    // the block as received.
    m.Spectrum(c, m.samples[c], 128, m.buf128, m.forward128, 64);
    m.RunningMean(m.meanSpectrum[c], m.spectrum[c], 64, m.count);
    m.level[c] = m.Peak(c, 46, 52);  // the mains lines
    for (const instrument::LineRange& band : kFeedbackBands)
      bands += std::floor(10 * m.Peak(c, band.first - 1, band.last - 1)) / 10;
  }
  // The alpha protocol's value, lines 8..12 of both channels, against its threshold.
  double value = 0;
  for (int k = 7; k <= 11; ++k) value += m.spectrum[1][k] + m.spectrum[2][k];
  // Five lines of both channels added, divided by 5 and cut to two decimals: a sum of 67.68 gives
  // 13.53.
  value = std::floor(100 * value / 5) / 100;
  return m.Correlation(128) + bands + (value > 60 ? 1 : 0) + m.meanSpectrum[1][17] + m.level[1];
}

double FftwYardstick::LongRecordingTick(const SampleBlock& block) {
  Impl& m = *impl_;
  m.count = m.count % kPageTicks + 1;
  for (int c = 1; c <= 2; ++c) {
    double mean = 0;
    for (int i = 1; i <= 256; ++i) mean += block(i, c);
    mean /= 256;
    double x[256];
    for (int i = 0; i < 256; ++i) x[i] = block(i + 1, c) - mean;
    // Samples beyond ±36 take the block's samples within ±32, in order.
    double* list = m.goodList[c];
    int good = 0;
    for (int i = 0; i < 256; ++i)
      if (std::fabs(x[i]) < 32) list[++good] = x[i];
    // Each outlier replaces itself and the sample before it, hence the start at 1. The list
    // advances by one entry each time: the first outlier takes entries 1 and 2, the next takes 2
    // and 3. Samples between 32 and 36 are neither replaced nor used as replacements.
    for (int i = 1, k = 0; i < 256; ++i)
      if (std::fabs(x[i]) > 36) x[i - 1] = list[++k], x[i] = list[k + 1];
    m.Spectrum(c, x, 256, m.buf256, m.forward256, 128, true);
    if (m.count == 1) std::fill(std::begin(m.meanSpectrum[c]), std::end(m.meanSpectrum[c]), 0.0);
    m.RunningMean(m.meanSpectrum[c], m.spectrum[c], 64, m.count);
    m.level[c] = (m.spectrum[c][98] + m.spectrum[c][99] + m.spectrum[c][100]) / 3;  // the mains lines
  }
  // Correlation reads the filtered samples directly, as this window has no repair step; the added
  // 128 cancels out with the means.
  for (int c = 1; c <= 2; ++c) m.Filter(c);
  // Each band's peak and mean in both channels, to one decimal, and their averages.
  double trend = 0;
  for (const LongBandLines& band : kLongRecordingBands) {
    double peak[3], mean[3];
    for (int c = 1; c <= 2; ++c) {
      double sum = 0;
      // Band limits count from one and include the last line, so they shift down by one here.
      for (int k = band.first - 1; k < band.last; ++k) sum += m.spectrum[c][k];
      peak[c] = std::floor(10 * m.Peak(c, band.first - 1, band.last - 1)) / 10;
      mean[c] = std::floor(10 * sum / band.count) / 10;
    }
    trend += (peak[1] + peak[2]) / 2 + (mean[1] + mean[2]) / 2;
  }
  return m.Correlation(256) + trend + (m.level[1] > 30 ? 1 : 0) + (m.level[2] > 30 ? 1 : 0) + m.meanSpectrum[1][17];
}

}  // namespace velqor::bench
