/*
 * Exercises the platform layer against the real file system, clock and Qt event queue: choosing
 * and first filling the data root, checking typed file names, scaled waiting, and scripted answers
 * to dialogs. The root tests work in a temporary tree that they build and delete themselves. The
 * waiting tests post single-shot timers, which fire only if the wait under test processes Qt
 * events.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/root_folder.h"
#include "platform/scripted_dialogs.h"
#include "platform/time_scale.h"

namespace velqor {
namespace {

TEST(RootFolder, ChosenWithRootOrDefault) {
  // Writable arrays, because argv elements are char* and string literals cannot bind to that.
  char prog[] = "velqor", flag[] = "--root", dir[] = "/tmp/x", eq[] = "--root=/tmp/y";
  char* a1[] = {prog, flag, dir};
  EXPECT_EQ(RootFolder::FromArguments(3, a1).Root(), "/tmp/x");
  char* a2[] = {prog, eq};
  EXPECT_EQ(RootFolder::FromArguments(2, a2).DataFile("A.EGS"), "/tmp/y/DATAFILE/A.EGS");
  char* a3[] = {prog};
  EXPECT_EQ(RootFolder::FromArguments(1, a3).Root().filename(), "VELQOR");
}

TEST(RootFolder, TypedNamesAreNamesNeverPaths) {
  for (const char* good : {"Rossi", "prova 1.EGS", "a.b"}) EXPECT_TRUE(IsPlainFileName(good)) << good;
  for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "C:x", "x..y", "tab\there", "a?b", "a*b", "a\"b", "a|b"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
}

// CPU time of this process in seconds.
double CpuSeconds() { return double(std::clock()) / CLOCKS_PER_SEC; }

TEST(RootFolder, FirstStartMakesTheRootFromTheSharedFolder) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's tree.
  const fs::path dir = fs::temp_directory_path() / ("velqor-root-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  const fs::path shared = dir / "share" / "velquor";
  fs::create_directories(shared / "IMAGES");
  std::ofstream(shared / "Factors.val") << "1\r\n";
  std::ofstream(shared / "IMAGES" / "IMG-00.JPG") << "jpeg";

  const RootFolder fresh(dir / "home" / "VELQOR");
  ASSERT_TRUE(fresh.MakeFromSharedFolder(shared));
  EXPECT_TRUE(fs::exists(fresh.FactorsFile()));
  EXPECT_TRUE(fs::exists(fresh.Root() / "IMAGES" / "IMG-00.JPG"));
  // The sibling "VELQOR.making" must not remain once the root is in place.
  EXPECT_FALSE(fs::exists(dir / "home" / "VELQOR.making"));
  ASSERT_TRUE(fresh.EnsureFolders());

  // A root that exists is the user's: left as it is.
  fs::remove(fresh.FactorsFile());
  // Success here means nothing needed doing; the deleted factors file staying absent proves that
  // no copy was made.
  EXPECT_TRUE(fresh.MakeFromSharedFolder(shared));
  EXPECT_FALSE(fs::exists(fresh.FactorsFile()));
  // No shared folder (a suite run from its build): nothing is made.
  const RootFolder other(dir / "other" / "VELQOR");
  EXPECT_TRUE(other.MakeFromSharedFolder(dir / "nowhere"));
  EXPECT_FALSE(fs::exists(other.Root()));
  fs::remove_all(dir);
}

TEST(TimeScale, WaitServesEventsAndDoesNotSpin) {
  TimeScale time(1.0);
  bool served = false;
  QTimer::singleShot(10, [&] { served = true; });
  const double cpu0 = CpuSeconds();
  const double t0 = time.Now();
  time.Wait(0.3);
  EXPECT_TRUE(served);
  EXPECT_GE(time.Now() - t0, 0.29);
  // A busy loop would burn about 0.3 s of CPU during this wait, well over the 0.1 s bound.
  EXPECT_LT(CpuSeconds() - cpu0, 0.1) << "a wait must sleep, not spin";
}

TEST(TimeScale, WaitUntilEndsOnWakeOrTimeLimitInSuiteSeconds) {
  TimeScale time(0.01);  // one suite second is 10 ms
  // 2000 suite ms * 0.01 = 20 real ms.
  EXPECT_EQ(time.ScaledMs(2000), 20);
  bool flag = false;
  // Qt timers run in real time, so 5 ms is 0.5 suite seconds, far below the limit of 100 (1 real
  // second).
  QTimer::singleShot(5, [&] {
    flag = true;
    time.Wake();
  });
  const double t0 = time.Now();
  EXPECT_TRUE(time.WaitUntil([&] { return flag; }, 100.0));
  EXPECT_LT(time.Now() - t0, 50.0);

  const double t1 = time.Now();
  // The condition never holds, so the limit ends the wait: 3 suite seconds, about 30 real ms.
  EXPECT_FALSE(time.WaitUntil([] { return false; }, 3.0));
  EXPECT_GE(time.Now() - t1, 2.9);
}

TEST(ScriptedDialogs, AnswersInOrderAndLogsEveryBox) {
  ScriptedDialogs d;
  d.QueueMessageAnswer(MsgResult::Cancel);
  EXPECT_EQ(d.Message(nullptr, "a\rb", MsgButtons::OkCancel, MsgIcon::None, "Error!"), MsgResult::Cancel);
  // With the queue used up, this box falls back to Ok; an unscripted input box gives an empty
  // string.
  EXPECT_EQ(d.Message(nullptr, "c", MsgButtons::OkCancel, MsgIcon::None, QString()), MsgResult::Ok);
  d.QueueInputAnswer("70");
  EXPECT_EQ(d.Input(nullptr, "p", "Artefacts", {}, {}), "70");
  EXPECT_EQ(d.Input(nullptr, "p", "Artefacts", {}, {}), "");
  // Two messages and two inputs share one log; ASSERT stops the test before the indexing below if
  // entries are lacking.
  ASSERT_EQ(d.Shown().size(), 4u);
  EXPECT_EQ(d.Shown()[0].title, "Error!");
  EXPECT_EQ(d.Shown()[1].title, kProgramTitle);
  EXPECT_EQ(d.MessageTexts(), QStringList({"a\rb", "c"}));
}

}  // namespace
}  // namespace velqor
