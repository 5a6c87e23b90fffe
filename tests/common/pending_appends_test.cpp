#include "common/pending_appends.h"

#include <gtest/gtest.h>

#include "test_folder.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace velqor {
namespace {
namespace fs = std::filesystem;

using PendingAppendsTest = testing::TestFolderTest;

// The data folder gone: nothing is lost and nothing half written; the items wait in
// order and reach their files, oldest first, once it is back.
TEST_F(PendingAppendsTest, RefusedItemsWaitInOrderAndAreWrittenOnceThereIsRoom) {
  PendingAppends pending;
  const fs::path a = dir_ / "A.FED", b = dir_ / "B.FED";
  pending.Add(a, "page 1\r\n", 600);
  pending.Add(b, "page 2\r\n", 17);
  pending.Add(a, "page 3\r\n", 600);
  std::vector<fs::path> written;
  const auto tell = [&](const fs::path& file) { written.push_back(file); };

  const auto failure = pending.WriteOut(tell);
  ASSERT_TRUE(failure);
  EXPECT_EQ(failure->file, a);
  EXPECT_EQ(failure->items, 3);
  EXPECT_EQ(failure->units, 1217);
  EXPECT_FALSE(failure->error.empty());
  EXPECT_TRUE(written.empty());
  EXPECT_FALSE(fs::exists(a));

  fs::create_directories(dir_);
  EXPECT_FALSE(pending.WriteOut(tell));
  EXPECT_TRUE(pending.Empty());
  EXPECT_EQ(written, (std::vector<fs::path>{a, b, a}));
  EXPECT_EQ(ReadAll(a), "page 1\r\npage 3\r\n");
  EXPECT_EQ(ReadAll(b), "page 2\r\n");
  EXPECT_FALSE(pending.WriteOut(tell)) << "nothing is written twice";
  EXPECT_EQ(ReadAll(a), "page 1\r\npage 3\r\n");
}

// Records of one file join the item before them; another file begins a new item.
TEST_F(PendingAppendsTest, ExtendJoinsRecordsOfTheSameFile) {
  PendingAppends pending;
  const fs::path a = dir_ / "A.CYB", b = dir_ / "B.CYB";
  for (const fs::path* file : {&a, &a, &b, &b, &a}) pending.Extend(*file, "r", 1);
  EXPECT_EQ(pending.Items(), 3);
  EXPECT_EQ(pending.Units(), 5);
  fs::create_directories(dir_);
  int appends = 0;
  EXPECT_FALSE(pending.WriteOut([&](const fs::path&) { ++appends; }));
  EXPECT_EQ(appends, 3);
  EXPECT_EQ(ReadAll(a), "rrr");
  EXPECT_EQ(ReadAll(b), "rr");
}

// The text appended is made as each item is written, from the file as it is then.
TEST_F(PendingAppendsTest, TheAppendFormSeesTheFileAsItIsWhenWritten) {
  fs::create_directories(dir_);
  const fs::path a = dir_ / "A.FED";
  PendingAppends pending([](const fs::path& file, const std::string& text) {
    std::error_code ec;
    const auto size = fs::exists(file, ec) ? fs::file_size(file) : 0;
    return "[" + std::to_string(size) + "]" + text;
  });
  pending.Add(a, "p1", 1);
  pending.Add(a, "p2", 1);
  EXPECT_FALSE(pending.WriteOut());
  EXPECT_EQ(ReadAll(a), "[0]p1[5]p2");
}

// Whoever is told of a write may write the queue itself (a program's end while a box
// about a refusal is open): each item still reaches its file once.
TEST_F(PendingAppendsTest, AWriteFromInsideTheTellingWritesEachItemOnce) {
  fs::create_directories(dir_);
  const fs::path a = dir_ / "A.FED";
  PendingAppends pending;
  pending.Add(a, "a", 1);
  pending.Add(a, "b", 1);
  pending.Add(a, "c", 1);
  bool inner = false;
  EXPECT_FALSE(pending.WriteOut([&](const fs::path&) {
    if (inner) return;
    inner = true;
    EXPECT_FALSE(pending.WriteOut());
  }));
  EXPECT_TRUE(pending.Empty());
  EXPECT_EQ(ReadAll(a), "abc");
}

}  // namespace
}  // namespace velqor
