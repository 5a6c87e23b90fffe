#include "common/one_line_text.h"

#include <gtest/gtest.h>

namespace velqor {
namespace {

TEST(OneLineText, ControlsAndBytesOutsideUtf8BecomeEscapesAndTheRestStays) {
  struct Case { std::string text, shown; };
  const Case cases[] = {
      {"Citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80 C:\\X.EGS", "Citt\xC3\xA0 \xE2\x82\xAC \xF0\x9F\x98\x80 C:\\X.EGS"},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {"\x1B[2J\x07\x7F", "\\x1B[2J\\x07\\x7F"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\xC2\x9B" "31m \xC2\x85", "\\u009B31m \\u0085"},                        // C1 controls written in UTF-8
      {"\xE2\x80\xAE" "fdp.exe \xE2\x80\xA8", "\\u202Efdp.exe \\u2028"},        // direction override, line separator
      {"\xE8 \x9B \xFF", "\\xE8 \\x9B \\xFF"},                                   // Latin-1 and C1 bytes, not UTF-8
      {"\xC0\x8A \xED\xA0\x80 \xE2\x82", "\\xC0\\x8A \\xED\\xA0\\x80 \\xE2\\x82"},  // overlong, surrogate, cut short
  };
  for (const Case& c : cases) {
    const std::string shown = OneLineText(c.text);
    EXPECT_EQ(shown, c.shown) << c.shown;
    EXPECT_EQ(OneLineText(shown), shown) << "a second pass changes nothing: " << c.shown;
  }
}

}  // namespace
}  // namespace velqor
