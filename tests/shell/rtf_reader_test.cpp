/*
 * Feeds short RTF texts to ReadRtf and checks the document it returns: paragraphs, runs, colours
 * and plain text. Two flags carry the outcome, isRtf for a text that begins as RTF and complete
 * for one whose closing brace was reached, so damaged input still yields the text read so far.
 */
#include "shell/rtf_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace velqor {
namespace {

TEST(RtfReader, RunsCarryTheirFormatAndParagraphsTheirAlignment) {
  const RtfDocument d = ReadRtf(
      "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Sans;}}{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
      "\\pard\\qc\\b\\fs32 Titolo\\b0\\fs24\\par\r\n"
      "\\pard Testo \\i corsivo\\i0  e \\cf1 rosso\\cf0 .\\par}");
  EXPECT_TRUE(d.isRtf);
  EXPECT_TRUE(d.complete);
  ASSERT_EQ(d.paragraphs.size(), 2u);
  EXPECT_EQ(d.paragraphs[0].alignment, RtfAlignment::Centre);
  ASSERT_EQ(d.paragraphs[0].runs.size(), 1u);
  EXPECT_EQ(d.paragraphs[0].runs[0].text, "Titolo");
  EXPECT_TRUE(d.paragraphs[0].runs[0].bold);
  // \fs counts half points, so \fs32 is 16 points.
  EXPECT_EQ(d.paragraphs[0].runs[0].halfPoints, 32);
  const auto& runs = d.paragraphs[1].runs;
  EXPECT_EQ(d.paragraphs[1].alignment, RtfAlignment::Left) << "\\pard resets the alignment";
  // A run ends wherever the format changes: "Testo ", "corsivo", " e ", "rosso" and ".", which
  // puts the italic run at 1 and the red one at 3.
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[1].text, "corsivo");
  EXPECT_TRUE(runs[1].italic);
  EXPECT_EQ(runs[3].text, "rosso");
  EXPECT_EQ(runs[3].colour, 1);
  // The table opens with a bare semicolon, which makes entry 0 the automatic colour and red entry
  // 1.
  ASSERT_EQ(d.colours.size(), 2u);
  EXPECT_TRUE(d.colours[0].automatic);
  EXPECT_EQ(d.colours[1].red, 255);
  EXPECT_EQ(d.PlainText(), "Titolo\nTesto corsivo e rosso.") << "the fonts are not text";
}

TEST(RtfReader, CharactersAndHiddenGroups) {
  struct Case { const char* body; const char* text; };
  const Case cases[] = {
      {"attivit\\'e0 \\'80", "attivit\xC3\xA0 \xE2\x82\xAC"},                 // code page 1252
      {"\\u8364?5 \\uc2\\u233 xyz", "\xE2\x82\xAC" "5 \xC3\xA9z"},           // fallback characters dropped
      {"\\{a\\}\\\\b\\~c", "{a}\\b\xC2\xA0" "c"},
      {"uno\\line due\\tab tre", "uno\ndue\ttre"},
      {"a{\\*\\generator Something 1.0;}b{\\info{\\title T}}c", "abc"},
      {"{\\pict\\pngblip 89504e47}x{\\*\\unknownword y}z", "xz"},
      {"{\\field{\\*\\fldinst HYPERLINK \"u\"}{\\fldrslt vedi}}", "vedi"},
      {"\\ldblquote si\\rdblquote\\emdash no", "\xE2\x80\x9Csi\xE2\x80\x9D\xE2\x80\x94no"},
      {"a\\bin3 {}}b", "ab"},
      {"x\\fs99999999999999 y\\cf-4 z", "xyz"},
  };
  for (const Case& c : cases) {
    const RtfDocument d = ReadRtf(std::string("{\\rtf1 ") + c.body + "}");
    EXPECT_TRUE(d.complete) << c.body;
    EXPECT_EQ(d.PlainText(), c.text) << c.body;
  }
}

TEST(RtfReader, DamagedOrForeignText) {
  EXPECT_FALSE(ReadRtf("Testo semplice").isRtf);
  EXPECT_FALSE(ReadRtf("").isRtf);
  // The text ends with two groups still open.
  const RtfDocument cut = ReadRtf("{\\rtf1 Primo\\par Secondo {\\b tronc");
  EXPECT_TRUE(cut.isRtf);
  EXPECT_FALSE(cut.complete);
  EXPECT_EQ(cut.PlainText(), "Primo\nSecondo tronc") << "what was read before the cut is kept";
  // Deep nesting uses no recursion.
  const std::string deep = "{\\rtf1 " + std::string(200000, '{') + "x";
  EXPECT_EQ(ReadRtf(deep).PlainText(), "x");
  // Text after the document's closing brace is not part of it.
  EXPECT_EQ(ReadRtf("{\\rtf1 a}b").PlainText(), "a");
}

}  // namespace
}  // namespace velqor
