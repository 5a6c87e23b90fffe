// Which temporary file a recording run takes, with other suites on the same root: in
// this process a second QLockFile stands for another suite; a lock file naming a forked
// process stands for a suite that is running, or that was killed.
#include "eeg_window/temp_recording_slot.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "eeg_window/egs_recovery.h"
#include "recording_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

fs::path LockPath(const fs::path& temp) { return fs::path(temp.string() + ".lock"); }

// A process that waits until it is killed.
pid_t ForkSleeper() {
  // The child gets 0 and stays in the loop, so it never returns into the test code. The parent
  // gets the child's pid.
  const pid_t pid = fork();
  if (pid == 0)
    for (;;) pause();
  return pid;
}

// A killed child keeps its pid as a zombie until waitpid collects it, and until then would still
// look like an existing process.
void Kill(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// The lock file a suite with this pid leaves beside `temp`, an hour old: QLockFile's own
// contents with the pid replaced.
void WriteLockOf(pid_t pid, const fs::path& temp) {
  const fs::path probe = temp.parent_path() / "probe.lock";
  std::string content;
  {
    // A real lock is taken to get the true format. It is read inside this scope because the
    // destructor releases the lock and removes the file.
    QLockFile lock(QString::fromStdString(probe.string()));
    ASSERT_TRUE(lock.tryLock(0));
    ASSERT_TRUE(ReadWholeFile(probe, content));
  }
  ASSERT_EQ(content.substr(0, content.find('\n')), std::to_string(getpid())) << "QLockFile names its pid first";
  // Only the first line is exchanged; what follows stays as QLockFile wrote it for this process.
  content = std::to_string(pid) + content.substr(content.find('\n'));
  ASSERT_TRUE(WriteFileReplacing(LockPath(temp), content));
  // The age shows that a lock of a living process still counts after an hour, as the LivingSuite
  // cases expect.
  fs::last_write_time(LockPath(temp), fs::file_time_type::clock::now() - std::chrono::hours(1));
}

// Each test gets one process that runs until TearDown and one that is already dead and collected,
// so their pids name a living and a vanished holder.
class TempRecordingSlotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    living_ = ForkSleeper();
    killed_ = ForkSleeper();
    Kill(killed_);
  }
  void TearDown() override { Kill(living_); }

  fs::path Temp(int n) const { return folder_ / TempRecordingName(n); }

  QTemporaryDir dir_;
  // Initialised from the member above, so the order of the two declarations matters.
  const fs::path folder_ = dir_.path().toStdString();
  pid_t living_ = 0, killed_ = 0;
};

TEST_F(TempRecordingSlotTest, ARunTakesTheFirstFileNoLivingProgramHoldsAndNoCutRunWaitsIn) {
  // Age decides only for an empty lock file, which names no process: a new one may be in the
  // middle of being written, an old one is abandoned. With a pid inside, what counts is whether
  // that process lives.
  enum class Lock { None, HeldHere, LivingSuite, KilledSuite, EmptyNew, EmptyOld };
  enum class Content { None, CutRun, Declined };
  struct File {
    Lock lock;
    Content content;
  };
  struct Case {
    const char* what;
    std::vector<File> files;  // Tempor1.XXX, Tempor2.XXX...
    int taken;
  };
  // A file is passed over if a living holder has it or a cut run waits in it. With Tempor1.XXX
  // held here and Tempor2.XXX held by a living suite, the run takes number 3. A declined run no
  // longer blocks its file.
  const Case cases[] = {
      {"an empty data folder", {}, 1},
      {"another holder in this process", {{Lock::HeldHere, Content::None}}, 2},
      {"another suite, its lock an hour old", {{Lock::LivingSuite, Content::None}}, 2},
      {"two suites recording", {{Lock::HeldHere, Content::None}, {Lock::LivingSuite, Content::None}}, 3},
      {"a killed suite's lock, nothing kept", {{Lock::KilledSuite, Content::None}}, 1},
      {"a killed suite's run, not offered yet", {{Lock::KilledSuite, Content::CutRun}}, 2},
      {"a lock file a suite is writing right now", {{Lock::EmptyNew, Content::None}}, 2},
      {"a lock file left empty by a power cut", {{Lock::EmptyOld, Content::None}}, 1},
      {"a cut run the user declined", {{Lock::KilledSuite, Content::Declined}}, 1},
      {"a declined run, then a cut one", {{Lock::None, Content::Declined}, {Lock::None, Content::CutRun}}, 1},
  };
  const auto blocks = testing::SyntheticBlocks(1, 256);
  for (const Case& c : cases) {
    for (const fs::directory_entry& e : fs::directory_iterator(folder_)) fs::remove(e.path());
    // These locks must last until the slot has been checked; they are released at the end of each
    // case, before the folder is emptied for the next.
    std::vector<std::unique_ptr<QLockFile>> heldHere;
    for (size_t i = 0; i < c.files.size(); ++i) {
      const fs::path temp = Temp(static_cast<int>(i) + 1);
      const File& f = c.files[i];
      if (f.content != Content::None) {
        // A header and one block make a cut run. The declined one is the same file with only its
        // state changed.
        ASSERT_TRUE(CreateTempRun(temp, "prova", "Rossi", "14/12/2026"));
        ASSERT_TRUE(AppendBlockToTemp(temp, blocks[0]));
        if (f.content == Content::Declined) {
          ASSERT_TRUE(SetTempRunState(temp, TempRunState::Declined));
        }
      }
      if (f.lock == Lock::HeldHere) {
        heldHere.push_back(std::make_unique<QLockFile>(QString::fromStdString(LockPath(temp).string())));
        ASSERT_TRUE(heldHere.back()->tryLock(0));
      }
      if (f.lock == Lock::LivingSuite) WriteLockOf(living_, temp);
      if (f.lock == Lock::KilledSuite) WriteLockOf(killed_, temp);
      if (f.lock == Lock::EmptyNew || f.lock == Lock::EmptyOld) std::ofstream(LockPath(temp)).flush();
      if (f.lock == Lock::EmptyOld)
        fs::last_write_time(LockPath(temp), fs::file_time_type::clock::now() - std::chrono::hours(1));
    }
    std::string error;
    auto slot = TempRecordingSlot::Take(folder_, error);
    ASSERT_TRUE(slot) << c.what << ": " << error;
    EXPECT_EQ(slot->Path(), Temp(c.taken)) << c.what;
    // Even this process cannot take the file a second time while the slot exists.
    EXPECT_FALSE(TempRecordingSlot::Hold(Temp(c.taken))) << c.what << ": held until released";
    slot.reset();
    EXPECT_FALSE(fs::exists(LockPath(Temp(c.taken)))) << c.what << ": released with the slot";
  }
}

TEST_F(TempRecordingSlotTest, TheFilesAreListedInTheOrderOfTheirNumbers) {
  // Sorted as text, Tempor10 would come before Tempor2. The names with no number, a leading zero,
  // a letter, a small initial, another extension or something after .XXX must all be left out.
  for (const char* name : {"Tempor10.XXX", "Tempor2.XXX", "Tempor1.XXX", "Tempor1.XXX.run", "Tempor1.XXX.lock",
                           "Tempor.XXX", "Tempor02.XXX", "TemporX.XXX", "Tempor3.EGS", "tempor4.XXX"})
    std::ofstream(folder_ / name) << "x";
  EXPECT_EQ(TempRecordingFiles(folder_), (std::vector<fs::path>{Temp(1), Temp(2), Temp(10)}));
}

}  // namespace
}  // namespace velqor
