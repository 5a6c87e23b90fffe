// A raw EEG journal under an accented name, on every platform: a second writer or a
// recovery cannot take it while its run writes it, it stays readable meanwhile, and
// recover and bids read and write it by its own name.
#include <filesystem>

#include "edf/raw_journal.h"
#include "tool_run.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

// The first test holds a journal open in this process and tries to take it by a lock, by a second
// writer and by a plain read. The second leaves a finished journal for the tool to recover, then
// builds a dataset from the folder holding the resulting EDF.
constexpr int kSamples = 128;
// C3 A0 is the UTF-8 form of an accented a. Paths go through u8path because Windows would
// otherwise read the bytes in its own code page.
const std::string kJournal = "citt\xC3\xA0.FED.20261216-023105.edf.part";

RawJournalHeader Header() {
  RawJournalHeader h;
  h.samplesPerBlock = kSamples;
  h.year = 2026, h.month = 12, h.day = 16, h.hour = 2, h.minute = 31, h.second = 5;
  h.subject = "Mario Rossi";
  h.equipment = "2canali-128Hz";
  h.sessionFile = "citt\xC3\xA0.FED";
  // One value is declared here, so every AddBlock call passes one number.
  h.values = {{"Feedback", "uV", 0.0, 655.35, -32768, 32767}};
  return h;
}

using RawJournalNames = testing::ToolFolderTest;

TEST_F(RawJournalNames, AJournalBeingWrittenIsNobodyElsesAndStaysReadable) {
  const fs::path journal = fs::u8path(Path(kJournal));
  const std::vector<uint8_t> samples(2 * kSamples, 0x80);
  RawJournalWriter w;
  ASSERT_TRUE(w.Create(journal, Header()));
  ASSERT_TRUE(w.AddBlock(samples.data(), {1.5}));
  EXPECT_FALSE(RawJournalLock(journal).Held()) << "a recovery leaves it alone";
  RawJournalWriter second;
  EXPECT_FALSE(second.Create(journal, Header())) << "a second run cannot take it";
  // The writer is still open, so the block must be readable before Close.
  RawJournal read;
  ASSERT_TRUE(ReadRawJournal(journal, read)) << "its bytes are not locked away";
  EXPECT_EQ(read.blocks.size(), 1u);
  w.Close();
  {
    // The braces bound the first lock's life: a second attempt fails inside them and succeeds
    // after them.
    const RawJournalLock first(journal);
    EXPECT_TRUE(first.Held()) << "let go by its writer";
    EXPECT_FALSE(RawJournalLock(journal).Held());
  }
  EXPECT_TRUE(RawJournalLock(journal).Held()) << "let go with its holder";
}

TEST_F(RawJournalNames, RecoverAndBidsTakeTheAccentedNames) {
  const std::vector<uint8_t> samples(2 * kSamples, 0x80);
  {
    // The writer must be gone before the tool runs, since recover refuses a journal still in use;
    // leaving this scope ends it.
    RawJournalWriter w;
    ASSERT_TRUE(w.Create(fs::u8path(Path(kJournal)), Header()));
    for (int b = 0; b < 3; ++b) ASSERT_TRUE(w.AddBlock(samples.data(), {1.5}));
  }
  const testing::ToolRun recovered = Tool("recover " + Path(kJournal));
  ASSERT_EQ(recovered.status, 0) << recovered.err;
  const std::string edf = "citt\xC3\xA0.FED.20261216-023105.edf";
  EXPECT_TRUE(fs::exists(fs::u8path(Path(edf))));
  EXPECT_FALSE(fs::exists(fs::u8path(Path(kJournal))));

  const testing::ToolRun bids = Tool("bids " + Path("dataset") + " " + dir_.u8string());
  ASSERT_EQ(bids.status, 0) << bids.err;
  EXPECT_TRUE(fs::is_directory(fs::u8path(Path("dataset"))));
  EXPECT_TRUE(fs::exists(fs::u8path(Path(edf)))) << "the input stays";
}

}  // namespace
}  // namespace velqor
