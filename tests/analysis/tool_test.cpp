// velqor-tool run as a program on fixture files: JSON fields, damaged files, exit statuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "eeg_window/egs_recording.h"
#include "feedback/fed_file.h"
#include "longrec/cyb_file.h"
#include "recording_fixture.h"
#include "tool_run.h"

namespace velqor {
namespace {

namespace fs = std::filesystem;

using testing::ToolRun;

// Adds a counter to the folder fixture. Counting a JSON key tells how many blocks or ticks the
// output holds without parsing it.
class ToolTest : public testing::ToolFolderTest {
 protected:
  static size_t Count(const std::string& text, const std::string& what) {
    size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1)) ++count;
    return count;
  }
};

// The file holds 245 blocks, five more than the 240 that are analysed. The surplus is dropped
// without a message or an error status.
TEST_F(ToolTest, AnalyzesA240BlockRecording) {
  const std::string path = Write("REC.EGS", testing::RecordingText(testing::SyntheticBlocks(245, 256)));
  const ToolRun r = Tool("analyze --samples " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.err.empty());
  // rfind with position 0 can match only at the very start, so 0 means that the output begins with
  // this text. The date keeps the space that stood before V4 in the header item.
  EXPECT_EQ(r.out.rfind("{\"header\": {\"subject\": \"Mario Rossi\", \"version\": \"V4\", \"date\": \"14/12/2026 \", "
                        "\"channels\": 2, \"notes\": [[1, \"Nota: \"]]}, \"read_error\": false, \"blocks\": [",
                        0),
            0u)
      << r.out.substr(0, 300);
  EXPECT_EQ(Count(r.out, "\"mains_level\""), 240u);
  EXPECT_EQ(Count(r.out, "\"samples\""), 240u);
  EXPECT_NE(r.out.find("\"block_total\": 240, \"record_synchrony_mean\": "), std::string::npos);
  EXPECT_NE(r.out.find("\"interval\": {\"first\": 1, \"last\": 240, \"mean_spectrum\": [["), std::string::npos);
  EXPECT_NE(r.out.find("\"background_curve\": [["), std::string::npos);
  EXPECT_NE(r.out.find("\"commentary\": {\"classes\": {\"beta_asymmetry\": "), std::string::npos);
  EXPECT_EQ(r.out.back(), '\n');
}

// An interval is clamped to the blocks there are: 0:5 becomes 1 to 5 and 4:99 becomes 4 to 12.
// Commentary comes only with the second, which reaches the last block; the first stops short of it
// and gives null.
TEST_F(ToolTest, IntervalBeforeTheEndHasNoCommentary) {
  const std::string path = Write("REC.EGS", testing::RecordingText(testing::SyntheticBlocks(12, 256)));
  ToolRun r = Tool("analyze --interval 0:5 " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"interval\": {\"first\": 1, \"last\": 5,"), std::string::npos);
  EXPECT_NE(r.out.find("\"commentary\": null}"), std::string::npos);
  r = Tool("analyze --interval 4:99 --no-repair --no-mains-filter " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"interval\": {\"first\": 4, \"last\": 12,"), std::string::npos);
  EXPECT_EQ(r.out.find("\"commentary\": null"), std::string::npos);
}

TEST_F(ToolTest, DamagedRecordingsKeepTheBlocksBeforeTheDamage) {
  const std::string whole = testing::RecordingText(testing::SyntheticBlocks(5, 256));
  size_t block4 = 0;
  for (int line = 0; line < 2 + 3 * 2; ++line) block4 = whole.find('\n', block4) + 1;
  const std::string cut = Write("CUT.EGS", whole.substr(0, block4 + 500));
  std::string letter = whole;
  // Puts a letter where a number of block 4 begins. The file keeps its full length, so this tests
  // an unreadable value where the other file tests a missing end.
  letter[whole.find(',', block4 + 900) + 1] = 'x';
  const std::string lettered = Write("LETTER.EGS", letter);
  for (const std::string& path : {cut, lettered}) {
    const ToolRun r = Tool("analyze " + path);
    ASSERT_EQ(r.status, 0) << r.err;
    // Damage is reported in the JSON, not by the exit status: the run still ends with 0, and the
    // three whole blocks are analysed.
    EXPECT_NE(r.out.find("\"read_error\": true"), std::string::npos);
    EXPECT_NE(r.out.find("\"block_total\": 3,"), std::string::npos);
    EXPECT_EQ(Count(r.out, "\"mains_level\""), 3u);
  }
  // Keeps the header and note lines only. A recording without blocks is no read error; what would
  // need a block is null.
  const std::string empty = Write("EMPTY.EGS", whole.substr(0, whole.find('\n', whole.find('\n') + 1) + 1));
  const ToolRun r = Tool("analyze " + empty);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"read_error\": false, \"blocks\": [], \"block_total\": 0, \"record_synchrony_mean\": null, "
                       "\"interval\": null, \"background_curve\": null, \"commentary\": null}"),
            std::string::npos)
      << r.out;
}

TEST_F(ToolTest, ErrorsGiveOneLineAndStatus2) {
  std::string notes = testing::RecordingText(testing::SyntheticBlocks(3, 256), 2);
  // With two notes the first ",2" before a line end closes the header, so this raises the
  // announced note count to 500 and leaves the two note lines as they are.
  notes.replace(notes.find(",2\r\n"), 4, ",500\r\n");
  std::string version = testing::RecordingText(testing::SyntheticBlocks(1, 256));
  version.replace(version.find("V4"), 2, "V9");
  const std::string blocks = Write("B.TXT", testing::BlocksText(testing::SyntheticBlocks(2, 128), 128));
  std::string shortLine = testing::BlocksText(testing::SyntheticBlocks(2, 128), 128);
  shortLine.erase(shortLine.find(','), shortLine.find('\r') - shortLine.find(','));  // line 1 holds one value
  // The list is evaluated from top to bottom, and its Write calls make the files as it goes. R.EGS
  // is written by the 5:4 case before the next case names it, so these two must keep their order.
  const std::string cases[] = {
      "analyze " + Write("NOTES.EGS", notes),
      "analyze " + Write("V9.EGS", version),
      "analyze " + (dir_ / "MISSING.EGS").string(),
      "analyze --interval 5:4 " + Write("R.EGS", testing::RecordingText(testing::SyntheticBlocks(1, 256))),
      "analyze --interval five " + (dir_ / "R.EGS").string(),
      "feedback --protocol gamma " + blocks,
      "longrec " + blocks,  // 128 values per line where 256 belong
      "feedback " + Write("SHORT.TXT", shortLine),
      "feedback --factors " + (dir_ / "NOFACTORS.VAL").string() + " " + blocks,
      "frobnicate " + blocks,
  };
  for (const std::string& args : cases) {
    const ToolRun r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << args << ": " << r.err;
  }
  EXPECT_NE(Tool("longrec " + blocks).err.find("B.TXT:1:"), std::string::npos);
  EXPECT_NE(Tool("feedback " + (dir_ / "SHORT.TXT").string()).err.find("SHORT.TXT:1:"), std::string::npos);
  EXPECT_NE(Tool("feedback --protocol gamma " + blocks).err.find("--protocol wants alpha, theta, beta or syncro, got \"gamma\""),
            std::string::npos);
}

// BLOCKS files are read a block at a time; what is wrong is named at its line as when
// the file was read whole, and blank lines end the blocks only where nothing follows them.
TEST_F(ToolTest, BlocksFileFaultsAreNamedAtTheirLine) {
  const std::string two = testing::BlocksText(testing::SyntheticBlocks(2, 128), 128);
  const std::string firstLine = two.substr(0, two.find('\n') + 1);
  const std::string many = testing::BlocksText(testing::SyntheticBlocks(700, 128), 128);
  struct Case {
    const char* what;
    std::string text;
    std::string message;  // after the file's name
  };
  const Case cases[] = {
      {"a blank line between blocks", two + "\r\n" + two,
       ":5: the line holds 0 values, 128 expected"},
      {"channel 1 alone, then blank lines", two + firstLine + "\r\n \r\n\r\n", ":6: the line of channel 2 is missing"},
      {"channel 1 alone at the end", two + firstLine, ":6: the line of channel 2 is missing"},
      {"only blank lines", "\r\n\r\n \r\n", ": no block, only blank lines"},
      {"601 blocks and more", many, ": 700 blocks, at most 600 (one page)"},
      {"a fault after the first page", many + "1,2\r\n1\r\n", ":1401: the line holds 2 values, 128 expected"},
  };
  for (const Case& c : cases) {
    const std::string path = Write("F.TXT", c.text);
    const ToolRun r = Tool("feedback " + path);
    EXPECT_EQ(r.status, 2) << c.what;
    // The whole error output is compared, so a second message or a changed prefix fails as well.
    EXPECT_EQ(r.err, "velqor-tool: " + path + c.message + "\n") << c.what;
    fs::remove(path);
  }
  // Blank last lines after whole blocks are no fault.
  const ToolRun r = Tool("feedback " + Write("T.TXT", two + "\r\n  \r\n"));
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Count(r.out, "\"sound_wanted\""), 2u);
}

TEST_F(ToolTest, FeedbackAndLongRecordingCommands) {
  // The extra line end leaves a blank last line, which must not count as a 32nd block.
  const std::string fb = Write("FB.TXT", testing::BlocksText(testing::SyntheticBlocks(31, 128), 128) + "\r\n");
  ToolRun r = Tool("feedback --protocol syncro --auto-threshold " + fb);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("{\"protocol\": \"Syncro EEG\", \"blocks\": [{\"spectrum\": [[", 0), 0u);
  EXPECT_EQ(Count(r.out, "\"sound_wanted\""), 31u);
  // Of 31 blocks, the first 29 still show the threshold 45; blocks 30 and 31 carry the automatic
  // one.
  EXPECT_EQ(Count(r.out, "\"threshold\": 45,"), 29u);  // the automatic threshold comes with block 30

  const std::string many = Write("MANY.TXT", testing::BlocksText(testing::SyntheticBlocks(601, 128), 128));
  // 601 is the smallest count past the limit of 600 blocks.
  EXPECT_EQ(Tool("feedback " + many).status, 2);

  const std::string lr = Write("LR.TXT", testing::BlocksText(testing::SyntheticBlocks(302, 256), 256));
  r = Tool("longrec --remove-artefacts " + lr);
  ASSERT_EQ(r.status, 0) << r.err;
  // The comma after the number keeps 10 or 100 out of the count. Ticks 1 and 301 both match, while
  // tick 300 comes once because page 2 ends at its second tick.
  EXPECT_EQ(Count(r.out, "\"page_tick\": 1,"), 2u);  // tick 301 starts page 2
  EXPECT_EQ(Count(r.out, "\"page_tick\": 300,"), 1u);
  EXPECT_EQ(Count(r.out, "\"trend_row\""), 302u);
  EXPECT_NE(r.out.find("\"mains\": [\"C1="), std::string::npos);
}

// --immediate analyses each block as it arrives: its block t is the plain run's block
// t + 1 (the page's first block is analysed twice there), apart from the running mean;
// each block then also says whether it was rewarded, with no inhibit bands.
TEST_F(ToolTest, FeedbackImmediateIsThePlainRunOneBlockSooner) {
  const std::string fb = Write("FB.TXT", testing::BlocksText(testing::SyntheticBlocks(12, 128), 128));
  const ToolRun plain = Tool("feedback " + fb), now = Tool("feedback --immediate " + fb);
  ASSERT_EQ(plain.status, 0) << plain.err;
  ASSERT_EQ(now.status, 0) << now.err;
  // Each block's text, and in it what describes the analysed block alone.
  auto blocks = [](const std::string& out) {
    std::vector<std::string> found;
    // Each piece runs from one spectrum key to the next. The last one has no next key, so it takes
    // the rest of the output, closing brackets included, and ends the loop.
    for (size_t at = out.find("{\"spectrum\""); at != std::string::npos;) {
      const size_t next = out.find("{\"spectrum\"", at + 1);
      found.push_back(out.substr(at, next == std::string::npos ? std::string::npos : next - at));
      at = next;
    }
    return found;
  };
  // Joins the text before the running mean to the part from the mains level up to the threshold.
  // The mean is left out because the plain run has taken its first block in twice, so the two
  // means differ.
  auto own = [](const std::string& block) {
    const size_t mean = block.find(", \"mean_spectrum\""), mains = block.find("\"mains_level\"");
    const size_t end = block.find(", \"threshold\"");
    return block.substr(0, mean) + block.substr(mains, end - mains);
  };
  const std::vector<std::string> p = blocks(plain.out), n = blocks(now.out);
  ASSERT_EQ(p.size(), 12u);
  ASSERT_EQ(n.size(), 12u);
  // If neighbouring blocks gave the same text, the shifted comparison below would hold whatever
  // the shift.
  EXPECT_NE(own(p[1]), own(p[2])) << "the blocks differ";
  // Pairs n[0] with p[1] up to n[10] with p[11]. The plain run's first block and the immediate
  // run's last have no partner.
  for (size_t t = 1; t < 12; ++t) EXPECT_EQ(own(n[t - 1]), own(p[t])) << "block " << t;
  EXPECT_EQ(Count(plain.out, "\"rewarded\""), 0u);
  EXPECT_EQ(Count(plain.out, "\"inhibits\""), 0u);
  for (const std::string& b : n) {
    const size_t w = b.find("\"sound_wanted\": ");
    ASSERT_NE(w, std::string::npos) << b;
    // The key with its quotes, colon and space is 16 characters long, so this is the digit after
    // it. With no inhibits, the same digit must follow as the reward.
    const char wanted = b[w + 16];
    EXPECT_NE(b.find(std::string("\"sound_wanted\": ") + wanted + ", \"rewarded\": " + wanted + ", \"inhibits\": []}"),
              std::string::npos)
        << b.substr(w);
  }
}

TEST_F(ToolTest, FeedbackRewardOptionsOutOfRangeAreMalformed) {
  const std::string fb = Write("FB.TXT", testing::BlocksText(testing::SyntheticBlocks(3, 128), 128));
  // Covers shares outside 0 to 1, windows that are zero or not whole, and bands that are reversed,
  // too high, without a threshold or without an upper edge. Each must be refused before anything
  // is written to the output.
  for (const char* options : {"--target-share 1.5", "--target-share -0.1", "--target-share x", "--share-window 0",
                              "--share-window 2.5", "--inhibit 8-4:1", "--inhibit 4-70:1", "--inhibit 4:1",
                              "--inhibit 4-8", "--inhibit 4-8:x", "--inhibit 4-8:1 --inhibit 20-30:2 --inhibit 9-9:1"}) {
    const ToolRun r = Tool(std::string("feedback ") + options + " " + fb);
    EXPECT_EQ(r.status, 2) << options;
    EXPECT_TRUE(r.out.empty()) << options;
    EXPECT_NE(r.err.find("--"), std::string::npos) << options << ": " << r.err;
  }
  // Two inhibits, each told with its band; a block held back by one is not rewarded.
  const ToolRun r = Tool("feedback --inhibit 4-8:0 --inhibit 20.5-30:1e3 " + fb);
  ASSERT_EQ(r.status, 0) << r.err;
  // The threshold 0 on the first band holds back all three blocks, so each says rewarded 0. The
  // second inhibit shows that a fractional edge is kept as 20.5 and that 1e3 is read as 1000.
  EXPECT_EQ(Count(r.out, "\"rewarded\": 0, \"inhibits\": [{\"band\": [4, 8], \"value\": "), 3u);
  EXPECT_EQ(Count(r.out, "}, {\"band\": [20.5, 30], \"value\": "), 3u);
  EXPECT_EQ(Count(r.out, "\"threshold\": 1000}]}"), 3u);
}

// A feedback page of n blocks with one note.
std::string FedPageOf(int n) {
  FedPage p;
  p.subject = "ROSSI";
  p.date = "14/12/2026";
  p.protocolName = "Alpha Rhythm";
  // Entry 0 is not a block, so n blocks need n + 1 entries: FedPageOf(5) assigns 6 values and is
  // counted as 5 records.
  p.feedbackValues.assign(n + 1, 1.5f);
  p.synchronyValues.assign(n + 1, FixedDecimal::FromRaw(-2500));
  p.notes = {{2, "Note: "}};
  return FedPageText(p);
}

// A long recording segment: its header line and `records` records.
std::string CybSegment(int records) {
  // One set of stores serves every record, so the records differ only in their place in the file.
  // With records = 0 the text is the header alone.
  auto stores = std::make_unique<LongRecordingStores>();
  std::string text = CybHeaderText("ROSSI", "14/12/2026");
  for (int k = 1; k <= records; ++k) text += CybRecordText(*stores, 1, kNoNote);
  return text;
}

// Builds the expected output from the record list: "300, 50" has one comma and so two pages, and
// "0" is one page without records. errorLine is passed as text so that null can stand for no
// error; read_error follows from it.
std::string PagesJson(const char* kind, const std::string& records, const std::string& errorLine) {
  return std::string("{\"kind\": \"") + kind + "\", \"pages\": " +
         std::to_string(std::count(records.begin(), records.end(), ',') + 1) + ", \"records\": [" + records +
         "], \"read_error\": " + (errorLine == "null" ? "false" : "true") + ", \"error_line\": " + errorLine + "}\n";
}

TEST_F(ToolTest, PagesCountTheWholeRecordsAWindowWouldShow) {
  const std::string egs = testing::RecordingText(testing::SyntheticBlocks(5, 256));
  const std::string fed = FedPageOf(5) + FedPageOf(3);
  // The second header starts no new page. The 200 and 150 records run on as 350 and are split at
  // 300, which gives 300 and 50.
  const std::string cyb = CybSegment(200) + CybSegment(150);  // two Reg ON: one recording of 350 records
  struct Case { std::string file, json; };
  // Values of at most three digits and a comma make a block about 2050 characters at most, so
  // cutting 3072 from the end removes block 5 and reaches into block 4. In the cut CYB file, two
  // headers and 350 records of four lines make 1402 lines; the missing last one costs a single
  // record, so page 2 has 49.
  const Case cases[] = {
      {Write("A.EGS", egs), PagesJson("EGS", "5", "null")},
      // Cut inside block 4: three blocks, the damage on line 2 + 3 * 2 + 1 (header, note, three blocks).
      {Write("CUT.EGS", egs.substr(0, egs.size() - 256 * 4 * 3)), PagesJson("EGS", "3", "9")},
      {Write("S.FED", fed), PagesJson("FED", "5, 3", "null")},
      {Write("CUT.FED", fed + fed.substr(0, 200)), PagesJson("FED", "5, 3", "19")},
      {Write("S.CYB", cyb), PagesJson("CYB", "300, 50", "null")},
      {Write("empty.cyb", CybSegment(0)), PagesJson("CYB", "0", "null")},
      // The last record loses its note line, the file's last line.
      {Write("CUT.CYB", cyb.substr(0, cyb.size() - 6)), PagesJson("CYB", "300, 49", std::to_string(2 + 350 * 4))},
  };
  for (const Case& c : cases) {
    const ToolRun r = Tool("pages " + c.file);
    // A file cut after its first whole records still gives status 0; the damage shows only in the
    // JSON.
    EXPECT_EQ(r.status, 0) << c.file << ": " << r.err;
    EXPECT_EQ(r.out, c.json) << c.file;
  }
  std::string laterVersion = CybSegment(2);
  // Overwrites nine characters after the opening quote with nine others, so only the version
  // changes and the rest of the header stays in place.
  laterVersion.replace(1, 9, "Version=4");
  // None of these gives a page to count. CUTFIRST.FED breaks off inside its first page, unlike the
  // cut file above with two whole pages before the damage. A.TXT holds a good recording and is
  // refused for its extension.
  const std::string unreadable[] = {
      Write("V4.CYB", laterVersion), Write("NOHEADER.CYB", "1,2,3\r\n"), Write("V6.FED", "\"X\",\"EEG-V6\",\"d\"\r\n"),
      Write("CUTFIRST.FED", FedPageOf(5).substr(0, 100)), Write("V9.EGS", "\"S\",\"01/01/2026 V9\",\"2canali\",1\r\n1,\"N\"\r\n"),
      (dir_ / "MISSING.FED").string(), Write("A.TXT", egs)};
  for (const std::string& file : unreadable) {
    const ToolRun r = Tool("pages " + file);
    EXPECT_EQ(r.status, 2) << file;
    EXPECT_TRUE(r.out.empty()) << file;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << file << ": " << r.err;
  }
}

TEST_F(ToolTest, RecoverTurnsACutTemporaryFileIntoARecordingAndNeverOverwrites) {
  const fs::path temp = dir_ / "Tempor1.XXX";
  // The subject goes in with ò as the single byte F2; the JSON below must give it back as UTF-8.
  ASSERT_TRUE(CreateTempRecording(temp, "Niccol\xF2", "14/12/2026"));
  const auto blocks = testing::SyntheticBlocks(4, 256);
  for (const SampleBlock& b : blocks) ASSERT_TRUE(AppendBlockToTemp(temp, b));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(temp, text));
  ASSERT_TRUE(WriteFileReplacing(temp, text.substr(0, text.size() - 700)));  // cut inside block 4
  const fs::path root = dir_ / "root";

  ToolRun r = Tool("recover " + temp.string() + " salvata --root " + root.string());
  ASSERT_EQ(r.status, 0) << r.err;
  const fs::path egs = root / "DATAFILE" / "salvata.EGS";
  std::string egsJson;  // the path as JSON writes it: a backslash doubled
  for (char c : egs.u8string()) egsJson += c == '\\' ? std::string("\\\\") : std::string(1, c);
  EXPECT_EQ(r.out, "{\"recording\": \"" + egsJson +
                       "\", \"subject\": \"Niccolò\", \"date\": \"14/12/2026\", \"blocks\": 3, \"cut_block_line\": 8}\n");
  // Reads the recovered file back through another command: it must be a whole recording of three
  // blocks, with no trace of the cut.
  r = Tool("analyze " + egs.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("\"subject\": \"Niccolò\", \"version\": \"V4\", \"date\": \"14/12/2026 \""), std::string::npos)
      << r.out.substr(0, 200);
  EXPECT_NE(r.out.find("\"read_error\": false"), std::string::npos);
  EXPECT_NE(r.out.find("\"block_total\": 3,"), std::string::npos);

  // The bytes are kept before the refused runs and compared after them, so a run that fails but
  // has already touched the recording is caught.
  std::string before;
  ASSERT_TRUE(ReadWholeFile(egs, before));
  const std::string refused[] = {
      "recover " + temp.string() + " salvata --root " + root.string(),      // exists
      "recover " + temp.string() + " SALVATA --root " + root.string(),      // exists, letter case aside
      "recover " + temp.string() + " salvata.EGS --root " + root.string(),  // the same file named with its extension
      "recover " + egs.string() + " altra --root " + root.string(),         // a recording is no temporary file
      "recover " + temp.string() + " ../fuori --root " + root.string(),     // a name, never a path
      "recover " + (dir_ / "MISSING").string() + " altra --root " + root.string(),
      "recover " + temp.string() + " --root " + root.string(),
  };
  for (const std::string& args : refused) {
    r = Tool(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_TRUE(r.out.empty()) << args;
    EXPECT_EQ(Count(r.err, "\n"), 1u) << args << ": " << r.err;
  }
  std::string after;
  ASSERT_TRUE(ReadWholeFile(egs, after));
  EXPECT_EQ(after, before);
  // Three of the refused runs name altra or a path that leaves the folder; a refusal must not
  // leave a new recording under that name.
  EXPECT_FALSE(fs::exists(root / "DATAFILE" / "altra.EGS"));
}

}  // namespace
}  // namespace velqor
