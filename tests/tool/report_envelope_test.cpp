// A chart line kept as an envelope: every value while they fit, and past that the first,
// the last and each run's extremes, so the drawn line and the chart's scale stay.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "report_envelope.h"

namespace velqor::report {
namespace {

std::vector<double> Wave(size_t n) {
  std::vector<double> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = std::sin(0.001 * static_cast<double>(i)) * 50 + static_cast<double>(i % 7);
  return v;
}

TEST(EnvelopeLineTest, KeepsEveryValueWhileTheyFit) {
  EnvelopeLine line(8);
  const std::vector<double> v = {3, 1, 4, 1, 5, 9, 2, 6};
  for (double x : v) line.Add(x);
  const auto points = line.Points();
  ASSERT_EQ(points.size(), v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_EQ(points[i].index, i);
    EXPECT_EQ(points[i].value, v[i]);
  }
}

TEST(EnvelopeLineTest, ALongLineKeepsItsEndsAndEveryRunsExtremesInBoundedRoom) {
  for (const size_t n : {9u, 1000u, 129600u, 300001u}) {
    const std::vector<double> v = Wave(n);
    EnvelopeLine line(64);
    for (double x : v) line.Add(x);
    const auto points = line.Points();
    EXPECT_EQ(line.Count(), n);
    EXPECT_LE(points.size(), 4u * 64) << n;
    EXPECT_EQ(points.front().index, 0u);
    EXPECT_EQ(points.back().index, n - 1);
    EXPECT_EQ(points.back().value, v.back());
    for (size_t i = 0; i < points.size(); ++i) {
      EXPECT_EQ(points[i].value, v[points[i].index]) << n;  // kept values are the values at their places
      if (i > 0) {
        EXPECT_LT(points[i - 1].index, points[i].index) << n;
      }
    }
    // Each run of neighbouring values still shows its smallest and largest.
    const size_t run = (n + 63) / 64;
    size_t length = 1;
    while (length < run) length *= 2;
    for (size_t first = 0; first < n; first += length) {
      const size_t last = std::min(n, first + length);
      const double low = *std::min_element(v.begin() + first, v.begin() + last);
      const double high = *std::max_element(v.begin() + first, v.begin() + last);
      bool hasLow = false, hasHigh = false;
      for (const EnvelopePoint& p : points) {
        if (p.index < first || p.index >= last) continue;
        hasLow = hasLow || p.value == low;
        hasHigh = hasHigh || p.value == high;
      }
      EXPECT_TRUE(hasLow && hasHigh) << n << " run at " << first;
    }
  }
}

}  // namespace
}  // namespace velqor::report
