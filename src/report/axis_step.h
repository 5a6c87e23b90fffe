#pragma once
// The step between a chart axis's grid lines: 1, 2 or 5 times a power of ten giving
// about `count` intervals over `span` (1 for an empty span), as the reports draw them.
#include <cmath>

namespace velqor {

inline double AxisStep(double span, int count) {
  if (!(span > 0)) return 1;
  const double raw = span / count;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double m : {1.0, 2.0, 5.0})
    if (raw <= m * power) return m * power;
  return 10 * power;
}

}  // namespace velqor
