/*
 * Checks the text format of long recordings from writer to readers. CybHeaderText and
 * CybRecordText build texts in memory, CountFilePages counts records, pages and segments, and
 * LoadFilePage fills one page of up to 300 records; CybPageStream reads a file from disk in
 * sequence and has to give the same pages. The Recording helper puts the record's own number into
 * the data, so a loaded value tells which record it came from. Further tests cover the run time
 * and the search for file names.
 */
#include "longrec/cyb_file.h"
#include "longrec/run_time.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

namespace velqor {
namespace {

// The raw unit is a ten-thousandth: Raw(25000) is 2.5 and Raw(k * 1000) is k / 10.
FixedDecimal Raw(int64_t raw) { return FixedDecimal::FromRaw(raw); }

// A recording of `records` ticks: trend column 1 holds the record's number / 10, line 1
// of channel 1 its number; notes where `noted` says.
std::string Recording(int records, bool (*noted)(int) = nullptr) {
  auto s = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("ROSSI", "14/12/2026");
  // One set of stores serves for the whole text: row 1 is overwritten for each k and written at
  // once, so the number of records is not bound by the size of the trend table.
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
  // Spectrum values are rounded by adding a half and taking the floor: 2.5 gives 3, 2.4999 gives
  // 2, -0.5 gives 0 and -0.5001 gives -1.
  const std::pair<int64_t, const char*> spectrum[] = {{25000, "3"}, {24999, "2"}, {-5000, "0"}, {-5001, "-1"}};
  for (int i = 0; i < 4; ++i) s->TickSpectrum[1][i + 1] = Raw(spectrum[i].first);
  s->TickSpectrum[2][64] = Raw(1234567);
  // Trend values go down to the tenth below, also under zero: 20.39 becomes 20.3, -2.35 becomes
  // -2.4 and -0.0001 becomes -0.1.
  const int64_t trend[] = {203900, -23500, 500, 999, 0, 10000, 1, -1, 35, 77777, 12345};
  for (int col = 1; col <= 11; ++col) s->TrendTable[7][col] = Raw(trend[col - 1]);
  const std::string text = CybRecordText(*s, 7, "prima \"nota\", poi");
  auto zeros = [](int n) { std::string z; for (int i = 0; i < n; ++i) z += ",0"; return z; };
  // Both spectrum lines hold 64 numbers: four and 60 zeros, then a zero, 62 zeros and 123. Double
  // quotes inside the note turn into single ones, since a double quote would end the quoted item;
  // the comma may stay.
  EXPECT_EQ(text, "3,2,0,-1" + zeros(60) + "\r\n" + "0" + zeros(62) + ",123\r\n" +
                      "20.3,-2.4,0,0,0,1,0,-0.1,0,7.7,1.2\r\n\"prima 'nota', poi\"\r\n");
}

TEST(CybFile, PagesOfThreeHundredRecords) {
  struct Case { int records, pages, lastPageRecords; double lastMinutes; };
  // A tick is 2 seconds, so 450 records make 15 minutes up to the end of page 2. 31 records are 62
  // seconds, cut to 1.0 minute. A header with no record still counts as one page, loaded with zero
  // records.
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
  // The list takes 100 notes. The 101st is left out without a read error, and its record is still
  // loaded.
  for (int k = 1; k <= 101; ++k) crowded += CybRecordText(*s, 1, "n");
  const CybPageLoad load = LoadFilePage(crowded, 1, *page);
  ASSERT_TRUE(load.loaded) << "a page with more notes than its list holds is still drawn";
  EXPECT_FALSE(load.readError);
  EXPECT_EQ(page->records, 101);
  EXPECT_EQ(page->notes.size(), 100u);
}

TEST(CybFile, VersionsAndDamage) {
  struct Case { const char* version; CybHeaderResult result; };
  for (const Case& c : {Case{"Version=3", CybHeaderResult::Ok}, Case{"Version=4", CybHeaderResult::WrongVersion},
                        Case{"Version=X", CybHeaderResult::Ok}}) {
    std::string text = Recording(2);
    // Position 0 is the opening quote, so the nine characters replaced are Version=3. A version
    // that is no number passes as Ok, while 4 is refused.
    text.replace(1, 9, c.version);
    EXPECT_EQ(CountFilePages(text).header, c.result) << c.version;
    auto page = std::make_unique<CybPage>();
    EXPECT_EQ(LoadFilePage(text, 1, *page).loaded, c.result == CybHeaderResult::Ok);
  }
  EXPECT_EQ(CountFilePages("").header, CybHeaderResult::Unreadable);
}

// The line of the file where record k (1-based) begins, after one header line.
size_t RecordLine(int k) { return 2 + 4 * static_cast<size_t>(k - 1); }

std::string WithTextInRecord(std::string text, int k) {
  size_t at = 0;
  for (size_t line = 1; line < RecordLine(k) + 2; ++line) at = text.find('\n', at) + 1;  // its trend line
  text[at] = 'x';
  return text;
}

TEST(CybFile, SegmentsAreReadOnAndDamageEndsTheReadingAfterTheWholeRecords) {
  const std::string three = Recording(3);
  std::string laterVersion = Recording(2);
  laterVersion.replace(1, 9, "Version=4");
  struct Case {
    const char* what;
    std::string text;
    int records, segments;
    bool readError;
    size_t errorLine;
  };
  const Case cases[] = {
      {"two Reg ON in one run", Recording(2) + Recording(2), 4, 2, false, 0},
      {"segments across a page", Recording(200) + Recording(150), 350, 2, false, 0},
      {"a header and nothing after it", Recording(2) + CybHeaderText("ROSSI", "15/12/2026"), 2, 2, false, 0},
      {"cut inside record 3", three.substr(0, three.size() - 200), 2, 1, true, RecordLine(3)},
      {"a text for a number in record 2", WithTextInRecord(three, 2), 1, 1, true, RecordLine(2) + 2},
      {"a later version's header after 2 records", Recording(2) + laterVersion, 2, 1, true, RecordLine(3)},
      // Line 10 is the second header; the last record's note line, line 22, is missing.
      {"cut in the second segment", Recording(2) + three.substr(0, three.size() - 6), 4, 2, true, 22},
  };
  for (const Case& c : cases) {
    const CybPageCount count = CountFilePages(c.text);
    ASSERT_EQ(count.header, CybHeaderResult::Ok) << c.what;
    EXPECT_EQ(count.records, c.records) << c.what;
    EXPECT_EQ(count.segments, c.segments) << c.what;
    EXPECT_EQ(count.readError, c.readError) << c.what;
    EXPECT_EQ(count.errorLine, c.errorLine) << c.what;
    // The last page holds its whole records, damaged or not, and is drawn.
    auto page = std::make_unique<CybPage>();
    const CybPageLoad load = LoadFilePage(c.text, count.pages, *page);
    ASSERT_TRUE(load.loaded) << c.what;
    EXPECT_EQ(load.readError, c.readError) << c.what;
    EXPECT_EQ(page->records, count.RecordsOfPage(count.pages)) << c.what;
    EXPECT_EQ(page->records, c.records - (count.pages - 1) * 300) << c.what;
  }
  // The records of the second segment follow those of the first.
  auto page = std::make_unique<CybPage>();
  ASSERT_TRUE(LoadFilePage(Recording(200) + Recording(150), 2, *page).loaded);
  EXPECT_EQ(page->spectra[1][1][1], 101.0f) << "record 301 is the 101st of the second segment";
  EXPECT_EQ(page->trend[50][1], Raw(150 * 1000));
}

// The pages of a file read once in sequence, as the file commands read them, are the
// pages LoadFilePage gives one by one: records, stores, notes, segments and damage alike.
TEST(CybFile, PagesReadInOnePassAreThePagesLoadedOneByOne) {
  auto noted = [](int k) { return k % 7 == 0; };
  const std::string cut = Recording(20, noted);
  struct Case {
    const char* what;
    std::string text;
    int pages;
  };
  // The 900 characters taken from cut after its header hold three whole records of 288 and a piece
  // of a fourth, so page 3 ends with 610 + 3 - 600 = 13 records.
  const Case cases[] = {
      {"pages and a part page", Recording(750, noted), 3},
      {"whole pages only", Recording(600, noted), 2},
      {"no record", Recording(0), 0},
      {"segments across pages", Recording(290, noted) + Recording(320, noted), 3},
      {"damage in the third page", Recording(610, noted) + cut.substr(cut.find('\n') + 1, 900), 3},
      {"damage ending a whole page", Recording(300, noted) + "x\r\n", 1},
  };
  for (const Case& c : cases) {
    const auto path = std::filesystem::temp_directory_path() / ("cyb-pages-" + std::to_string(::getpid()) + ".CYB");
    // The temporary stream is destroyed at the end of this statement, which closes the file with
    // its whole text before the reader opens it.
    std::ofstream(path, std::ios::binary) << c.text;
    std::unique_ptr<ItemReader> items;
    ASSERT_TRUE(ItemReader::OpenFile(path, items)) << c.what;
    CybPageStream stream(std::move(*items));
    const CybPageCount count = CountFilePages(c.text);
    EXPECT_EQ(stream.Reading().header, CybHeaderResult::Ok) << c.what;
    EXPECT_EQ(stream.Reading().headerItems.subject, "ROSSI") << c.what;
    auto read = std::make_unique<CybPage>();
    auto loaded = std::make_unique<CybPage>();
    int n = 0;
    while (stream.Next(*read)) {
      ++n;
      const CybPageLoad load = LoadFilePage(c.text, n, *loaded);
      ASSERT_TRUE(load.loaded) << c.what << " page " << n;
      ASSERT_EQ(read->records, loaded->records) << c.what << " page " << n;
      for (int r = 1; r <= read->records; ++r) {
        EXPECT_EQ(read->trend[r], loaded->trend[r]) << c.what << " page " << n << " record " << r;
        for (int ch = 1; ch <= 2; ++ch)
          for (int line = 1; line <= 64; ++line)
            ASSERT_EQ(read->spectra[ch][line][r], loaded->spectra[ch][line][r]) << c.what;
      }
      ASSERT_EQ(read->notes.size(), loaded->notes.size()) << c.what << " page " << n;
      for (size_t k = 0; k < read->notes.size(); ++k) {
        EXPECT_EQ(read->notes[k].text, loaded->notes[k].text) << c.what;
        EXPECT_EQ(read->notes[k].record, loaded->notes[k].record) << c.what;
      }
    }
    EXPECT_EQ(n, c.pages) << c.what;
    // A text without records counts as one page, yet the stream hands out none, hence the 0 here.
    EXPECT_EQ(n, count.records > 0 ? count.pages : 0) << c.what;
    EXPECT_EQ(stream.Reading().segments, count.segments) << c.what;
    EXPECT_EQ(stream.Reading().readError, count.readError) << c.what;
    EXPECT_EQ(stream.Reading().errorLine, count.errorLine) << c.what;
    EXPECT_EQ(stream.Reading().error, count.error) << c.what;
    std::filesystem::remove(path);
  }
}

TEST(CybFile, ElapsedTimeDoesNotWrapInThreeDays) {
  struct Case { int64_t ticks, minutes; int seconds; };
  // At 2 seconds a tick, 32768 ticks are 65536 seconds, or 1092 minutes and 16 seconds; 129600
  // ticks are 72 hours. The first four cases sit on both sides of the limits of 16-bit counting.
  for (const Case& c : {Case{32767, 1092, 14}, Case{32768, 1092, 16}, Case{65535, 2184, 30}, Case{65536, 2184, 32},
                        Case{129600, 4320, 0}, Case{129601, 4320, 2}}) {
    const RunTime t = ElapsedTime(c.ticks);
    EXPECT_EQ(t.minutes, c.minutes) << c.ticks;
    EXPECT_EQ(t.seconds, c.seconds) << c.ticks;
  }
  // Driven tick by tick past 2^15 and 2^16 as the window counts: the time only grows.
  int64_t ticks = 0, lastSeconds = -1;
  for (; ticks <= 72 * 1800; ++ticks) {
    const RunTime t = ElapsedTime(ticks);
    const int64_t seconds = t.minutes * 60 + t.seconds;
    // lastSeconds starts at -1, so tick 0 expects -1 + 2 - 1 = 0, and later ticks expect 2 seconds
    // more than the one before.
    ASSERT_EQ(seconds, lastSeconds + 2 - (ticks == 0 ? 1 : 0)) << ticks;
    lastSeconds = seconds;
  }
  EXPECT_GT(ElapsedTime(ticks).minutes, 0) << "Reg OFF stays allowed after 72 hours";
}

TEST(CybFile, NameExistsLetterCaseAside) {
  const auto folder = std::filesystem::path(::testing::TempDir()) / "cyb-name-test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "report.cyb") << "x";
  EXPECT_TRUE(LongRecordingNameExists(folder, "REPORT"));
  EXPECT_FALSE(LongRecordingNameExists(folder, "REPORT2"));
  // With the extension added, this name would be the file report.cyb.CYB, which is not there.
  EXPECT_FALSE(LongRecordingNameExists(folder, "report.cyb")) << "the typed name gets the extension";
  EXPECT_EQ(LongRecordingPath(folder, "REPORT"), folder / "report.cyb") << "appended under the file's own name";
  EXPECT_EQ(LongRecordingPath(folder, "nuovo"), folder / "nuovo.CYB");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velqor
