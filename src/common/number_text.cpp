/*
 * Converts floating-point values to the suite's decimal texts and parses a typed number back. Each
 * text passes through stages: std::to_chars gives the digits, the exponent letter is raised to E,
 * and the caption and box forms are then built by editing that string, so no later stage sees the
 * number itself.
 */
#include "common/number_text.h"

#include <charconv>
#include <system_error>

namespace velqor {
namespace {

// to_chars writes no terminating NUL, so the string's length comes from res.ptr.
template <typename T>
std::string ToCharsShortest(T value) {
  char buf[64];
  const auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}

// Counts digits from the first nonzero one up to the exponent; later zeros count. "0.00120" gives
// 3, "1.5e+20" gives 2 and "0" gives 0.
int SignificantDigits(const std::string& text) {
  int count = 0;
  bool leading = true;
  for (char c : text) {
    if (c == 'e' || c == 'E') break;
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++count;
  }
  return count;
}

std::string UpperExponent(std::string text) {
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

}  // namespace

// A negative zero is shown as 0.
std::string ShortestText(float value) { return UpperExponent(ToCharsShortest(value == 0.0f ? 0.0f : value)); }

std::string ShortestText(double value) {
  if (value == 0.0) value = 0.0;
  std::string text = ToCharsShortest(value);
  // 0.1 + 0.2 comes out as 0.30000000000000004, 17 digits, and is cut to 0.3.
  if (SignificantDigits(text) > 15) {
    // Beyond 15 digits a double carries noise (0.1 + 0.2): show 15, as the
    // suite's captions always have.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    double rounded = 0.0;
    // Parsing the 15-digit text back lets the shortest form choose the final layout, the same way
    // as for values that needed no cut.
    std::from_chars(buf, res.ptr, rounded);
    text = ToCharsShortest(rounded);
  }
  return UpperExponent(text);
}

double LeadingNumber(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  const size_t start = i;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    any = digits() || any;
  }
  if (!any) return 0.0;
  // The number ends here unless digits follow the E: "2e" and "2e+" both give 2.
  size_t end = i;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (digits()) end = i;
  }
  std::string number(text.substr(start, end - start));
  // from_chars accepts a minus but no plus sign. It also leaves value untouched when the number is
  // out of range, so "1e999" gives 0.
  if (!number.empty() && number[0] == '+') number.erase(0, 1);
  double value = 0.0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

// "0.5" becomes " .5" and "-0.25" becomes "-.25"; a plain "0" has no point after it and becomes "
// 0".
std::string CaptionFromShortest(const std::string& shortest) {
  std::string text = shortest;
  const bool negative = !text.empty() && text[0] == '-';
  const size_t digits = negative ? 1 : 0;
  if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
  return negative ? text : ' ' + text;
}

std::string BoxFromShortest(const std::string& shortest, char decimalSeparator) {
  std::string text = CaptionFromShortest(shortest);
  for (char& c : text)
    if (c == '.') c = decimalSeparator;
  return text + ' ';
}

}  // namespace velqor
