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

// Arith provides: Sample, Mean (its type), Sum, Mean MeanOf(const Sample*, int n),
// and void Accumulate(Sum& s12, Sum& s11, Sum& s22, Sample x1, Sample x2, Mean m1, Mean m2).
template <typename Arith>
CorrelationSums::Of<typename Arith::Sum> CorrelationSumsOf(const typename Arith::Sample* x1,
                                                          const typename Arith::Sample* x2, int n) {
  const typename Arith::Mean m1 = Arith::MeanOf(x1, n);
  const typename Arith::Mean m2 = Arith::MeanOf(x2, n);
  CorrelationSums::Of<typename Arith::Sum> sums;
  for (int i = 1; i <= n; ++i) Arith::Accumulate(sums.s12, sums.s11, sums.s22, x1[i], x2[i], m1, m2);
  return sums;
}

}  // namespace velqor
