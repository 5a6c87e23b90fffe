/*
 * Checks the conversion between UTF-8 and the Windows-1252 bytes used in the files, and the UTF-8
 * encoding of single code points. The same pairs are run in both directions, so an error in either
 * one shows.
 */
#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace velqor {
namespace {

TEST(TextEncoding, NamesAndNotesRoundTripThroughTheFilesCodePage) {
  struct Case { const char* utf8; const char* cp1252; };
  const Case cases[] = {
      {"Niccolò", "Niccol\xF2"},
      {"perché è così", "perch\xE9 \xE8 cos\xEC"},
      {"€ 5 – “ok” …", "\x80 5 \x96 \x93ok\x94 \x85"},  // the code page's own 0x80-0x9F
      {"Œuvre Ÿ š ž", "\x8Cuvre \x9F \x9A \x9E"},
      {"plain ASCII, \"quoted\"", "plain ASCII, \"quoted\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1252FromUtf8(c.utf8), c.cp1252) << c.utf8;
    EXPECT_EQ(Utf8FromCp1252(c.cp1252), c.utf8) << c.utf8;
  }
}

TEST(TextEncoding, WhatTheCodePageLacksBecomesAQuestionMark) {
  // Characters of two, three and four bytes give one question mark apiece, not one per byte.
  EXPECT_EQ(Cp1252FromUtf8("日本 ά 😀"), "?? ? ?");
  EXPECT_EQ(Cp1252FromUtf8("a\xC3"), "a?") << "a sequence cut at the end";
  EXPECT_EQ(Cp1252FromUtf8("a\xFF" "b"), "a?b") << "a byte that starts no sequence";
  // The five bytes the code page leaves undefined survive a round trip all the same.
  EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
}

TEST(TextEncoding, EveryCodePointTakesItsShortestUtf8Form) {
  struct Case { char32_t cp; const char* utf8; };
  // The values sit on both sides of each change of length: 0x7F and 0x80, 0x7FF and 0x800, 0xFFFF
  // and 0x10000.
  const Case cases[] = {
      {U'a', "a"}, {0x7F, "\x7F"}, {0x80, "\xC2\x80"}, {U'é', "é"}, {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"}, {U'€', "€"}, {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {U'😀', "😀"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"}, {0xDFFF, "\xEF\xBF\xBD"},  // a lone surrogate half is replaced
  };
  for (const Case& c : cases) {
    // The x already there shows that AppendUtf8 adds to the string and does not replace it.
    std::string out = "x";
    AppendUtf8(out, c.cp);
    EXPECT_EQ(out, std::string("x") + c.utf8) << std::hex << static_cast<uint32_t>(c.cp);
  }
}

}  // namespace
}  // namespace velqor
