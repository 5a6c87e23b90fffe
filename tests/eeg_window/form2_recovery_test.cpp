// Runs cut off by a crash, a kill or a power cut: the analysis window offers, at its
// start, to keep what their temporary files hold; and a run records into a temporary file
// of its own while another suite records on the same root.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <fstream>

#include "common/file_io.h"
#include "eeg_window/egs_recovery.h"
#include "eeg_window/form2.h"
#include "eeg_window/temp_recording_slot.h"
#include "recording_fixture.h"
#include "sim_fixture.h"

namespace velqor {
namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(p, text)) << p;
  return text;
}

// The subject and the blocks of a recording; the blocks stop at the first that cannot be read.
struct ReadBack {
  std::string subject;
  std::vector<SampleBlock> blocks;
};
ReadBack ReadRecording(const fs::path& egs) {
  ReadBack back;
  RecordingReader reader(ReadAll(egs));
  RecordingHeader header;
  EXPECT_TRUE(reader.ReadRecordingHeader(header)) << egs;
  back.subject = header.subject;
  SampleBlock block;
  while (!reader.AtEnd() && reader.ReadRecordedBlock(block)) back.blocks.push_back(block);
  EXPECT_FALSE(reader.ReadFailed()) << egs << ": " << reader.Error();
  return back;
}

class Form2RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::WriteSetupFiles(t, 3); }

  fs::path Data(const std::string& name) const { return t.root() / "DATAFILE" / name; }
  fs::path Temp(int n) const { return Data(TempRecordingName(n)); }

  // What a run cut off while recording leaves: its temporary file with whole blocks and
  // one block cut short, and its record (none for a file left by an older version).
  std::vector<SampleBlock> LeaveCutRun(int n, const std::string& typedName, int blocks, bool withRecord = true) {
    const auto written = testing::SyntheticBlocks(blocks, 256, static_cast<unsigned>(n));
    const fs::path temp = Temp(n);
    EXPECT_TRUE(withRecord ? CreateTempRun(temp, typedName, "Niccol\xF2", "14/12/2026")
                           : CreateTempRecording(temp, "Niccol\xF2", "14/12/2026"));
    for (const SampleBlock& b : written) EXPECT_TRUE(AppendBlockToTemp(temp, b));
    EXPECT_TRUE(AppendToFile(temp, "128,127,126"));
    return written;
  }

  std::unique_ptr<Form2> Load() {
    auto form = std::make_unique<Form2>(t.services());
    form->FormLoad();
    return form;
  }

  void StartInstrument() { sim = testing::StartSim(t.root(), 3, "none", t.time().Scale()); }

  // Start, Registra, `blocks` recorded blocks, Stop.
  void RecordRun(Form2& form, const QString& name, const QString& subject, int blocks,
                 const std::function<void()>& beforeStop = {}) {
    form.Text2->setText(name);
    form.Text3->setText(subject);
    form.Starts1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.BlockCount() >= 1; }, 30));
    form.RegistraClick();
    ASSERT_TRUE(form.flags().Recording);
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.flags().Acquiring && form.BlockCount() == 0; }, 30));
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.BlockCount() >= blocks; }, 60));
    if (beforeStop) beforeStop();
    form.Stopd1Click();
    ASSERT_TRUE(testing::RunUntil(t, [&] { return form.flags().ResultsReady; }, 30));
  }

  testing::LinkTestServices t{0.01};
  std::unique_ptr<sim::SimInstrument> sim;
};

// Another suite on the same root records into Tempor1.XXX (a second lock holder stands
// for it): this window neither offers that file nor writes into it.
TEST_F(Form2RecoveryTest, ARunBesideAnotherSuitesRunRecordsIntoAFileOfItsOwn) {
  LeaveCutRun(1, "altra", 2);
  QLockFile otherSuite(QString::fromStdString(Data("Tempor1.XXX.lock").string()));
  ASSERT_TRUE(otherSuite.tryLock(0));
  StartInstrument();
  auto form = Load();
  EXPECT_TRUE(t.dialogs().MessageTexts().isEmpty()) << "a living program's run is no cut run";

  RecordRun(*form, "mia", "Mario", 3, [&] {
    EXPECT_TRUE(fs::exists(Temp(2)));
    EXPECT_TRUE(AppendBlockToTemp(Temp(1), testing::SyntheticBlocks(1, 256)[0]));  // the other suite's block
  });
  const ReadBack mine = ReadRecording(Data("mia.EGS"));
  EXPECT_EQ(mine.subject, "Mario");
  EXPECT_EQ(mine.blocks.size(), static_cast<size_t>(form->BlockCount()));
  EXPECT_FALSE(fs::exists(Temp(2)));
  TempRecordingSummary other;
  ASSERT_TRUE(ReadTempRecordingSummary(Temp(1), other));
  EXPECT_EQ(other.subject, "Niccol\xF2");
}

}  // namespace
}  // namespace velqor
