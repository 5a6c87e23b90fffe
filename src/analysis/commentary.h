#pragma once
// The plain-language commentary on a whole record: four classes from the interval
// statistics, and the verdicts they select (the words are commentary_words').
#include <array>
#include <cstdint>

#include "analysis/analysis_stores.h"

namespace velqor {

// Entries 1..18; 2 beta asymmetry, 3 alpha level, 4 alpha asymmetry, 6 synchrony class.
using CommentClasses = std::array<int16_t, 19>;

// From MeanSpectrum and SynchronyMean; overwrites BandValues entries 1 and 2 with the
// commentary's band figures (alpha: the band's peak line).
CommentClasses ComputeCommentary(AnalysisStores& s);

// The four verdicts, each from the most to the least marked.
enum class AnxietyLevel { High, Significant, Medium, Low };
enum class HemisphereBalance { Left, SlightlyLeft, Even, SlightlyRight, Right };  // channel 1 is the left
enum class SynchronyLevel { Low, SlightlyLow, Normal, Optimal };
enum class AlphaLevel { VeryLow, Low, Normal, Optimal };
struct CommentVerdicts {
  AnxietyLevel anxiety;
  HemisphereBalance balance;
  SynchronyLevel synchrony;
  AlphaLevel alpha;
};
// Anxiety from the synchrony and alpha classes together, the balance from the sum of the
// two asymmetry classes, synchrony and alpha each from its own class.
CommentVerdicts CommentaryVerdicts(const CommentClasses& classes);

// Class of an asymmetry a = 2 (v1 − v2) / (v1 + v2 + 1): −1 channel 1 stronger,
// +1 channel 2 stronger, 0 within ±0.25.
int16_t AsymmetryClass(float v1, float v2);
int16_t AlphaLevelClass(FixedDecimal a, FixedDecimal x, FixedDecimal y);
int16_t SynchronyClass(float synchronyMean);

}  // namespace velqor
