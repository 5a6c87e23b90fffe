#if VELQOR_HAVE_EDFLIB
// velqor-tool recover FILE.edf.part: a raw EEG journal, whole or cut as a kill leaves
// it, turned into its EDF+ with every whole block and every event; a journal a running
// session still writes is left alone.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "edf/raw_edf.h"
#include "edf/raw_journal.h"
#include "edf_reading.h"
#include "tool_run.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// One block is 128 samples for each of two channels. The header, the bytes Samples returns and the
// record length worked out in the first test all take it from here, so they stay in step when it
// changes.
constexpr int kSamples = 128;

RawJournalHeader Header() {
  RawJournalHeader h;
  h.samplesPerBlock = kSamples;
  h.year = 2026, h.month = 12, h.day = 16, h.hour = 2, h.minute = 31, h.second = 5;
  h.subject = "Mario Rossi";
  h.equipment = "2canali-128Hz";
  h.sessionFile = "MARIO.FED";
  // The order is that of the values given to AddBlock and of series 2 and 3 in the EDF+. Feedback
  // spreads 655.35 over 65535 digital steps, so one step is 0.01; Reward maps 0 and 1 onto
  // themselves and comes back exactly.
  h.values = {{"Feedback", "uV", 0.0, 655.35, -32768, 32767}, {"Reward", "", 0.0, 1.0, 0, 1}};
  return h;
}

// Block b's samples: channel 1 walks through every byte value, channel 2 mirrors it.
std::vector<uint8_t> Samples(int b) {
  std::vector<uint8_t> s(2 * kSamples);
  for (int i = 0; i < kSamples; ++i) {
    // Steps of 2 give 128 different bytes a block, all even or all odd. Block 0 has 0 to 254;
    // block 1 starts at 37, reaches 255 at i = 109 and wraps to 1, so the two together cover all
    // 256 values.
    s[i] = static_cast<uint8_t>((b * 37 + i * 2) % 256);
    // Channel 2 follows the whole of channel 1 instead of alternating with it. A byte never equals
    // 255 minus itself, so swapped channels would fail at the first sample.
    s[kSamples + i] = static_cast<uint8_t>(255 - s[i]);
  }
  return s;
}

// Longer than the 40 bytes EDFlib keeps of an annotation, an accented letter on a cut.
const std::string kLongNote = "occhi chiusi, poi aperti per l\xC3\xA0 luce e a met\xC3\xA0 prova si ferma qui";

class RawRecoverTest : public testing::ToolFolderTest {
 protected:
  // Three blocks and six events (more events than blocks: the EDF+ needs two annotation
  // series to keep them all), then the start of a fourth block when `tornBytes` > 0.
  fs::path WriteJournal(std::size_t keepOfFourth) {
    const fs::path path = dir_ / "MARIO.FED.20261216-023105.edf.part";
    RawJournalWriter w;
    EXPECT_TRUE(w.Create(path, Header()));
    EXPECT_TRUE(w.AddEvent("Recording on"));
    EXPECT_TRUE(w.AddEvent("Page 1"));
    EXPECT_TRUE(w.AddEvent("Protocol: alpha"));
    EXPECT_TRUE(w.AddEvent("Threshold: 3"));
    EXPECT_TRUE(w.AddBlock(Samples(0).data(), {12.34, 1}));
    EXPECT_TRUE(w.AddEvent("Note: " + kLongNote));
    EXPECT_TRUE(w.AddBlock(Samples(1).data(), {0.01, 0}));
    EXPECT_TRUE(w.AddEvent("Threshold: 4"));
    EXPECT_TRUE(w.AddBlock(Samples(2).data(), {655.35, 1}));
    // The size is read while the writer is still open, so the cut points hold only if AddBlock has
    // already put its bytes in the file.
    const auto whole = fs::file_size(path);
    EXPECT_TRUE(w.AddBlock(Samples(3).data(), {1, 1}));
    // The writer must let go before the cut and before the tool runs: a journal still held is
    // refused as in use.
    w.Close();
    if (keepOfFourth != std::string::npos) fs::resize_file(path, whole + keepOfFourth);
    return path;
  }
};

TEST_F(RawRecoverTest, AWholeOrCutJournalBecomesAnEdfWithEveryWholeBlockAndEvent) {
  // This adds up to 4 + 1 + 256 + 16 + 4 = 281 bytes. Keeping 2 ends inside the first field, 100
  // inside the samples, and 280 one byte short of a whole record.
  const std::size_t fourthRecord = 4 + 1 + 2 * kSamples + 2 * 8 + 4;
  struct Case {
    const char* what;
    std::size_t keepOfFourth;  // npos: the fourth block whole
    int blocks;
  };
  for (const Case& c : {Case{"whole", std::string::npos, 4}, Case{"cut in the length", 2, 3},
                        Case{"cut in the samples", 100, 3}, Case{"cut in the checksum", fourthRecord - 1, 3}}) {
    SCOPED_TRACE(c.what);
    const fs::path journal = WriteJournal(c.keepOfFourth);
    const testing::ToolRun run = Tool("recover " + journal.string());
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path edf = dir_ / "MARIO.FED.20261216-023105.edf";
    // The whole line is compared, so the key order and spacing count too. The events stay at 6 in
    // every case because the last one is written before the third block, ahead of any cut.
    EXPECT_EQ(run.out, "{\"file\": \"" + edf.string() + "\", \"blocks\": " + std::to_string(c.blocks) +
                           ", \"events\": 6, \"cut\": " + (c.blocks == 4 ? "false" : "true") + "}\n");
    EXPECT_FALSE(fs::exists(journal)) << "the journal goes once the EDF+ reads back";

    const testing::EdfRead r = testing::ReadEdf(edf.string());
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.fileType, EDFLIB_FILETYPE_EDFPLUS);
    EXPECT_EQ(r.records, c.blocks);
    EXPECT_EQ(r.recordSeconds, 1.0);
    EXPECT_EQ(r.patient, "Mario Rossi");
    EXPECT_EQ(r.equipment, "2canali-128Hz");
    EXPECT_EQ(r.recordingAdditional, "MARIO.FED");
    EXPECT_EQ(std::vector<int>({r.year, r.month, r.day, r.hour, r.minute, r.second}),
              std::vector<int>({2026, 12, 16, 2, 31, 5}));
    ASSERT_EQ(r.series.size(), 4u);
    EXPECT_EQ(r.series[0].label, "C1");
    EXPECT_EQ(r.series[1].label, "C2");
    EXPECT_EQ(r.series[0].unit, "uV");
    EXPECT_EQ(r.series[2].label, "Feedback");
    EXPECT_EQ(r.series[3].label, "Reward");
    for (int b = 0; b < c.blocks; ++b) {
      const std::vector<uint8_t> s = Samples(b);
      for (int i = 0; i < kSamples; ++i) {
        // A stored byte comes back less 128: 0 reads as -128 and 255 as 127.
        ASSERT_DOUBLE_EQ(r.series[0].physical[b * kSamples + i], s[i] - 128.0) << b << " " << i;
        ASSERT_DOUBLE_EQ(r.series[1].physical[b * kSamples + i], s[kSamples + i] - 128.0) << b << " " << i;
      }
    }
    // These repeat what WriteJournal gives to AddBlock. The fourth pair is read only in the uncut
    // case.
    const std::vector<double> feedback{12.34, 0.01, 655.35, 1}, reward{1, 0, 1, 1};
    for (int b = 0; b < c.blocks; ++b) {
      // Half of a 0.01 step is the most that rounding to the digital scale can move a value.
      EXPECT_NEAR(r.series[2].physical[b], feedback[b], 0.005) << b;
      EXPECT_EQ(r.series[3].physical[b], reward[b]) << b;
    }
    const std::vector<std::pair<double, std::string>> expected{
        {0, "Recording on"}, {0, "Page 1"}, {0, "Protocol: alpha"}, {0, "Threshold: 3"},
        {1, "Note: " + kLongNote}, {2, "Threshold: 4"}};
    std::vector<std::pair<double, std::string>> got;
    for (const auto& a : r.annotations) got.push_back({a.onsetSeconds, a.text});
    EXPECT_EQ(got, expected);
    // The next case makes an EDF+ of the same name, so this one must not be there to pass for it.
    fs::remove(edf);
  }
}

TEST_F(RawRecoverTest, AJournalARunningSessionHoldsIsLeftAlone) {
  const fs::path journal = dir_ / "NOTTE.CYB.20261216-230000.edf.part";
  RawJournalWriter w;
  ASSERT_TRUE(w.Create(journal, Header()));
  // The writer stays open on purpose while the tool runs; closing it earlier would turn this into
  // an ordinary recovery.
  ASSERT_TRUE(w.AddBlock(Samples(0).data(), {1, 0}));
  const testing::ToolRun run = Tool("recover " + journal.string());
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("in use"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(journal));
  EXPECT_FALSE(fs::exists(dir_ / "NOTTE.CYB.20261216-230000.edf"));
  // Once its writer has let it go, the same journal is recovered.
  w.Close();
  EXPECT_EQ(Tool("recover " + journal.string()).status, 0);
  EXPECT_TRUE(fs::exists(dir_ / "NOTTE.CYB.20261216-230000.edf"));
}

TEST_F(RawRecoverTest, SomethingElseThanAJournalIsRefusedAndKept) {
  const std::string notJournal = Write("VECCHIO.FED.20261216-010000.edf.part", "not a journal at all");
  const testing::ToolRun run = Tool("recover " + notJournal);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.err.find("not a raw EEG journal"), std::string::npos) << run.err;
  EXPECT_TRUE(fs::exists(notJournal));
  EXPECT_FALSE(fs::exists(Path("VECCHIO.FED.20261216-010000.edf")));
}

// Links planted beside a journal in a shared data folder, at the names a conversion
// once wrote through: the file they name is left as it was, the EDF+ is a file of its own.
TEST_F(RawRecoverTest, ALinkPlantedBesideTheJournalIsNeverWrittenThrough) {
  const fs::path outside = dir_ / "outside" / "precious.txt";
  fs::create_directories(outside.parent_path());
  std::ofstream(outside) << "not to be overwritten";
  const fs::path journal = WriteJournal(std::string::npos);
  const fs::path edf = dir_ / "MARIO.FED.20261216-023105.edf";
  fs::create_symlink(outside, fs::path(edf.string() + ".tmp"));
  ASSERT_EQ(Tool("recover " + journal.string()).status, 0);
  EXPECT_EQ(Read(outside.string()), "not to be overwritten");
  EXPECT_FALSE(fs::is_symlink(edf));
  EXPECT_EQ(testing::ReadEdf(edf.string()).records, 4);
}

// A journal of another user in a shared data folder waits for that user's window.
TEST_F(RawRecoverTest, TheWindowsRecoverOnlyTheirOwnUsersJournals) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a journal to another user needs root";
  const fs::path theirs = WriteJournal(std::string::npos);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  RawJournalWriter w;
  const fs::path mine = dir_ / "MIO.FED.20261216-050000.edf.part";
  ASSERT_TRUE(w.Create(mine, Header()));
  ASSERT_TRUE(w.AddBlock(Samples(0).data(), {1, 0}));
  w.Close();
  EXPECT_TRUE(RecoverRawJournals(dir_, ".FED").empty());
  EXPECT_TRUE(fs::exists(theirs));
  EXPECT_FALSE(fs::exists(dir_ / "MARIO.FED.20261216-023105.edf"));
  EXPECT_FALSE(fs::exists(mine));
  EXPECT_TRUE(fs::exists(dir_ / "MIO.FED.20261216-050000.edf"));
}

}  // namespace
}  // namespace velqor
#else
#include <gtest/gtest.h>

// EDFlib, the reader the recovered EDF files are read back with, is not built for Windows.
TEST(RawRecoverTest, ReadBackWithEdflib) { GTEST_SKIP() << "EDFlib, the reader the recovered EDF files are read back with, is not built for Windows"; }
#endif
