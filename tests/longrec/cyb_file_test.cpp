#include "longrec/cyb_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace velqor {
namespace {

FixedDecimal Raw(int64_t raw) { return FixedDecimal::FromRaw(raw); }

// A recording of `records` ticks: trend column 1 holds the record's number / 10, line 1
// of channel 1 its number; notes where `noted` says.
std::string Recording(int records, bool (*noted)(int) = nullptr) {
  auto s = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("ROSSI", "14/12/2026");
  for (int k = 1; k <= records; ++k) {
    s->TickSpectrum[1][1] = FixedDecimal(k);
    s->TrendTable[1][1] = Raw(k * 1000);
    text += CybRecordText(*s, 1, noted && noted(k) ? "nota " + std::to_string(k) : kNoNote);
  }
  return text;
}

TEST(CybFile, HeaderAndRecordAreWrittenWithTheirRoundings) {
  EXPECT_EQ(CybHeaderText("ROSSI", "14/12/2026"), "\"Version=3\",\"ROSSI\",\"14/12/2026\",2\r\n");
  auto s = std::make_unique<LongRecordingStores>();
  const std::pair<int64_t, const char*> spectrum[] = {{25000, "3"}, {24999, "2"}, {-5000, "0"}, {-5001, "-1"}};
  for (int i = 0; i < 4; ++i) s->TickSpectrum[1][i + 1] = Raw(spectrum[i].first);
  s->TickSpectrum[2][64] = Raw(1234567);
  const int64_t trend[] = {203900, -23500, 500, 999, 0, 10000, 1, -1, 35, 77777, 12345};
  for (int col = 1; col <= 11; ++col) s->TrendTable[7][col] = Raw(trend[col - 1]);
  const std::string text = CybRecordText(*s, 7, "prima \"nota\", poi");
  auto zeros = [](int n) { std::string z; for (int i = 0; i < n; ++i) z += ",0"; return z; };
  EXPECT_EQ(text, "3,2,0,-1" + zeros(60) + "\r\n" + "0" + zeros(62) + ",123\r\n" +
                      "20.3,-2.4,0,0,0,1,0,-0.1,0,7.7,1.2\r\n\"prima 'nota', poi\"\r\n");
}

TEST(CybFile, PagesOfThreeHundredRecords) {
  struct Case { int records, pages, lastPageRecords; double lastMinutes; };
  for (const Case& c : {Case{450, 2, 150, 15}, Case{300, 1, 300, 10}, Case{0, 1, 0, 0}, Case{31, 1, 31, 1.0}}) {
    const std::string text = Recording(c.records);
    const CybPageCount count = CountFilePages(text);
    EXPECT_EQ(count.header, CybHeaderResult::Ok);
    EXPECT_FALSE(count.readError);
    EXPECT_EQ(count.records, c.records);
    EXPECT_EQ(count.pages, c.pages) << c.records;
    EXPECT_EQ(count.headerItems.subject, "ROSSI");
    EXPECT_EQ(count.headerItems.numbersToggle, 2);
    auto page = std::make_unique<CybPage>();
    const CybPageLoad load = LoadFilePage(text, c.pages, *page);
    ASSERT_TRUE(load.loaded) << c.records;
    EXPECT_EQ(page->records, c.lastPageRecords);
    EXPECT_DOUBLE_EQ(load.minutes, c.lastMinutes);
    if (c.records > 0) {  // the page's first record is the one after the pages before it
      const int first = (c.pages - 1) * 300 + 1;
      EXPECT_EQ(page->spectra[1][1][1], static_cast<float>(first));
      EXPECT_EQ(page->trend[1][1], Raw(first * 1000));
      EXPECT_EQ(page->trend[page->records][1], Raw(c.records * 1000));
    }
  }
}

TEST(CybFile, NotesArePerPageAndOnlyWhereTheTextIsNotOneBlank) {
  const std::string text = Recording(450, [](int k) { return k == 5 || k == 305 || k == 449; });
  auto page = std::make_unique<CybPage>();
  ASSERT_TRUE(LoadFilePage(text, 2, *page).loaded);
  ASSERT_EQ(page->notes.size(), 2u);
  EXPECT_EQ(page->notes[0].text, "nota 305");
  EXPECT_EQ(page->notes[0].record, 5);
  EXPECT_EQ(page->notes[1].record, 149);

  auto s = std::make_unique<LongRecordingStores>();
  std::string twoBlanks = CybHeaderText("A", "B") + CybRecordText(*s, 1, "  ");
  ASSERT_TRUE(LoadFilePage(twoBlanks, 1, *page).loaded);
  EXPECT_EQ(page->notes.size(), 1u) << "two blanks are a note";

  std::string crowded = CybHeaderText("A", "B");
  for (int k = 1; k <= 101; ++k) crowded += CybRecordText(*s, 1, "n");
  const CybPageLoad load = LoadFilePage(crowded, 1, *page);
  EXPECT_FALSE(load.loaded) << "a 101st note on one page is a read error";
  EXPECT_TRUE(load.readError);
}

TEST(CybFile, VersionsAndDamage) {
  struct Case { const char* version; CybHeaderResult result; };
  for (const Case& c : {Case{"Version=3", CybHeaderResult::Ok}, Case{"Version=4", CybHeaderResult::WrongVersion},
                        Case{"Version=X", CybHeaderResult::Ok}}) {
    std::string text = Recording(2);
    text.replace(1, 9, c.version);
    EXPECT_EQ(CountFilePages(text).header, c.result) << c.version;
    auto page = std::make_unique<CybPage>();
    EXPECT_EQ(LoadFilePage(text, 1, *page).loaded, c.result == CybHeaderResult::Ok);
  }
  EXPECT_EQ(CountFilePages("").header, CybHeaderResult::Unreadable);

  // Cut inside the third record: two records count, the page holding the cut cannot be drawn.
  const std::string full = Recording(3);
  const std::string cut = full.substr(0, full.size() - 200);
  const CybPageCount count = CountFilePages(cut);
  EXPECT_EQ(count.records, 2);
  EXPECT_TRUE(count.readError);
  auto page = std::make_unique<CybPage>();
  EXPECT_FALSE(LoadFilePage(cut, 1, *page).loaded);

  // A second header (a second Reg ON) stops the reading there.
  const std::string twice = Recording(2) + Recording(2);
  EXPECT_EQ(CountFilePages(twice).records, 2);
  EXPECT_TRUE(CountFilePages(twice).readError);
}

TEST(CybFile, NameExistsLetterCaseAside) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "cyb-name-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "report.cyb") << "x";
  EXPECT_TRUE(LongRecordingNameExists(folder, "REPORT"));
  EXPECT_FALSE(LongRecordingNameExists(folder, "REPORT2"));
  EXPECT_FALSE(LongRecordingNameExists(folder, "report.cyb")) << "the typed name gets the extension";
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velqor
