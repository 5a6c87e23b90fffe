/*
 * Turns a record's mean spectrum and synchrony mean into small integer classes, then into
 * verdicts. ComputeCommentary first rewrites the band figures, since the asymmetry and alpha
 * classes are taken from those figures. CommentaryVerdicts uses the classes directly as table
 * indexes and enum values, so class ranges and enumerator order must change together.
 */
#include "analysis/commentary.h"

#include <cmath>

#include "analysis/bands.h"
#include "analysis/fixed_math.h"

namespace velqor {

// The limit itself counts as even: 10 against 13 gives 2 · (−3) / 24 = −0.25, class 0, while 10
// against 13.1 gives about −0.257, class 1.
int16_t AsymmetryClass(float v1, float v2) {
  const FixedDecimal b1 = ToFixed(v1), b2 = ToFixed(v2);
  const FixedDecimal num = (b1 - b2).TimesInt(2);
  const FixedDecimal den = b1 + b2 + FixedDecimal(1);
  const FixedDecimal a = ToFixed(num.ToDouble() / den.ToDouble());
  const FixedDecimal limit = FixedDecimal::FromRaw(2500);
  const FixedDecimal magnitude = a < FixedDecimal() ? -a : a;
  if (magnitude > limit && a < FixedDecimal()) return 1;
  if (magnitude > limit && a > FixedDecimal()) return -1;
  return 0;
}

// Below 1.7 the class is 0 whatever x and y are. Exceeding just one of them by 30% earns class 2
// only from 3.2 up: a = 2.6, x = 1, y = 2.5 falls back to 1.
int16_t AlphaLevelClass(FixedDecimal a, FixedDecimal x, FixedDecimal y) {
  if (a < FixedDecimal::FromRaw(17000)) return 0;
  const double av = a.ToDouble();
  const bool overX = av > 1.3 * x.ToDouble();
  const bool overY = av > 1.3 * y.ToDouble();
  int16_t cls = overX && overY ? 3 : (overX || overY ? 2 : 1);
  if (cls == 2 && a < FixedDecimal::FromRaw(32000)) cls = 1;
  return cls;
}

int16_t SynchronyClass(float s) {
  if (s <= 30.0f) return 0;
  if (s >= 31.0f && s < 50.0f) return 1;
  if (s >= 50.0f && s < 80.0f) return 2;
  if (s >= 80.0f) return 3;
  return 0;  // strictly between 30 and 31
}

CommentClasses ComputeCommentary(AnalysisStores& s) {
  CommentClasses classes{};
  for (int c = 1; c <= instrument::kChannels; ++c) {
    for (int b = 0; b < 4; ++b) {
      const BandLines& band = kAnalysisBands[b];
      FixedDecimal sum;
      for (int k = band.first; k <= band.last; ++k) sum += ToFixed(s.MeanSpectrum[c][k]);
      s.BandValues[b][c] = static_cast<float>(std::floor(sum.TimesInt(10).ToDouble() / band.divisor) / 10.0);
    }
    FixedDecimal peak;
    for (int k = 17; k <= 26; ++k) {
      const FixedDecimal v = ToFixed(s.MeanSpectrum[c][k]);
      if (v > peak) peak = v;
    }
    // Stored after the band loop, so the alpha entry ends as the peak line.
    s.BandValues[kAlpha][c] = static_cast<float>(CutFixedToOneDecimal(peak));
  }
  const BandTable& bv = s.BandValues;
  classes[2] = AsymmetryClass(bv[kBeta][1], bv[kBeta][2]);
  const FixedDecimal a = ToFixed((static_cast<double>(bv[kAlpha][1]) + bv[kAlpha][2]) / 2.0);
  const FixedDecimal x = ToFixed((static_cast<double>(s.MeanSpectrum[1][17]) + s.MeanSpectrum[2][17]) / 2.0);
  const FixedDecimal y = ToFixed((static_cast<double>(s.MeanSpectrum[1][27]) + s.MeanSpectrum[2][27]) / 2.0);
  classes[3] = AlphaLevelClass(a, x, y);
  classes[4] = AsymmetryClass(bv[kAlpha][1], bv[kAlpha][2]);
  classes[6] = SynchronyClass(s.SynchronyMean);
  return classes;
}

CommentVerdicts CommentaryVerdicts(const CommentClasses& classes) {
  using A = AnxietyLevel;
  static constexpr A kAnxiety[4][4] = {
      {A::High, A::Significant, A::Medium, A::Medium},
      {A::Significant, A::Significant, A::Medium, A::Medium},
      {A::Medium, A::Low, A::Low, A::Low},
      {A::Medium, A::Low, A::Low, A::Low},
  };
  const int sync = classes[6], alpha = classes[3];
  // Each asymmetry class is −1 to 1, so the sum plus 2 stays within 0 to 4; opposite asymmetries
  // cancel to Even.
  return {kAnxiety[sync][alpha], static_cast<HemisphereBalance>(classes[4] + classes[2] + 2),
          static_cast<SynchronyLevel>(sync), static_cast<AlphaLevel>(alpha)};
}

}  // namespace velqor
