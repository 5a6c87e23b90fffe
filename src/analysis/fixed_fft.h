#pragma once
// The fixed-point radix-2 transform of the analysis: decimation in time on 1-based
// arrays, every butterfly product rounded to a ten-thousandth before it is added.
// One implementation serves N = 128 (feedback) and N = 256 (analysis, long recording);
// the inverse runs the same stages on conjugated coefficients.
#include <array>

#include "analysis/sample_block.h"
#include "common/fixed_decimal.h"

namespace velqor {

constexpr int kMaxTransformLength = instrument::kLongestTransform;

// FftReal and FftImag: lines 1..N used; index 0 is carried along, never transformed.
struct FftArrays {
  std::array<FixedDecimal, kMaxTransformLength + 3> re{};
  std::array<FixedDecimal, kMaxTransformLength + 3> im{};
};

using SampleLines = std::array<FixedDecimal, kSampleSlots>;  // FilterOutput and alike, 0..260

// Forward transform of re/im lines 1..n in place; clears im(1..n) first.
// n is 128 or 256.
void FixedPointFft(FftArrays& a, int n);

// FixedPointFft of x[1..n] into a (lines 1..n; line 0 untouched): the lines are copied in
// the transform's order instead of copied and then swapped.
void FixedPointFftOf(const FixedDecimal* x, FftArrays& a, int n);

// Inverse transform of the coefficients in re/im. Writes out(i) = re(i) + im(i) + 128
// for i = 0..n (the sum of the real and imaginary parts, back on the zero line).
void InverseFixedPointFft(FftArrays& a, int n, SampleLines& out);

// InverseFixedPointFft of a with its lines 1..n taken from re[1..n], im[1..n], those from
// cutFirst to cutLast as zero (the mains filter's cut); line 0 is a's own. The lines are
// copied conjugated and in the transform's order instead of copied, cut, conjugated and
// then swapped.
void InverseFixedPointFftOf(const FixedDecimal* re, const FixedDecimal* im, int cutFirst, int cutLast, FftArrays& a,
                            int n, SampleLines& out);

}  // namespace velqor
