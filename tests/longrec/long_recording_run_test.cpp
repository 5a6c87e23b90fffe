#include "longrec/long_recording_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <unistd.h>

#ifndef _WIN32
#include "file_size_limit.h"
#endif

#include "longrec/cyb_file.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A page is 300 ticks of two seconds: the 300th fills it, and the time shown counts the
// run's ticks, not the page's.
TEST(LongRecordingRun, ThePageRestartsAfterThreeHundredTicks) {
  LongRecordingRun run;
  run.Begin();
  run.RestartPage();
  for (int k = 1; k < 300; ++k) ASSERT_FALSE(run.Tick()) << k;
  EXPECT_EQ(run.PageTick(), 299);
  EXPECT_EQ(run.Minutes(), 9);
  EXPECT_EQ(run.Seconds(), 58);
  EXPECT_TRUE(run.Tick());
  EXPECT_EQ(run.Minutes(), 10);
  EXPECT_EQ(run.Seconds(), 0);

  run.RestartPage();
  EXPECT_EQ(run.PageTick(), 0);
  EXPECT_EQ(run.Minutes(), 0) << "zero until the next tick";
  EXPECT_FALSE(run.Tick());
  EXPECT_EQ(run.Ticks(), 301);
  EXPECT_EQ(run.PageTick(), 1);
  EXPECT_EQ(run.Minutes(), 10);
  EXPECT_EQ(run.Seconds(), 2);

  run.Begin();  // a new run counts from zero
  EXPECT_EQ(run.Ticks(), 0);
  EXPECT_EQ(run.PageTick(), 0);
}

// The raw EEG's pages follow the run's recorded ticks, whatever pages the window
// restarted meanwhile: page 1 at the first, page 2 at the 301st.
TEST(LongRecordingRun, TheRawPagesFollowTheRecordedTicks) {
  LongRecordingRun run;
  run.Begin();
  std::vector<std::pair<int, int>> starts;  // recorded tick, raw page
  for (int k = 1; k <= 601; ++k)
    if (const int page = run.RawRecordedTick(); page != 0) starts.push_back({k, page});
  EXPECT_EQ(starts, (std::vector<std::pair<int, int>>{{1, 1}, {301, 2}, {601, 3}}));
  run.Begin();
  EXPECT_EQ(run.RawRecordedTick(), 1);
}

class LongRecordingRunFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("velqor-longrun-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  // Record `k`: trend column 1 holds k, and the record is written at the page tick.
  void Record(LongRecordingRun& run, const fs::path& file, int k) {
    ASSERT_FALSE(run.Tick());
    stores_->TrendTable[run.PageTick()][1] = FixedDecimal(k);
    run.QueueRecord(file, *stores_);
  }
  fs::path dir_;
  std::unique_ptr<LongRecordingStores> stores_ = std::make_unique<LongRecordingStores>();
};

// The note typed goes with the next record only; the records read back in order.
TEST_F(LongRecordingRunFile, ANoteGoesWithTheNextRecordOnly) {
  const fs::path file = dir_ / "NOTE.CYB";
  ASSERT_TRUE(AppendToFile(file, CybHeaderText("Mario", "02/01/2027")));
  LongRecordingRun run;
  run.Begin();
  run.RestartPage();
  run.TypeNote("occhi chiusi");
  Record(run, file, 1);
  EXPECT_EQ(run.Note(), kNoNote);
  Record(run, file, 2);
  EXPECT_FALSE(run.WriteRecords());
  EXPECT_EQ(run.TakeWrittenFile(), file);
  EXPECT_EQ(run.TakeWrittenFile(), fs::path()) << "taken once";

  auto page = std::make_unique<CybPage>();
  ASSERT_TRUE(LoadFilePage(ReadAll(file), 1, *page).loaded);
  ASSERT_EQ(page->records, 2);
  EXPECT_EQ(page->trend[1][1], FixedDecimal(1));
  EXPECT_EQ(page->trend[2][1], FixedDecimal(2));
  ASSERT_EQ(page->notes.size(), 1u);
  EXPECT_EQ(page->notes[0].text, "occhi chiusi");
  EXPECT_EQ(page->notes[0].record, 1);
}

// A full disk loses no record: the records wait, the refusal is told once however many
// ticks try again, and once there is room they reach the file, in order, in one append.
TEST_F(LongRecordingRunFile, RecordsAFullDiskRefusedReachTheFileOnceThereIsRoom) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows has no file size limit to fill a disk with";
#else
  const fs::path file = dir_ / "PIENO.CYB";
  const std::string header = CybHeaderText("Mario", "02/01/2027");
  ASSERT_TRUE(AppendToFile(file, header));
  LongRecordingRun run;
  run.Begin();
  run.RestartPage();
  {
    testing::FileSizeLimit limit(header.size() + 100);  // less than one record
    std::vector<bool> told;
    for (int k = 1; k <= 3; ++k) {
      Record(run, file, k);
      const auto failure = run.WriteRecords();
      ASSERT_TRUE(failure) << k;
      EXPECT_EQ(failure->file, file);
      EXPECT_EQ(failure->items, 1) << "one run's records are one append";
      EXPECT_EQ(failure->units, k);
      EXPECT_FALSE(failure->error.empty());
      told.push_back(run.FirstRefusal());
    }
    EXPECT_EQ(told, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(ReadAll(file), header) << "the file stays as it was";
    EXPECT_EQ(run.TakeWrittenFile(), fs::path());
  }
  Record(run, file, 4);
  EXPECT_FALSE(run.WriteRecords());
  EXPECT_FALSE(run.HasUnwrittenRecords());
  EXPECT_EQ(run.TakeWrittenFile(), file);
  EXPECT_TRUE(run.FirstRefusal()) << "a write went through: the next refusal is told again";

  auto page = std::make_unique<CybPage>();
  ASSERT_TRUE(LoadFilePage(ReadAll(file), 1, *page).loaded);
  ASSERT_EQ(page->records, 4);
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(page->trend[k][1], FixedDecimal(k)) << k;
#endif
}

}  // namespace
}  // namespace velqor
