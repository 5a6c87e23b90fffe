/*
 * Checks that comma- and line-separated items come back from ItemReader with the right values,
 * positions and faults, and that ItemWriter produces text the reader takes back. The caller asks
 * for the kind of item it expects next, so a test's reads follow the order of its input text. A
 * refused read leaves the reader failed, with Error and ErrorLine describing the fault. Two tests
 * read through a temporary file instead of a string, one of them comparing it item by item with an
 * in-memory reader over the same content.
 */
#include "common/item_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include <unistd.h>

namespace velqor {
namespace {

TEST(ItemReader, ReadsTextsAndNumbersAcrossLines) {
  ItemReader r("\"Velquor Information Serial Port 3.6\"\r\n\"Serial Port\",3\r\n\"Serial Test = NOT\"\r\n");
  std::string text;
  int64_t port = 0;
  ASSERT_TRUE(r.ReadText(text));
  EXPECT_EQ(text, "Velquor Information Serial Port 3.6");
  ASSERT_TRUE(r.ReadText(text));
  EXPECT_EQ(text, "Serial Port");
  ASSERT_TRUE(r.ReadInt(port));
  EXPECT_EQ(port, 3);
  ASSERT_TRUE(r.ReadText(text));
  EXPECT_EQ(text, "Serial Test = NOT");
  // The final line end does not count as one more item: the reader is at its end here, and a
  // further read is a fault rather than an empty text.
  EXPECT_TRUE(r.AtEnd());
  EXPECT_FALSE(r.ReadText(text));
  EXPECT_NE(r.Error().find("past the end"), std::string::npos);
}

TEST(ItemReader, NumberForms) {
  struct Case { const char* in; double value; };
  // An empty field before a comma reads as 0, while blank lines before a number are skipped. The
  // 17-digit value lies above 2^53, where doubles are 2 apart, so text and literal must both round
  // to 12345678901234568.
  const Case cases[] = {{"0.5", 0.5}, {".5", 0.5}, {"-.5", -0.5}, {" 12 ", 12}, {"1E+3", 1000},
                        {"+7", 7}, {"128", 128}, {"", 0}, {"007", 7}, {"12\t ", 12}, {"\r\n\r\n5", 5},
                        {"999999999999999", 999999999999999.0}, {"12345678901234567", 12345678901234567.0},
                        {"5.25", 5.25}, {"5e1", 50}};
  for (const Case& c : cases) {
    // The trailing 9 shows that the read took exactly its own item and separator, blanks included.
    ItemReader r(std::string(c.in) + ",9");
    // Starting at -1 makes the empty field prove that a 0 was really stored.
    double v = -1, nine = 0;
    ASSERT_TRUE(r.ReadNumber(v)) << c.in;
    EXPECT_EQ(v, c.value) << c.in;
    ASSERT_TRUE(r.ReadNumber(nine));
    EXPECT_EQ(nine, 9);
  }
}

TEST(ItemReader, RejectsWhatIsNotANumber) {
  // The C library's strtod would accept nan, inf and 0x10, and would stop quietly at the a of 12a;
  // the reader has to refuse them all.
  for (const char* bad : {"12a", "12 3", "a", "\"12\"", "nan", "inf", "0x10", "1,2.3.4"}) {
    ItemReader r(bad);
    double v;
    // Here the first item is good, so it is read beforehand and the failing read below meets
    // 2.3.4.
    if (std::string(bad) == "1,2.3.4") {
      ASSERT_TRUE(r.ReadNumber(v));
    }
    EXPECT_FALSE(r.ReadNumber(v)) << bad;
    EXPECT_TRUE(r.Failed());
    EXPECT_FALSE(r.ReadNumber(v)) << "a failed reader stays failed";
  }
}

TEST(ItemReader, QuotedTextKeepsCommasAndLastLineMayLackItsEnd) {
  ItemReader r("\"Rossi, Mario\",\"14/12/2026 V4\",\"2canali-128Hz\",1\r\n1,\"Nota: \"");
  std::string s;
  double n;
  ASSERT_TRUE(r.ReadText(s));
  EXPECT_EQ(s, "Rossi, Mario");
  ASSERT_TRUE(r.ReadText(s));
  ASSERT_TRUE(r.ReadText(s));
  ASSERT_TRUE(r.ReadNumber(n));
  // A line end separates items as a comma does. Both numbers are 1, so it is the text read after
  // them that shows the second line was reached.
  ASSERT_TRUE(r.ReadNumber(n));
  EXPECT_EQ(n, 1);
  ASSERT_TRUE(r.ReadText(s));
  EXPECT_EQ(s, "Nota: ");
  EXPECT_TRUE(r.AtEnd());
  EXPECT_TRUE(r.AtByteEnd());
}

TEST(ItemReader, ReportsTheLineOfTheFault) {
  ItemReader r("1,2\r\n3,x\r\n");
  double v;
  // These reads take 1, 2 and 3; the fourth meets the x on the second line, lines being counted
  // from 1.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.ReadNumber(v));
  EXPECT_FALSE(r.ReadNumber(v));
  EXPECT_NE(r.Error().find("line 2"), std::string::npos) << r.Error();
  EXPECT_EQ(r.ErrorLine(), 2u);
}

TEST(ItemReader, PrintItemsEndAtABlankBeforeTheirText) {
  // A note line: a number written as a print item (sign or blank, digits, blank), then the text.
  struct Case { const char* line; double number; const char* text; };
  // The number may be closed by a blank, by a comma with a blank before it, or directly by the
  // opening quote, and a blank line may come first.
  for (const Case& c : {Case{" 125 \"occhi, chiusi\"\r\n", 125, "occhi, chiusi"}, Case{"-3 \"x\"", -3, "x"},
                        Case{" 2 \"Note: \"", 2, "Note: "}, Case{"7\"attaccato\"", 7, "attaccato"},
                        Case{"\r\n 1.5 ,\"virgola\"", 1.5, "virgola"}}) {
    ItemReader r(c.line);
    double n = 0;
    std::string s;
    ASSERT_TRUE(r.ReadPrintNumber(n)) << c.line;
    EXPECT_EQ(n, c.number) << c.line;
    // Whatever separated the two items must not hide the quote from NextIsText.
    EXPECT_TRUE(r.NextIsText()) << c.line;
    ASSERT_TRUE(r.ReadText(s)) << c.line;
    EXPECT_EQ(s, c.text) << c.line;
    EXPECT_TRUE(r.AtEnd());
  }
  // Unlike ReadNumber, which takes an empty field as 0, a print item needs digits, so empty and
  // blank input fail. 1e999 has the right form but overflows a double.
  for (const char* bad : {"", "  ", "x \"t\"", "\"t\"", "1e999 \"t\""}) {
    ItemReader r(bad);
    double n = 0;
    EXPECT_FALSE(r.ReadPrintNumber(n)) << bad;
    EXPECT_TRUE(r.Failed()) << bad;
  }
}

TEST(ItemReader, NumbersBeyondWhatTheStoresHoldAreFaults) {
  ItemReader r("1e39,1e15,-2.5,3.4e38\r\n");
  float f = 0;
  EXPECT_FALSE(r.ReadFloat(f)) << "beyond a 32-bit float";
  ItemReader fixed("1e15,-123.45678");
  FixedDecimal d;
  EXPECT_FALSE(fixed.ReadFixed(d)) << "beyond FixedDecimal";
  ItemReader ok("-123.45678,3.4e38");
  ASSERT_TRUE(ok.ReadFixed(d));
  // The raw value counts ten-thousandths: -123.45678 is -1234567.8 of them, rounded to -1234568.
  EXPECT_EQ(d, FixedDecimal::FromRaw(-1234568));
  EXPECT_TRUE(ok.ReadFloat(f));
}

TEST(ItemReader, RawCharactersIncludeLineEnds) {
  ItemReader r("AB\r\nC");
  std::string s;
  // Raw reads count bytes, so A, B, CR and LF make four. One byte is left, and asking for two
  // fails instead of returning a short text.
  ASSERT_TRUE(r.ReadRawChars(4, s));
  EXPECT_EQ(s, "AB\r\n");
  EXPECT_FALSE(r.ReadRawChars(2, s));
}

// A file read a piece at a time gives the items, positions and faults of its whole
// content, wherever the pieces end: in a number, inside a quoted text longer than a
// piece, between a CR and its LF, in a run of blank lines.
TEST(ItemReader, AFileReadInPiecesReadsAsItsWholeContent) {
  // The list of kinds records which read each stretch of content needs, in order; content and
  // kinds must be extended together or every later read is out of step.
  enum Kind { kNumber, kText, kPrint, kRaw };
  std::vector<Kind> kinds;
  std::string content;
  for (int i = 0; i < 24000; ++i) {
    switch (i % 7) {
      case 0: content += std::to_string(i * 37 % 1000) + ","; kinds.push_back(kNumber); break;
      case 1: content += "-" + std::to_string(i) + ".25 ,"; kinds.push_back(kNumber); break;
      case 2: content += "\"a, text " + std::to_string(i) + "\"\r\n"; kinds.push_back(kText); break;
      // One line holds two items, hence two kinds. It ends in a bare CR, and the next case opens
      // with LF, so the two join into one CR LF.
      case 3: content += " " + std::to_string(i) + " \"note\"\r"; kinds.push_back(kPrint); kinds.push_back(kText); break;
      case 4: content += "\n\r\n   \t\r\n1e3\n"; kinds.push_back(kNumber); break;
      // The raw read takes five bytes, RAW and its line end, and must start right after the LF
      // that closed the number before it.
      case 5: content += "RAW\r\n"; kinds.push_back(kRaw); break;
      // Here i % 7 is 6, so i % 1000 == 6 holds at 6, 7006, 14006 and 21006: four texts of 70000
      // characters among many empty ones.
      default: content += (i % 1000 == 6 ? "\"" + std::string(70000, 'x') + "\"," : "\"\",") ; kinds.push_back(kText);
    }
  }
  content += "12,\r\n\r\n7x\r\n";  // the fault: a text where a number belongs
  kinds.push_back(kNumber);
  kinds.push_back(kNumber);

  // The process id keeps test processes running side by side from sharing a file.
  const auto path = std::filesystem::temp_directory_path() / ("item-reader-" + std::to_string(::getpid()) + ".txt");
  {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(content.data(), 1, content.size(), f), content.size());
    std::fclose(f);
  }
  std::unique_ptr<ItemReader> fromFile;
  ASSERT_TRUE(ItemReader::OpenFile(path, fromFile));
  ItemReader whole(content);
  for (ItemReader* r : {&whole, fromFile.get()}) ASSERT_FALSE(r->AtEnd());

  // Packs success, value, line and the kind of the next item into one string, so that a single
  // comparison stops at the first item where the two readers part.
  auto readOne = [](ItemReader& r, Kind kind) {
    std::string text;
    double number = 0;
    bool ok = false;
    if (kind == kNumber) ok = r.ReadNumber(number);
    if (kind == kText) ok = r.ReadText(text);
    if (kind == kPrint) ok = r.ReadPrintNumber(number);
    if (kind == kRaw) ok = r.ReadRawChars(5, text);
    return std::to_string(ok) + "|" + text + "|" + std::to_string(number) + "|" + std::to_string(r.Line()) + "|" +
           std::to_string(r.NextIsText());
  };
  for (size_t k = 0; k < kinds.size(); ++k) {
    const std::string expected = readOne(whole, kinds[k]);
    ASSERT_EQ(readOne(*fromFile, kinds[k]), expected) << "item " << k;
  }
  EXPECT_TRUE(whole.Failed());
  EXPECT_EQ(fromFile->Error(), whole.Error());
  EXPECT_EQ(fromFile->ErrorLine(), whole.ErrorLine());
  EXPECT_NE(whole.ErrorLine(), 0u);
  std::filesystem::remove(path);
}

TEST(ItemReader, AFileEndsWhereItsContentEnds) {
  const auto path = std::filesystem::temp_directory_path() / ("item-reader-end-" + std::to_string(::getpid()) + ".txt");
  {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("\"only\"\r\n \r\n", f);
    std::fclose(f);
  }
  std::unique_ptr<ItemReader> r;
  ASSERT_TRUE(ItemReader::OpenFile(path, r));
  std::string text;
  ASSERT_TRUE(r->ReadText(text));
  EXPECT_EQ(text, "only");
  EXPECT_TRUE(r->AtEnd());
  // AtEnd looks past the line holding one blank, while AtByteEnd still counts its bytes as unread.
  EXPECT_FALSE(r->AtByteEnd());
  EXPECT_FALSE(r->ReadText(text));
  EXPECT_NE(r->Error().find("past the end"), std::string::npos);
  std::filesystem::remove(path);

  std::unique_ptr<ItemReader> none;
  EXPECT_FALSE(ItemReader::OpenFile(path, none));  // gone: refused with the system's reason
  EXPECT_EQ(none, nullptr);
}

TEST(ItemWriter, WritesItemsAsTheReaderReadsThem) {
  ItemWriter w;
  w.Text("Serial Port").Whole(3).EndLine();
  // FromRaw(-25) is -0.0025. The double sum is really 0.30000000000000004, and it is written with
  // few enough digits to give 0.3.
  w.Number(0.5f).Number(128.0f).Number(FixedDecimal::FromRaw(-25)).Number(0.1 + 0.2).EndLine();
  // A double quote delimits a text, so quotes inside one are written as apostrophes and do not
  // come back as they were.
  w.Text("say \"hi\", ok").EndLine();
  EXPECT_EQ(w.Content(), "\"Serial Port\",3\r\n0.5,128,-0.0025,0.3\r\n\"say 'hi', ok\"\r\n");
  ItemReader r(w.Content());
  std::string s;
  float f;
  ASSERT_TRUE(r.ReadText(s));
  ASSERT_TRUE(r.ReadFloat(f));
  ASSERT_TRUE(r.ReadFloat(f));
  EXPECT_EQ(f, 0.5f);
}

TEST(ItemWriter, FloatsRoundTripBitForBit) {
  const float values[] = {0.1f, 1.0f / 3.0f, 136.4765625f, 3.4e38f, 1e-30f, -87.3f};
  // EndLine is not called, so the reader also gets a last line without its end. For these finite,
  // non-zero floats, == means equal bits.
  ItemWriter w;
  for (float v : values) w.Number(v);
  ItemReader r(w.Content());
  for (float v : values) {
    float back;
    ASSERT_TRUE(r.ReadFloat(back));
    EXPECT_EQ(back, v);
  }
}

}  // namespace
}  // namespace velqor
