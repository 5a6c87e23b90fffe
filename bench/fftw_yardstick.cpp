#include "fftw_yardstick.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace velqor::bench {

struct FftwYardstick::Impl {
  fftw_complex* buf256;
  fftw_complex* buf128;
  fftw_plan forward256, inverse256, forward128;
  double coeff[3][256][2];
  double spectrum[3][129];
  double samples[3][258];

  Impl() {
    buf256 = fftw_alloc_complex(256);
    buf128 = fftw_alloc_complex(128);
    forward256 = fftw_plan_dft_1d(256, buf256, buf256, FFTW_FORWARD, FFTW_MEASURE);
    inverse256 = fftw_plan_dft_1d(256, buf256, buf256, FFTW_BACKWARD, FFTW_MEASURE);
    forward128 = fftw_plan_dft_1d(128, buf128, buf128, FFTW_FORWARD, FFTW_MEASURE);
  }
  ~Impl() {
    fftw_destroy_plan(forward256);
    fftw_destroy_plan(inverse256);
    fftw_destroy_plan(forward128);
    fftw_free(buf256);
    fftw_free(buf128);
  }

  // Mean, deviation, transform, line 1 replaced, magnitudes scaled to 150 × deviation.
  void Spectrum(int c, const double* x, int n, fftw_complex* buf, fftw_plan plan, int lines) {
    double mean = 0, dev = 0;
    for (int i = 0; i < n; ++i) mean += x[i];
    mean /= n;
    for (int i = 0; i < n; ++i) dev += std::fabs(mean - x[i]);
    dev /= n;
    for (int i = 0; i < n; ++i) buf[i][0] = x[i], buf[i][1] = 0;
    fftw_execute(plan);
    buf[0][0] = buf[1][0] / 2;
    buf[0][1] = buf[1][1] / 2;
    double peak = 0.1, mag[129];
    for (int k = 0; k < lines; ++k) peak = std::max(peak, mag[k] = std::sqrt(buf[k][0] * buf[k][0] + buf[k][1] * buf[k][1]));
    for (int k = 0; k < lines; ++k) spectrum[c][k] = dev * 0.0195 * 150 * mag[k] / peak;
    if (n == 256)
      for (int k = 0; k < n; ++k) coeff[c][k][0] = buf[k][0], coeff[c][k][1] = buf[k][1];
  }

  void Filter(int c) {
    for (int k = 0; k < 256; ++k) {
      const bool cut = k >= 79 && k <= 175;
      buf256[k][0] = cut ? 0 : coeff[c][k][0];
      buf256[k][1] = cut ? 0 : coeff[c][k][1];
    }
    fftw_execute(inverse256);
    for (int i = 0; i < 256; ++i) samples[c][i] = (buf256[i][0] + buf256[i][1]) / 256 + 128;
  }

  void Repair(int n) {
    double g1[257], g2[257];
    int count = 0;
    for (int i = 0; i < n; ++i)
      if (samples[1][i] > 88 && samples[1][i] < 168 && samples[2][i] > 88 && samples[2][i] < 168)
        g1[count] = samples[1][i], g2[count++] = samples[2][i];
    int c1 = 0, c2 = 0;
    for (int i = 0; i < n; ++i) {
      if ((samples[1][i] > 168 || samples[1][i] < 88) && c1 < count) samples[1][i] = g1[c1], samples[2][i] = g2[c1++];
      if ((samples[2][i] > 168 || samples[2][i] < 88) && c2 < count) samples[2][i] = g2[c2], samples[1][i] = g1[c2++];
    }
    for (int c = 1; c <= 2; ++c) {
      double prev = samples[c][0];
      for (int i = 0; i < n; ++i) {
        const double next = i + 1 < n ? samples[c][i + 1] : samples[c][i];
        samples[c][i] = prev = (samples[c][i] + 0.3 * prev + 0.3 * next) / 1.6;
      }
    }
  }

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

  double Coherence() {
    double sum = 0;
    for (int k = 0; k < 64; ++k)
      sum += 100 * std::cos(std::atan2(coeff[1][k][1], coeff[1][k][0]) - std::atan2(coeff[2][k][1], coeff[2][k][0]));
    return sum;
  }
};

FftwYardstick::FftwYardstick() : impl_(new Impl) {}
FftwYardstick::~FftwYardstick() { delete impl_; }

double FftwYardstick::AnalysisBlock(const SampleBlock& block) {
  Impl& m = *impl_;
  for (int c = 1; c <= 2; ++c) {
    double x[256];
    for (int i = 0; i < 256; ++i) x[i] = block(i + 1, c);
    m.Spectrum(c, x, 256, m.buf256, m.forward256, 128);
  }
  for (int c = 1; c <= 2; ++c) m.Filter(c);
  m.Repair(256);
  return m.Correlation(256) + m.Coherence() + m.spectrum[1][17];
}

double FftwYardstick::FeedbackBlock(const SampleBlock& block) {
  Impl& m = *impl_;
  for (int c = 1; c <= 2; ++c) {
    double prev = block(1, c);
    for (int i = 0; i < 128; ++i) {
      const double next = i + 1 < 128 ? block(i + 2, c) : block(128, c);
      m.samples[c][i] = prev = (block(i + 1, c) + 0.1 * next + 0.1 * prev) / 1.2;
    }
  }
  m.Repair(128);
  for (int c = 1; c <= 2; ++c) m.Spectrum(c, m.samples[c], 128, m.buf128, m.forward128, 64);
  double maxima = 0;
  for (int c = 1; c <= 2; ++c)
    for (int k = 0; k < 32; ++k) maxima = std::max(maxima, m.spectrum[c][k]);
  return m.Correlation(128) + maxima;
}

double FftwYardstick::LongRecordingTick(const SampleBlock& block) {
  Impl& m = *impl_;
  for (int c = 1; c <= 2; ++c) {
    double mean = 0;
    for (int i = 1; i <= 256; ++i) mean += block(i, c);
    mean /= 256;
    double x[256];
    for (int i = 0; i < 256; ++i) x[i] = block(i + 1, c) - mean;
    m.Spectrum(c, x, 256, m.buf256, m.forward256, 128);
  }
  for (int c = 1; c <= 2; ++c) m.Filter(c);
  double bands = 0;
  for (int c = 1; c <= 2; ++c)
    for (int k = 0; k < 64; ++k) bands += m.spectrum[c][k];
  return m.Correlation(256) + bands;
}

}  // namespace velqor::bench
