#pragma once
// The correlation of two channels shared by the three windows: the means, then the
// sums of the centred cross products and squares over samples 1..n. Each window
// supplies its arithmetic (where values are rounded, what type the sums keep) and how
// the three sums become its synchrony figure.
namespace velqor {

struct CorrelationSums {
  template <typename T>
  struct Of {
    T s12{}, s11{}, s22{};
  };
};

// Arith provides: Sample, Mean (its type), Sum, void MeansOf(const Sample* x1, const
// Sample* x2, int n, Mean& m1, Mean& m2), and void Accumulate(Sum& s12, Sum& s11, Sum& s22,
// Sample x1, Sample x2, Mean m1, Mean m2).
template <typename Arith>
CorrelationSums::Of<typename Arith::Sum> CorrelationSumsOf(const typename Arith::Sample* x1,
                                                          const typename Arith::Sample* x2, int n) {
  typename Arith::Mean m1, m2;
  Arith::MeansOf(x1, x2, n, m1, m2);
  CorrelationSums::Of<typename Arith::Sum> sums;
  for (int i = 1; i <= n; ++i) Arith::Accumulate(sums.s12, sums.s11, sums.s22, x1[i], x2[i], m1, m2);
  return sums;
}

// The float sums of two channels' samples 1..n, each in its own order, side by side so
// that the two chains of additions overlap.
inline void FloatSumsOf(const float* x1, const float* x2, int n, float& sum1, float& sum2) {
  sum1 = 0.0f;
  sum2 = 0.0f;
  for (int i = 1; i <= n; ++i) {
    sum1 += x1[i];
    sum2 += x2[i];
  }
}

}  // namespace velqor
