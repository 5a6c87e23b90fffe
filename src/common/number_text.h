#pragma once
// Numbers turned into text, as the suite shows and stores them.
//  - shortest form: the shortest decimal that reads back as the same value
//    (a double keeps at most 15 significant digits), point as separator;
//  - caption form: a leading blank when not negative, no zero before the point
//    (" 5", " .5", "-2.5");
//  - box form: the caption form followed by one blank, with the system's
//    decimal separator (handed in by the caller).
#include <cstdint>
#include <string>
#include <string_view>

#include "common/fixed_decimal.h"

namespace velqor {

std::string ShortestText(float value);
std::string ShortestText(double value);
inline std::string ShortestText(FixedDecimal value) { return value.ToExactString(); }
inline std::string ShortestText(int64_t value) { return std::to_string(value); }
inline std::string ShortestText(int value) { return std::to_string(value); }

// The leading number of a typed text, 0 when there is none: blanks before it are
// skipped, then a sign, digits, a point and an exponent are taken while they fit
// ("99.5abc" -> 99.5, "abc" -> 0).
double LeadingNumber(std::string_view text);

// Applies the caption rules to a shortest-form text.
std::string CaptionFromShortest(const std::string& shortest);
std::string BoxFromShortest(const std::string& shortest, char decimalSeparator);

template <typename T>
std::string CaptionText(T value) {
  return CaptionFromShortest(ShortestText(value));
}
template <typename T>
std::string BoxText(T value, char decimalSeparator = '.') {
  return BoxFromShortest(ShortestText(value), decimalSeparator);
}

}  // namespace velqor
