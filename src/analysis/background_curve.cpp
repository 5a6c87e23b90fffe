/*
 * Fits a background curve to each channel's mean spectrum: the low-frequency peak anchors it, the
 * lowest line from there up is its target, and exponents 3 to 10 are tried for the nearest
 * approach.
 */
#include "analysis/background_curve.h"

#include <cmath>

#include "analysis/fixed_math.h"

namespace velqor {
namespace {

void BuildCurve(int p, FixedDecimal peak, const CurveLines& g, int e, CurveLines& curve) {
  for (int k = 1; k <= kBandLines; ++k) {
    if (k < p)
      curve[k] = Times(peak, g[k]);
    else
      curve[k] = ToFixed(std::pow(g[k].ToDouble(), static_cast<double>(e)) * peak.ToDouble());
  }
}

}  // namespace

void FitChannelBackground(const ChannelLines& a, CurveLines& curve, int* exponent) {
  int p = 1;
  FixedDecimal peak;
  for (int k = 1; k <= 7; ++k) {
    const FixedDecimal v = ToFixed(a[k]);
    if (v > peak) {
      peak = v;
      p = k;
    }
  }
  peak = ToFixed(peak.ToDouble() * 0.8);
  int q = 1;
  FixedDecimal floor(3000);
  for (int k = p; k <= kBandLines; ++k) {
    const FixedDecimal v = ToFixed(a[k]);
    if (v < floor) {
      floor = v;
      q = k;
    }
  }
  CurveLines g{};
  for (int k = 1; k <= kBandLines; ++k) {
    const double dk = k, dp = p - k;
    g[k] = ToFixed(dk / std::sqrt(dk * dk + dp * dp));
  }
  const FixedDecimal atFloor = ToFixed(a[q]);
  FixedDecimal best(3000);
  int chosen = 11;
  for (int e = 3; e <= 10; ++e) {
    BuildCurve(p, peak, g, e, curve);
    FixedDecimal err = atFloor - curve[q];
    if (err < FixedDecimal()) err = -err;
    if (err <= best) {  // among equal errors the larger exponent wins
      best = err;
      chosen = e;
    }
  }
  // The search used curve as its work array and left the last exponent's values in it, so the
  // chosen one is built again.
  BuildCurve(p, peak, g, chosen, curve);
  curve[0] = FixedDecimal();
  if (exponent) *exponent = chosen;
}

void FitBackgroundCurve(AnalysisStores& s) {
  for (int c = 1; c <= instrument::kChannels; ++c) FitChannelBackground(s.MeanSpectrum[c], s.BackgroundCurve[c]);
}

}  // namespace velqor
