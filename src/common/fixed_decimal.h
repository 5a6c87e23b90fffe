#pragma once
// FixedDecimal: a signed 64-bit count of ten-thousandths, the number type of the
// signal analysis. Conversions round half to even; sums are exact; a product of two
// values is rounded half to even through a 128-bit intermediate; quotients go
// through double.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace velqor {

class FixedDecimal {
 public:
  static constexpr int64_t kScale = 10000;

  constexpr FixedDecimal() = default;
  // Whole numbers convert exactly.
  constexpr FixedDecimal(int whole) : raw_(int64_t{whole} * kScale) {}  // NOLINT(implicit)

  static constexpr FixedDecimal FromRaw(int64_t raw) {
    FixedDecimal f;
    f.raw_ = raw;
    return f;
  }
  // x * 10000.0 in double, rounded half to even. Throws std::overflow_error when the
  // value is not a number or lies outside the range.
  static FixedDecimal FromDouble(double x);
  static FixedDecimal FromFloat(float x) { return FromDouble(static_cast<double>(x)); }

  constexpr int64_t Raw() const { return raw_; }
  double ToDouble() const { return static_cast<double>(raw_) / 10000.0; }
  float ToFloat() const { return static_cast<float>(ToDouble()); }
  // Int(x): rounded down to a whole number.
  constexpr int64_t Floor() const { return raw_ / kScale - (raw_ % kScale < 0 ? 1 : 0); }
  // Rounded to a whole number, halves to even.
  int64_t RoundHalfEven() const;

  // Exact decimal text with at most four decimals, no trailing zeros: "-2.5", "0.0195", "3".
  std::string ToExactString() const;

  friend constexpr FixedDecimal operator+(FixedDecimal a, FixedDecimal b) { return FromRaw(a.raw_ + b.raw_); }
  friend constexpr FixedDecimal operator-(FixedDecimal a, FixedDecimal b) { return FromRaw(a.raw_ - b.raw_); }
  constexpr FixedDecimal operator-() const { return FromRaw(-raw_); }
  FixedDecimal& operator+=(FixedDecimal o) { raw_ += o.raw_; return *this; }
  FixedDecimal& operator-=(FixedDecimal o) { raw_ -= o.raw_; return *this; }

  // Exact product rounded to the nearest ten-thousandth, halves to even.
  friend FixedDecimal operator*(FixedDecimal a, FixedDecimal b);
  FixedDecimal& operator*=(FixedDecimal o) { return *this = *this * o; }
  // Product with a small whole number: exact.
  FixedDecimal TimesInt(int64_t n) const { return FromRaw(raw_ * n); }
  // Quotient formed in double and converted back.
  friend FixedDecimal operator/(FixedDecimal a, FixedDecimal b) {
    return FromDouble(a.ToDouble() / b.ToDouble());
  }

  friend constexpr bool operator==(FixedDecimal a, FixedDecimal b) { return a.raw_ == b.raw_; }
  friend constexpr bool operator!=(FixedDecimal a, FixedDecimal b) { return a.raw_ != b.raw_; }
  friend constexpr bool operator<(FixedDecimal a, FixedDecimal b) { return a.raw_ < b.raw_; }
  friend constexpr bool operator>(FixedDecimal a, FixedDecimal b) { return a.raw_ > b.raw_; }
  friend constexpr bool operator<=(FixedDecimal a, FixedDecimal b) { return a.raw_ <= b.raw_; }
  friend constexpr bool operator>=(FixedDecimal a, FixedDecimal b) { return a.raw_ >= b.raw_; }

 private:
  int64_t raw_ = 0;
};

// Rounds a double to a whole number, halves to even, independent of the FPU mode.
double RoundHalfEvenToDouble(double x);

}  // namespace velqor
