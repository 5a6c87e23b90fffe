/*
 * Checks what is kept of a run that ended without its recording being written. Such a run leaves a
 * temporary file with its blocks and, beside it, a small record with the typed name and a state.
 * FindCutRun reads them to decide whether there is something to offer, and FreeRecordingName picks
 * a name that replaces no existing recording.
 */
#include "eeg_window/egs_recovery.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>

#include "recording_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

TEST(EgsRecovery, AKeptRunTakesTheFirstFreeNameAfterItsOwn) {
  struct Case {
    std::vector<std::string> existing;
    std::string typed, expected;
  };
  // The number counts up from 1 and stops at the first gap: with Recuperata, -1 and -3 present the
  // answer is -2. The result carries no extension, even when one was typed.
  const Case cases[] = {
      {{}, "rossi", "rossi"},
      {{"rossi.EGS"}, "rossi", "rossi-1"},
      {{"ROSSI.EGS", "Rossi-1.EGS"}, "rossi", "rossi-2"},  // letter case aside, as the file system compares
      {{"rossi.EGS"}, "rossi.EGS", "rossi-1"},            // typed with its extension
      {{"rossi-1.EGS"}, "rossi", "rossi"},
      {{"Recuperata.EGS", "Recuperata-1.EGS", "Recuperata-3.EGS"}, "Recuperata", "Recuperata-2"},
  };
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const fs::path folder = dir.path().toStdString();
    for (const std::string& name : c.existing) std::ofstream(folder / name) << "x";
    EXPECT_EQ(FreeRecordingName(folder, c.typed), c.expected) << c.typed << " beside " << c.existing.size();
  }
}

// Which temporary files hold a run the user has not got.
TEST(EgsRecovery, OnlyATemporaryFileWithWholeBlocksNotDeclinedIsACutRun) {
  struct Case {
    const char* what;
    int blocks;
    bool hasRecord;
    TempRunState state;
    bool headerLine;
    bool cut;
  };
  const Case cases[] = {
      {"cut while recording", 2, true, TempRunState::Recording, true, true},
      {"its recording could not be written", 1, true, TempRunState::Unsaved, true, true},
      {"left by an older version, without a record", 3, false, TempRunState::Recording, true, true},
      {"declined at an earlier start", 3, true, TempRunState::Declined, true, false},
      {"cut before its first block", 0, true, TempRunState::Recording, true, false},
      {"no header line", 2, true, TempRunState::Recording, false, false},
  };
  // The cases share these blocks, so no case may ask for more than three.
  const auto blocks = testing::SyntheticBlocks(3, 256);
  for (const Case& c : cases) {
    QTemporaryDir dir;
    const fs::path temp = fs::path(dir.path().toStdString()) / "Tempor1.XXX";
    // The third field marks the header of a temporary file. Without it the file is not accepted,
    // however many blocks follow.
    ASSERT_TRUE(WriteFileReplacing(temp, c.headerLine ? "\"Rossi\",\"14/12/2026\",\"4canali\"\r\n"
                                                      : "\"Rossi\",\"14/12/2026\"\r\n"));
    for (int b = 0; b < c.blocks; ++b) ASSERT_TRUE(AppendBlockToTemp(temp, blocks[b]));
    ASSERT_TRUE(AppendToFile(temp, "1,2,3"));  // and a block cut short
    // Where no record is written, the row's state goes nowhere and the name is expected to come
    // back empty.
    if (c.hasRecord) {
      ASSERT_TRUE(WriteTempRunRecord(temp, {"prova", c.state}));
    }
    CutRun run;
    ASSERT_EQ(FindCutRun(temp, run), c.cut) << c.what;
    if (!c.cut) continue;
    EXPECT_EQ(run.summary.subject, "Rossi") << c.what;
    // The loose values appended after the whole blocks must not raise this count.
    EXPECT_EQ(run.summary.blocks.blocks, c.blocks) << c.what;
    EXPECT_EQ(run.record.name, c.hasRecord ? "prova" : "") << c.what;
  }
}

TEST(EgsRecovery, RegistraWritesTheTemporaryFileAsBeforeAndTheRunsRecordBesideIt) {
  QTemporaryDir dir;
  const fs::path temp = fs::path(dir.path().toStdString()) / "Tempor2.XXX";
  // A declined record is already there. CreateTempRun has to replace its state as well as its
  // name, or the new run would not be offered after being cut off.
  ASSERT_TRUE(WriteTempRunRecord(temp, {"old", TempRunState::Declined}));
  ASSERT_TRUE(CreateTempRun(temp, "Citt\xE0", "Niccol\xF2", "14/12/2026"));
  std::string text;
  ASSERT_TRUE(ReadWholeFile(temp, text));
  EXPECT_EQ(text, "\"Niccol\xF2\",\"14/12/2026\",\"4canali\"\r\n") << "the temporary file as it always was";
  ASSERT_TRUE(ReadWholeFile(TempRunRecordPath(temp), text));
  EXPECT_EQ(text, "\"Citt\xE0\",\"recording\"\r\n");
  // Changing the state rewrites the record, and the name stored by CreateTempRun has to survive
  // that.
  ASSERT_TRUE(SetTempRunState(temp, TempRunState::Declined));
  TempRunRecord record;
  ASSERT_TRUE(ReadTempRunRecord(temp, record));
  EXPECT_EQ(record.name, "Citt\xE0");
  EXPECT_EQ(record.state, TempRunState::Declined);
  RemoveTempRun(temp);
  EXPECT_FALSE(fs::exists(temp));
  EXPECT_FALSE(fs::exists(TempRunRecordPath(temp)));
}

}  // namespace
}  // namespace velqor
