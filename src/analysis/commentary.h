#pragma once
// The plain-language commentary on a whole record: four classes from the interval
// statistics, and the texts they select.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/analysis_stores.h"

namespace velqor {

// Entries 1..18; 2 beta asymmetry, 3 alpha level, 4 alpha asymmetry, 6 synchrony class.
using CommentClasses = std::array<int16_t, 19>;

// From MeanSpectrum and SynchronyMean; overwrites BandValues entries 1 and 2 with the
// commentary's band figures (alpha: the band's peak line).
CommentClasses ComputeCommentary(AnalysisStores& s);

struct CommentTexts {
  std::string anxiety, balance, synchrony, alpha;
};
CommentTexts ShowCommentaryTexts(const CommentClasses& classes);
// The comment window's lines: the heading, the four texts and the closing words that
// the comments are no medical opinion.
std::vector<std::string> CommentaryLines(const CommentTexts& texts);

// Class of an asymmetry a = 2 (v1 − v2) / (v1 + v2 + 1): −1 channel 1 stronger,
// +1 channel 2 stronger, 0 within ±0.25.
int16_t AsymmetryClass(float v1, float v2);
int16_t AlphaLevelClass(FixedDecimal a, FixedDecimal x, FixedDecimal y);
int16_t SynchronyClass(float synchronyMean);

}  // namespace velqor
