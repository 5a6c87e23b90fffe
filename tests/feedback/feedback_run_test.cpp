#include "feedback/feedback_run.h"

#include <gtest/gtest.h>

#include "test_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace velqor {
namespace {
namespace fs = std::filesystem;

// A session is three pages of 600 blocks: the 600th block ends its page instead of a
// read, and the third page's end ends the session.
TEST(FeedbackRun, ThreePagesOfSixHundredBlocksMakeASession) {
  FeedbackRun run;
  run.BeginSession();
  std::vector<int> pageEnds;  // the block after which each page ended
  for (int page = 1; page <= 3; ++page) {
    run.StartPage();
    EXPECT_EQ(run.PageNumber(), page);
    for (;;) {
      const int t = run.CountBlock();
      run.BlockDone(t);
      if (FeedbackRun::EndsPage(t)) {
        pageEnds.push_back(t);
        break;
      }
    }
    EXPECT_EQ(run.EndPage(), page == 3) << page;
    EXPECT_EQ(run.BlockCounter(), 600);
  }
  EXPECT_EQ(pageEnds, (std::vector<int>{600, 600, 600}));
  EXPECT_TRUE(run.SessionComplete());
  EXPECT_EQ(run.PageNumber(), 4);
  run.BeginSession();  // Start again
  EXPECT_FALSE(run.SessionComplete());
  EXPECT_EQ(run.PageNumber(), 1);
}

// A stop inside a block (the instrument silent) keeps the blocks analysed to the end.
TEST(FeedbackRun, AStopInsideABlockKeepsTheBlocksDone) {
  FeedbackRun run;
  run.BeginSession();
  run.StartPage();
  for (int k = 1; k <= 7; ++k) run.BlockDone(run.CountBlock());
  EXPECT_EQ(run.CountBlock(), 8);
  run.KeepBlocksDone();
  EXPECT_EQ(run.BlockCounter(), 7);
}

// Notes stand at the block in progress, 100 a page; a text without a note begun is
// refused, and a new page has none.
TEST(FeedbackRun, NotesOfAPage) {
  FeedbackRun run;
  run.BeginSession();
  run.StartPage();
  EXPECT_FALSE(run.EndNote("nessuna"));
  for (int k = 1; k <= 37; ++k) run.CountBlock();
  ASSERT_TRUE(run.BeginNote());
  EXPECT_TRUE(run.EndNote("occhi chiusi"));
  ASSERT_EQ(run.Notes().size(), 1u);
  EXPECT_EQ(run.Notes()[0].position, 37);
  EXPECT_EQ(run.Notes()[0].text, "occhi chiusi");
  for (int k = 2; k <= 100; ++k) ASSERT_TRUE(run.BeginNote()) << k;
  EXPECT_FALSE(run.BeginNote()) << "the page holds 100 notes";
  run.StartPage();
  EXPECT_TRUE(run.Notes().empty());
}

class FeedbackRunFile : public testing::TestFolderTest {
 protected:
  // A page of `values`, one a block, as the analysis would have left them.
  static void Blocks(FeedbackRun& run, const std::vector<float>& values) {
    run.StartPage();
    for (float v : values) {
      const int t = run.CountBlock();
      run.Protocol().FeedbackValues[t] = v;
      run.BlockDone(t);
    }
  }
};

// Pages the disk refuses (here the data folder is gone) wait in memory, each queued
// once, and reach the file in order once there is room again, as the reader finds them.
TEST_F(FeedbackRunFile, RefusedPagesWaitAndAreWrittenInOrderOnceThereIsRoom) {
  const fs::path file = dir_ / "SEDUTA.FED";
  FeedbackSettings settings;
  settings.LowerFrequency = 9;
  settings.UpperFrequency = 11;
  settings.Threshold = 4;
  FeedbackRun run;
  run.BeginSession();
  Blocks(run, {1.5f, 2.25f, 3});
  run.Analysis().MeanSpectrum[1][1] = 1.27f;
  ASSERT_TRUE(run.QueuePage(file, "Mario", settings));
  EXPECT_FALSE(run.QueuePage(file, "Mario", settings)) << "a page is queued once";
  std::vector<fs::path> written;
  const auto tell = [&](const fs::path& f) { written.push_back(f); };
  auto failure = run.WritePages(tell);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->items, 1);
  EXPECT_EQ(failure->units, 3);

  settings.Threshold = 5;
  Blocks(run, {7, 8});
  ASSERT_TRUE(run.BeginNote());
  ASSERT_TRUE(run.EndNote("fine"));
  ASSERT_TRUE(run.QueuePage(file, "Mario", settings));
  failure = run.WritePages(tell);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->items, 2);
  EXPECT_EQ(failure->units, 5);
  EXPECT_EQ(run.UnwrittenPages(), 2);
  EXPECT_TRUE(written.empty());

  fs::create_directories(dir_);
  EXPECT_FALSE(run.WritePages(tell));
  EXPECT_EQ(run.UnwrittenPages(), 0);
  EXPECT_EQ(written, (std::vector<fs::path>{file, file}));

  const std::string content = ReadAll(file);
  const FedPageCount count = CountFedPages(content);
  EXPECT_FALSE(count.damaged);
  EXPECT_EQ(count.blocks, (std::vector<int>{3, 2}));
  FedPage first, second;
  ASSERT_TRUE(LoadFedPage(content, 1, first));
  ASSERT_TRUE(LoadFedPage(content, 2, second));
  EXPECT_EQ(first.subject, "Mario");
  EXPECT_EQ(first.f1, 9);
  EXPECT_EQ(first.f2, 11);
  EXPECT_EQ(first.threshold, 4);
  EXPECT_EQ(first.feedbackValues, (std::vector<float>{0, 1.5f, 2.25f, 3}));
  EXPECT_FLOAT_EQ(first.meanSpectrum[1][1], 1.2f) << "cut to one decimal";
  ASSERT_EQ(first.notes.size(), 1u) << "a page without notes gets the default one";
  EXPECT_EQ(first.notes[0].position, 2);
  EXPECT_EQ(second.threshold, 5);
  EXPECT_EQ(second.feedbackValues, (std::vector<float>{0, 7, 8}));
  ASSERT_EQ(second.notes.size(), 1u);
  EXPECT_EQ(second.notes[0].position, 2);
  EXPECT_EQ(second.notes[0].text, "fine");
}

}  // namespace
}  // namespace velqor
