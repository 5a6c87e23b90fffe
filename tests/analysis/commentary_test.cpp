/*
 * Checks the path from stored statistics to the Italian commentary words. ComputeCommentary turns
 * the stores into an array of small class numbers, CommentaryVerdicts combines these into
 * verdicts, and CommentaryWords gives the texts. Some tests fill the stores, others set single
 * classes by hand or call one class function directly. In the array, entries 2 and 4 are the beta
 * and alpha asymmetry, 3 the alpha level and 6 the synchrony.
 */
#include "analysis/commentary.h"

#include "analysis/commentary_words.h"

#include <gtest/gtest.h>

#include <memory>

namespace velqor {
namespace {

// The words velqor-tool prints for the classes.
CommentTexts ShowCommentaryTexts(const CommentClasses& classes) { return CommentaryWords(CommentaryVerdicts(classes)); }

TEST(Commentary, EmptyStatisticsGiveTheLowestClasses) {
  auto s = std::make_unique<AnalysisStores>();
  const CommentClasses classes = ComputeCommentary(*s);
  const CommentTexts t = ShowCommentaryTexts(classes);
  // Synchrony and alpha at class 0 combine into the highest anxiety word, so the lowest classes do
  // not give the mildest text.
  EXPECT_EQ(t.anxiety, "Elevato");
  EXPECT_EQ(t.balance, "Equilibrio fra emisferi");
  EXPECT_EQ(t.synchrony, "Basso: possibile sintomo ansia/stress");
  EXPECT_EQ(t.alpha, "Molto basso: puo' essere utile training Alfa.");
}

TEST(Commentary, AsymmetryClasses) {
  // The figure is twice the difference over the sum plus one: 2 × (4 − 2) / (4 + 2 + 1). The sign
  // flips on the way to the class: a stronger first argument gives −1.
  EXPECT_EQ(AsymmetryClass(4.0f, 2.0f), -1);  // 4 / 7 = 0.5714
  EXPECT_EQ(AsymmetryClass(2.0f, 4.0f), 1);
  EXPECT_EQ(AsymmetryClass(1.0f, 1.4f), 0);  // −0.8 / 3.4 = −0.2353
  CommentClasses c{};
  c[2] = -1;
  EXPECT_EQ(ShowCommentaryTexts(c).balance, "Leggerm. sbilanciato sinistra");
  c[4] = 1;  // one band stronger on each side
  EXPECT_EQ(ShowCommentaryTexts(c).balance, "Equilibrio fra emisferi");
  c[2] = c[4] = 1;
  EXPECT_EQ(ShowCommentaryTexts(c).balance, "Sbilanciato destra");
}

TEST(Commentary, AlphaLevelClasses) {
  // Ratios alone do not decide: 1.6 against 0.1 and 0.1 is still class 0. Beside 2.0, raising x
  // from 1.5 to 1.6 drops class 3 to 1.
  struct Case {
    double a, x, y;
    int16_t cls;
  } cases[] = {{2.0, 1.5, 1.0, 3}, {2.0, 1.6, 1.0, 1}, {1.6, 0.1, 0.1, 0}, {4.0, 3.5, 1.0, 2}, {2.0, 1.6, 1.6, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(AlphaLevelClass(FixedDecimal::FromDouble(c.a), FixedDecimal::FromDouble(c.x),
                              FixedDecimal::FromDouble(c.y)),
              c.cls)
        << c.a << " " << c.x << " " << c.y;
}

TEST(Commentary, SynchronyClasses) {
  const float means[] = {30.0f, 30.5f, 31.0f, 49.9f, 50.0f, 79.9f, 80.0f};
  const int16_t classes[] = {0, 0, 1, 1, 2, 2, 3};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(SynchronyClass(means[i]), classes[i]) << means[i];
}

TEST(Commentary, BandFiguresAndClassesFromAMeanSpectrum) {
  auto s = std::make_unique<AnalysisStores>();
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 64; ++k) s->MeanSpectrum[c][k] = 1.0f;
  s->MeanSpectrum[1][20] = 6.0f;  // alpha peak 6.0 on channel 1, 1.0 on channel 2
  s->SynchronyMean = 55.0f;
  // Must run before the band checks, because it also writes BandValues into the stores.
  const CommentClasses classes = ComputeCommentary(*s);
  EXPECT_EQ(s->BandValues[kAlpha][1], 6.0f);  // the peak, not the mean
  EXPECT_EQ(s->BandValues[kAlpha][2], 1.0f);
  EXPECT_EQ(s->BandValues[kDelta][1], 1.0f);
  EXPECT_EQ(classes[4], -1);  // 2 × 5 / 8
  EXPECT_EQ(classes[3], 3);   // A = 3.5 over 1.3 and 1.3
  EXPECT_EQ(classes[6], 2);
  const CommentTexts t = ShowCommentaryTexts(classes);
  EXPECT_EQ(t.anxiety, "Basso");
  EXPECT_EQ(t.synchrony, "Normale");
  EXPECT_EQ(t.alpha, "Ottimo");
}

// The anxiety level by synchrony class (rows) and alpha class (columns), and the balance
// by the two asymmetry classes, as the window and the tool read them.
TEST(Commentary, VerdictsOfEveryClass) {
  // Rows 2 and 3 are equal, as are columns 2 and 3.
  const char* const anxiety[4][4] = {{"Elevato", "Significativo", "Medio", "Medio"},
                                     {"Significativo", "Significativo", "Medio", "Medio"},
                                     {"Medio", "Basso", "Basso", "Basso"},
                                     {"Medio", "Basso", "Basso", "Basso"}};
  for (int sync = 0; sync < 4; ++sync)
    for (int alpha = 0; alpha < 4; ++alpha) {
      CommentClasses c{};
      c[6] = static_cast<int16_t>(sync);
      c[3] = static_cast<int16_t>(alpha);
      const CommentVerdicts v = CommentaryVerdicts(c);
      EXPECT_STREQ(AnxietyWord(v.anxiety), anxiety[sync][alpha]) << sync << " " << alpha;
      // The enumerators must keep the class numbers 0 to 3 as their values; reordering them breaks
      // this cast.
      EXPECT_EQ(static_cast<int>(v.synchrony), sync);
      EXPECT_EQ(static_cast<int>(v.alpha), alpha);
    }
  struct Case {
    int16_t beta, alpha;
    HemisphereBalance balance;
  };
  // The two classes act as a sum: the pairs run from −2 (left) through 0 (even) to 2 (right).
  for (const Case& k : {Case{-1, -1, HemisphereBalance::Left}, Case{0, -1, HemisphereBalance::SlightlyLeft},
                        Case{1, -1, HemisphereBalance::Even}, Case{1, 0, HemisphereBalance::SlightlyRight},
                        Case{1, 1, HemisphereBalance::Right}}) {
    CommentClasses c{};
    c[2] = k.beta;
    c[4] = k.alpha;
    EXPECT_EQ(CommentaryVerdicts(c).balance, k.balance) << k.beta << " " << k.alpha;
  }
}

}  // namespace
}  // namespace velqor
