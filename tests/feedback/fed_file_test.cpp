/*
 * Checks the text form of feedback pages by writing a page, then splitting, counting or loading
 * the result. Page() builds a predictable FedPage, FedPageText() turns it into lines, and
 * CountFedPages() and LoadFedPage() take the text apart again. Page texts put one after another
 * form a file of several pages. The arrays of a page count from 1, and so do page and line
 * numbers. Some tests damage the text on purpose and expect the whole pages around the damage to
 * be found.
 */
#include "feedback/fed_file.h"

#include "common/dates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace velqor {
namespace {
namespace fs = std::filesystem;

// Bytes left after the last CR LF are not returned as a line: start then stops short of the text's
// end and the EXPECT fails. An empty text gives no lines and passes.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

// Fit for lines of numbers only, since a comma inside a quoted text would count too. The empty
// line of a page without blocks gives 0.
size_t Items(const std::string& line) { return line.empty() ? 0 : std::count(line.begin(), line.end(), ',') + 1; }

// A page of n blocks: value t / 4 for block t, synchrony t / 10000 - 0.5.
FedPage Page(int n, const std::string& protocol = "Alpha Rhythm", std::vector<FedNote> notes = {}) {
  FedPage p;
  p.subject = "ROSSI";
  p.date = "14/12/2026";
  p.protocolName = protocol;
  p.f1 = 8;
  p.f2 = 12;
  p.threshold = 4.5f;
  for (int c = 1; c <= 2; ++c)
    for (int k = 1; k <= 32; ++k) p.meanSpectrum[c][k] = static_cast<float>(c * 100 + k) / 10.0f;
  // One element more than there are blocks: element 0 is unused and stays zero.
  p.feedbackValues.assign(n + 1, 0.0f);
  p.synchronyValues.assign(n + 1, FixedDecimal());
  for (int t = 1; t <= n; ++t) {
    p.feedbackValues[t] = static_cast<float>(t) / 4.0f;
    // Raw units are ten-thousandths, so block 1 has raw -4999, written as -0.4999.
    p.synchronyValues[t] = FixedDecimal::FromRaw(t - 5000);
  }
  p.notes = std::move(notes);
  return p;
}

TEST(FedFile, RecordingNameGetsTheExtensionUnlessItEndsInFed) {
  // Only the last three letters count, in capitals and without the dot: ABCFED stays as it is,
  // while abc.fed gets a second extension. An empty name is not refused and becomes .FED.
  const std::pair<const char*, const char*> cases[] = {
      {"abc", "abc.FED"}, {"ABC.FED", "ABC.FED"}, {"ABCFED", "ABCFED"}, {"abc.fed", "abc.fed.FED"}, {"", ".FED"}};
  for (const auto& [typed, file] : cases) EXPECT_EQ(FeedbackRecordingFileName(typed), file) << typed;

  const auto folder = std::filesystem::temp_directory_path() / "velqor_fed_name_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "ABC.FED") << "x";
  // The extension is added first and the result is looked up without regard to case, so abc finds
  // ABC.FED even where the file system tells the two apart.
  EXPECT_TRUE(FeedbackRecordingNameExists(folder, "abc"));
  EXPECT_TRUE(FeedbackRecordingNameExists(folder, "ABC.FED"));
  EXPECT_FALSE(FeedbackRecordingNameExists(folder, "abd"));
  std::filesystem::remove_all(folder);
}

TEST(FedFile, SpectraAreCutToOneDecimalAndAMissingNoteIsAdded) {
  FedSpectra s{};
  // The cut goes down, not towards zero: -0.01 becomes -0.1, while 0.05 becomes 0.
  const std::pair<float, float> cases[] = {{12.39f, 12.3f}, {0.05f, 0.0f}, {-0.01f, -0.1f}, {7.0f, 7.0f}};
  for (int i = 0; i < 4; ++i) s[2][i + 1] = cases[i].first;
  s[1][33] = 1.25f;  // past line 32: left alone
  CutSpectraToOneDecimal(s);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(s[2][i + 1], cases[i].second) << cases[i].first;
  EXPECT_FLOAT_EQ(s[1][33], 1.25f);

  std::vector<FedNote> notes;
  AddDefaultNoteIfNone(notes);
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].position, 2);
  EXPECT_EQ(notes[0].text, "Note: ");
  AddDefaultNoteIfNone(notes);
  EXPECT_EQ(notes.size(), 1u);
}

TEST(FedFile, FullAlphaPageWithThreeNotesIsNineLines) {
  const FedPage page = Page(600, "Alpha Rhythm", {{125, "occhi chiusi"}, {300, "a \"b\""}, {-3, "x"}});
  // Six fixed lines (subject, protocol, two spectra, feedback values, synchronies) and one for
  // each note: 6 + 3 = 9.
  const auto lines = Lines(FedPageText(page));
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "\"ROSSI\",\"EEG-V7\",\"14/12/2026\"");
  EXPECT_EQ(lines[1], "\"Alpha Rhythm\",600,3,8,12,4.5");
  EXPECT_EQ(Items(lines[2]), 32u);
  EXPECT_EQ(lines[2].substr(0, 15), "10.1,10.2,10.3,");
  EXPECT_EQ(lines[3].substr(0, 10), "20.1,20.2,");
  EXPECT_EQ(Items(lines[4]), 600u);
  EXPECT_EQ(lines[4].substr(0, 15), "0.25,0.5,0.75,1");
  EXPECT_EQ(Items(lines[5]), 600u);
  EXPECT_EQ(lines[5].substr(0, 15), "-0.4999,-0.4998");
  // A position that is not negative has a space where the minus sign would stand, as -3 below
  // shows.
  EXPECT_EQ(lines[6], " 125 \"occhi chiusi\"");
  EXPECT_EQ(lines[7], " 300 \"a 'b'\"");  // a quote cannot be read back: written as an apostrophe
  EXPECT_EQ(lines[8], "-3 \"x\"");
}

TEST(FedFile, ShortPageReadsBackAsWritten) {
  // With no blocks the two value lines are still written, empty, so the page keeps its 6 + 2
  // lines. On the pages of 1 and 0 blocks the note at 37 lies past the last block and is kept all
  // the same.
  for (const int n : {37, 1, 0}) {
    const FedPage written = Page(n, "Syncro EEG", {{2, "Note: "}, {37, "fine"}});
    const std::string text = FedPageText(written);
    const auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Items(lines[4]), static_cast<size_t>(n));
    EXPECT_EQ(Items(lines[5]), static_cast<size_t>(n));
    FedPage read;
    ASSERT_TRUE(LoadFedPage(text, 1, read)) << n;
    EXPECT_EQ(read.subject, "ROSSI");
    EXPECT_EQ(read.version, "EEG-V7");
    EXPECT_EQ(read.date, "14/12/2026");
    EXPECT_EQ(read.protocolName, "Syncro EEG");
    EXPECT_EQ(read.protocol, FeedbackProtocol::kSyncro);
    EXPECT_EQ(read.Blocks(), n);
    EXPECT_EQ(read.f1, 8);
    EXPECT_EQ(read.f2, 12);
    EXPECT_EQ(read.threshold, 4.5f);
    EXPECT_EQ(read.meanSpectrum, written.meanSpectrum);
    EXPECT_EQ(read.feedbackValues, written.feedbackValues);
    EXPECT_EQ(read.synchronyValues, written.synchronyValues);
    ASSERT_EQ(read.notes.size(), 2u);
    EXPECT_EQ(read.notes[1].position, 37);
    EXPECT_EQ(read.notes[1].text, "fine");
  }
}

TEST(FedFile, TheReaderFindsEachStoredNamesProtocol) {
  // The whole name decides: Beta band is known, Alpha band is not. A page with an unknown name
  // still loads and keeps that name, but protocol is empty, so it must be checked before use.
  const struct { const char* name; std::optional<FeedbackProtocol> protocol; } cases[] = {
      {"Alpha Rhythm", FeedbackProtocol::kAlpha}, {"Theta Rhythm", FeedbackProtocol::kTheta},
      {"Beta band", FeedbackProtocol::kBeta},     {"Syncro EEG", FeedbackProtocol::kSyncro},
      {"Free band", std::nullopt},                {"Alpha band", std::nullopt}};
  for (const auto& c : cases) {
    FedPage read;
    ASSERT_TRUE(LoadFedPage(FedPageText(Page(3, c.name, {{2, "Note: "}})), 1, read)) << c.name;
    EXPECT_EQ(read.protocolName, c.name);
    EXPECT_EQ(read.protocol, c.protocol) << c.name;
  }
}

TEST(FedFile, PagesAreCountedAndReadOneByOne) {
  std::string text;
  for (int p = 1; p <= 3; ++p) {
    FedPage page = Page(10 * p, "Theta Rhythm", {{p, "pagina " + std::to_string(p)}});
    page.threshold = static_cast<float>(p);
    text += FedPageText(page);
  }
  const FedPageCount count = CountFedPages(text);
  EXPECT_EQ(count.pages, 3);
  EXPECT_FALSE(count.damaged);
  for (int p = 1; p <= 3; ++p) {
    FedPage page;
    ASSERT_TRUE(LoadFedPage(text, p, page));
    EXPECT_EQ(page.Blocks(), 10 * p);
    EXPECT_EQ(page.threshold, static_cast<float>(p));
    EXPECT_EQ(page.notes.at(0).text, "pagina " + std::to_string(p));
  }
  FedPage page;
  std::string error;
  EXPECT_FALSE(LoadFedPage(text, 4, page, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(CountFedPages("").pages, 0);
}

TEST(FedFile, OlderPagesHalveTheirSpectrumLines) {
  // An older page: no date, 64 lines a channel, one spare item after each array.
  std::ostringstream s;
  s << "\"BIANCHI\",\"EEG-V5\"\r\n\"Beta band\",2,1,13,25,3\r\n";
  for (int c = 1; c <= 2; ++c) {
    // The quarter on odd lines sets the two values of a pair 0.75 apart, so a reader that kept
    // just one of them would be caught. First pair of channel 1: (1001.25 + 1002) / 2 = 1001.625,
    // the value expected below for j = 1.
    for (int k = 1; k <= 64; ++k) s << (k > 1 ? "," : "") << c * 1000 + k + (k % 2 ? 0.25 : 0.0);
    s << "\r\n\"x\"\r\n";
  }
  s << ".5,-.25\r\n\"x\"\r\n0.1234,-1\r\n\"x\"\r\n 7 \"vecchia\"\r\n";
  const std::string text = s.str() + FedPageText(Page(3));
  EXPECT_EQ(CountFedPages(text).pages, 2);
  FedPage page;
  ASSERT_TRUE(LoadFedPage(text, 1, page));
  EXPECT_EQ(page.protocolName, "Beta band");
  EXPECT_EQ(page.date, "");
  for (int j = 1; j <= 32; ++j) {
    EXPECT_FLOAT_EQ(page.meanSpectrum[1][j], 1000 + 2 * j - 0.5f + 0.125f) << j;
    EXPECT_FLOAT_EQ(page.meanSpectrum[2][j], 2000 + 2 * j - 0.5f + 0.125f) << j;
  }
  EXPECT_EQ(page.meanSpectrum[1][33], 0.0f);
  EXPECT_EQ(page.feedbackValues, (std::vector<float>{0, 0.5f, -0.25f}));
  EXPECT_EQ(page.synchronyValues[1], FixedDecimal::FromRaw(1234));
  EXPECT_EQ(page.synchronyValues[2], FixedDecimal(-1));
  ASSERT_EQ(page.notes.size(), 1u);
  EXPECT_EQ(page.notes[0].position, 7);
  EXPECT_EQ(page.notes[0].text, "vecchia");
  ASSERT_TRUE(LoadFedPage(text, 2, page));
  EXPECT_EQ(page.Blocks(), 3);
}

TEST(FedFile, UnknownVersionsAndDamagedPagesAreToldWithTheirLine) {
  const std::string good = FedPageText(Page(5, "Alpha Rhythm", {{2, "Note: "}}));  // 7 lines: one note
  std::string badNote = good;
  badNote.replace(badNote.rfind(" 2 \""), 3, " x \"");
  std::string bigSynchrony = good;
  size_t line6 = 0;
  // Passing five line ends leaves line6 at the start of the synchronies. Only the first of them,
  // up to its comma, is replaced.
  for (int line = 1; line < 6; ++line) line6 = bigSynchrony.find("\r\n", line6) + 2;
  bigSynchrony.replace(line6, bigSynchrony.find(',', line6) - line6, "1e300");
  struct Case { const char* what; std::string text; size_t line; int pages; };
  const Case cases[] = {
      // A page of a version no reader knows is stepped over: the page after it is read.
      {"unknown version", good + "\"X\",\"EEG-V6\",\"1/1/2000\"\r\n" + good, 8, 2},
      {"cut in the middle", good + good.substr(0, good.size() / 2), 11, 1},  // inside the second spectrum
      {"a text for a number", good + "\"X\",\"EEG-V7\",\"d\"\r\n\"Alpha Rhythm\",abc,1\r\n", 9, 1},
      {"a note without its block number", good + badNote, 14, 1},
      {"a synchrony beyond FixedDecimal", good + bigSynchrony, 13, 1},
  };
  for (const Case& c : cases) {
    const FedPageCount count = CountFedPages(c.text);
    EXPECT_EQ(count.pages, c.pages) << c.what;
    EXPECT_EQ(count.blocks, std::vector<int>(c.pages, 5)) << c.what;
    EXPECT_TRUE(count.damaged) << c.what;
    EXPECT_EQ(count.errorLine, c.line) << c.what << ": " << count.error;
  }
}

// A page torn by a power cut, with pages appended after it: as the window appended them
// before (straight after the torn bytes) and as it does now (on a line of their own),
// every whole page after the damage is read, from a string and a piece at a time.
TEST(FedFile, EveryWholePageAfterATornOneIsRead) {
  const std::string whole = FedPageText(Page(600, "Alpha Rhythm", {{2, "Note: "}, {300, "occhi chiusi"}}));
  const std::string later = FedPageText(Page(40));
  const fs::path file = fs::temp_directory_path() / ("fed_torn_" + std::to_string(::getpid()) + ".FED");
  // A whole page takes about 8300 bytes. The first cut falls near byte 33, just inside the second
  // line, and the last one about five bytes before the end, inside the last note's quotes, so a
  // page put straight after it follows an open quote.
  for (const double cut : {0.004, 0.03, 0.2, 0.5, 0.8, 0.97, 0.9995}) {
    for (const bool ownLine : {false, true}) {
      const std::string torn = whole.substr(0, static_cast<size_t>(cut * static_cast<double>(whole.size())));
      std::string content = whole + whole + torn;
      {
        std::ofstream(file, std::ios::binary) << content;
      }
      for (int k = 0; k < 10; ++k) {
        const std::string page = k < 8 ? whole : later;  // past the reader's first piece
        const std::string text = ownLine ? FedAppendText(file, page) : page;
        // The stream is a temporary, closed at the end of the statement, so the next append and
        // the file reader find these bytes on disk. content must stay equal to the file for the
        // two counts to be comparable.
        std::ofstream(file, std::ios::binary | std::ios::app) << text;
        content += text;
      }
      const std::string what = "cut at " + std::to_string(cut) + (ownLine ? ", on its own line" : ", straight after");
      // Two pages before the tear and eight after it have 600 blocks, and resize adds the two of
      // 40. The torn page has no entry.
      std::vector<int> expected(10, 600);
      expected.resize(12, 40);
      const FedPageCount count = CountFedPages(content);
      EXPECT_EQ(count.blocks, expected) << what;
      EXPECT_TRUE(count.damaged) << what;
      EXPECT_GT(count.errorLine, 14u) << what;
      ASSERT_GT(fs::file_size(file), size_t{1} << 16) << "more than the file reader's first piece";
      std::unique_ptr<ItemReader> items;
      ASSERT_TRUE(ItemReader::OpenFile(file, items));
      const FedPageCount pieces = CountFedPages(FedPageReader(std::move(*items)));
      EXPECT_EQ(pieces.blocks, expected) << what << ", a piece at a time";
      EXPECT_EQ(pieces.errorLine, count.errorLine) << what;
      FedPage last;
      // Page numbers pass over the torn page: 2 + 10 whole pages make the last one number 12.
      ASSERT_TRUE(LoadFedPage(content, 12, last)) << what;
      EXPECT_EQ(last.subject, "ROSSI") << what;
      EXPECT_EQ(last.feedbackValues, Page(40).feedbackValues) << what;
    }
  }
  // A long damaged stretch, read a piece at a time, and then a whole page.
  {
    // The second page breaks off in its feedback values and the sevens run on as one item of more
    // than 300,000 characters, over four times 65536, with no comma or line end on the way.
    std::ofstream(file, std::ios::binary) << whole << whole.substr(0, 1000) << std::string(300000, '7') << "\r\n"
                                          << later;
  }
  std::unique_ptr<ItemReader> items;
  ASSERT_TRUE(ItemReader::OpenFile(file, items));
  const FedPageCount count = CountFedPages(FedPageReader(std::move(*items)));
  EXPECT_EQ(count.blocks, (std::vector<int>{600, 40}));
  fs::remove(file);
}

TEST(FedFile, AccentedSubjectAndNotesRoundTripInTheFilesCodePage) {
  FedPage page = Page(3, "Alpha Rhythm", {{2, "occhi chiusi, perché"}});
  page.subject = "Niccol\xF2";  // as the window stores "Niccolò"
  // Replaces the accented literal, where é may take two bytes, with exact single bytes. Values
  // above 0x7F must come through writing and reading unchanged.
  page.notes[0].text = "perch\xE9 \x80";
  const std::string text = FedPageText(page);
  EXPECT_EQ(text.rfind("\"Niccol\xF2\",\"EEG-V7\"", 0), 0u) << "one byte per character";
  FedPage back;
  ASSERT_TRUE(LoadFedPage(text, 1, back));
  EXPECT_EQ(back.subject, "Niccol\xF2");
  EXPECT_EQ(back.notes[0].text, "perch\xE9 \x80");
}

TEST(FedFile, ANewPageIsDatedTodayAndExistingNamesKeepTheirOwnCase) {
  EXPECT_EQ(NewFeedbackPage().date, TodayDate());
  EXPECT_EQ(NewFeedbackPage().version, kFedVersion);
  const auto folder = std::filesystem::temp_directory_path() / "velqor_fed_path_test";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "ABC.FED") << "x";
  // An existing file is returned as it is spelled on disk, so pages added under the name abc go to
  // ABC.FED and not to a second file.
  EXPECT_EQ(FeedbackRecordingPath(folder, "abc"), folder / "ABC.FED");
  EXPECT_EQ(FeedbackRecordingPath(folder, "Abc.fed"), folder / "Abc.fed.FED") << "no such file in any case";
  EXPECT_EQ(FeedbackRecordingPath(folder, "nuovo"), folder / "nuovo.FED");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace velqor
