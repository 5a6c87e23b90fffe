#include "analysis/channel_transform.h"

#include <cmath>

#include "analysis/fixed_math.h"

namespace velqor {

ChannelMoments MeanAndDeviation(const FixedDecimal* x, int n) {
  FixedDecimal sum;
  for (int i = 1; i <= n; ++i) sum += x[i];
  ChannelMoments m;
  m.mean = Divided(sum, n);
  FixedDecimal dev;
  for (int i = 1; i <= n; ++i) {
    const FixedDecimal d = m.mean - x[i];
    dev += d < FixedDecimal() ? -d : d;
  }
  m.deviation = Divided(dev, n);
  return m;
}

void TransformChannel(const FixedDecimal* x, int n, FftArrays& work) {
  for (int i = 0; i <= n; ++i) work.re[i] = x[i];
  FixedPointFft(work, n);
  work.re[1] = Divided(work.re[2], 2.0);
  work.im[1] = Divided(work.im[2], 2.0);
}

void NormaliseMagnitudes(const FftArrays& work, int lines, bool roundDown, FixedDecimal* out) {
  FixedDecimal peak = FixedDecimal::FromRaw(1000);  // 0.1
  for (int k = 1; k <= lines; ++k) {
    const double r = work.re[k].ToDouble();
    const double i = work.im[k].ToDouble();
    out[k] = ToFixed(std::sqrt(r * r + i * i));
    if (out[k] > peak) peak = out[k];
  }
  const double m = peak.ToDouble();
  for (int k = 1; k <= lines; ++k) {
    out[k] = ToFixed(out[k].TimesInt(150).ToDouble() / m);
    if (roundDown) out[k] = FixedDecimal::FromRaw(out[k].Floor() * FixedDecimal::kScale);
  }
}

}  // namespace velqor
